/*
 * Works out where the camera must stand so that a chosen set of targets fits the view. Three
 * groups (units, titans, tutorial) project their targets onto a plane through the titan axis and
 * keep the rectangle around the points. GetCameraPos refreshes the geometry and the unit group,
 * picks a group, has FrameRect pad and bound its rectangle, and CameraPosFor turns that into a
 * position. Init creates the groups; after it, new units join through a static event, and targets
 * come and go on their units' own events.
 */
#include "game/battle/camera/game_camera_focus.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/runtime/time.h"
#include "game/battle/units/battle_unit.h"
#include "game/battle/units/monster.h"
#include "game/foundation/extensions/color_extensions.h"
#include "game/foundation/extensions/rect_extensions.h"

namespace game {

namespace {

constexpr float kDegToRad = 0.017453292f;
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 kBehind{0.0f, 0.0f, -1.0f};
// A target outlives its unit's defeat or disposal by this many seconds of game time.
constexpr float kDisposeDelay = 2.0f;

float Now() {
  return static_cast<float>(engine::Time::time());
}

}  // namespace

// [SECTION] targets

GameCameraFocus::FocusTarget::FocusTarget(BattleUnit* unit, FocusMode mode)
    : focusMode_(mode), watched_(unit) {
  if (!unit) return;
  position_ = unit->UpperPosition();
  switch (mode) {
    case FocusMode::Visibility:
    case FocusMode::VisibilityTracked:
      if (unit->IsVisible()) Attach();
      // A tracked unit already seen needs no more news of its visibility.
      if (mode == FocusMode::Visibility || !unit->IsVisible())
        visibilityToken_ = unit->OnVisibilityChanged.Add(
            [this](BattleUnit*, bool visible) { OnVisibilityChanged(visible); });
      break;
    case FocusMode::UnderAttack:
      underAttackToken_ = unit->OnUnderAttackChanged.Add([this](BattleUnit*, bool underAttack) {
        if (underAttack)
          Attach();
        else
          Detach();
      });
      break;
    case FocusMode::Always:
      Attach();
      break;
  }
}

GameCameraFocus::FocusTarget::FocusTarget(const glm::vec3& point)
    : focusMode_(FocusMode::Always), valid_(true), position_(point) {}

GameCameraFocus::FocusTarget::~FocusTarget() {
  BattleUnit* unit = watched_.Get();
  if (!unit) return;  // the unit's events went with it
  if (visibilityToken_) unit->OnVisibilityChanged.Remove(visibilityToken_);
  if (underAttackToken_) unit->OnUnderAttackChanged.Remove(underAttackToken_);
  if (defeatedToken_) unit->OnDefeated.Remove(defeatedToken_);
  if (disposeToken_) unit->OnDispose.Remove(disposeToken_);
}

BattleUnit* GameCameraFocus::FocusTarget::Unit() const {
  return unit_.Get();
}

// unit_ is set only while attached, so a repeated call returns before it adds a second pair of
// handlers.
void GameCameraFocus::FocusTarget::Attach() {
  BattleUnit* unit = watched_.Get();
  if (!unit || unit_) return;
  unit_ = watched_;
  valid_ = true;
  // Defeat and disposal start the 2 s countdown once each; the target stays valid meanwhile.
  defeatedToken_ = unit->OnDefeated.Add([this](BattleUnit* u, BattleUnit*) {
    u->OnDefeated.Remove(defeatedToken_);
    defeatedToken_ = 0;
    UnitRemoved();
  });
  disposeToken_ = unit->OnDispose.Add([this](BattleUnit* u) {
    u->OnDispose.Remove(disposeToken_);
    disposeToken_ = 0;
    UnitRemoved();
  });
}

// Leaves position_ and any running countdown alone, so a target whose unit was defeated is still
// removed on time.
void GameCameraFocus::FocusTarget::Detach() {
  if (BattleUnit* unit = unit_.Get()) {
    if (defeatedToken_) unit->OnDefeated.Remove(defeatedToken_);
    if (disposeToken_) unit->OnDispose.Remove(disposeToken_);
  }
  defeatedToken_ = disposeToken_ = 0;
  unit_ = nullptr;
  valid_ = false;
}

void GameCameraFocus::FocusTarget::OnVisibilityChanged(bool visible) {
  if (focusMode_ == FocusMode::VisibilityTracked) {
    if (!visible) return;
    // Seen once: followed from now on, hidden or not.
    if (BattleUnit* unit = watched_.Get()) unit->OnVisibilityChanged.Remove(visibilityToken_);
    visibilityToken_ = 0;
    Attach();
  } else if (visible) {
    Attach();
  } else {
    Detach();
  }
}

// Stores the position on each call, so a unit that has gone is still framed where it was last read
// until the countdown ends.
glm::vec3 GameCameraFocus::FocusTarget::Position() {
  if (BattleUnit* unit = unit_.Get()) position_ = unit->UpperPosition();
  return position_;
}

bool GameCameraFocus::FocusTarget::ToDispose() const {
  return Now() > disposeTime_;
}

// The later event sets the time anew: a defeat at 10 s gives 12 s, and a disposal at 11.5 s moves
// it to 13.5 s.
void GameCameraFocus::FocusTarget::UnitRemoved() {
  disposeTime_ = Now() + kDisposeDelay;
}

// [SECTION] groups

void GameCameraFocus::FocusGroup::AddUnit(BattleUnit* unit, FocusTarget::FocusMode mode) {
  // Targets live on the heap because their event handlers capture this; growth of the vector moves
  // the pointers, not the targets.
  targets_.push_back(std::make_unique<FocusTarget>(unit, mode));
}

void GameCameraFocus::FocusGroup::AddPoint(const glm::vec3& point) {
  targets_.push_back(std::make_unique<FocusTarget>(point));
}

// Expired targets go before the rectangle is built. The first valid point starts a new empty
// rectangle; with no valid target the old rectangle stays, so Valid has to be checked as well.
void GameCameraFocus::FocusGroup::Update() {
  std::erase_if(targets_, [](const std::unique_ptr<FocusTarget>& t) { return t->ToDispose(); });
  bool first = true;
  for (const auto& t : targets_) {
    if (!t->Valid()) continue;
    const glm::vec2 p = ProjectPosition(t->Position());
    rect_ = first ? engine::Rect(p.x, p.y, 0.0f, 0.0f) : RectExtensions::Encapsulate(rect_, p);
    first = false;
  }
}

bool GameCameraFocus::FocusGroup::Valid() const {
  return std::any_of(targets_.begin(), targets_.end(), [](const auto& t) { return t->Valid(); });
}

int GameCameraFocus::FocusGroup::ValidTargets() const {
  return static_cast<int>(
      std::count_if(targets_.begin(), targets_.end(), [](const auto& t) { return t->Valid(); }));
}

// Gives coordinates relative to the midpoint between the titans: x across their axis, y along it.
// With level titans at z = 0 and z = 10 on x = 0, a unit at x = 2, z = 8 becomes (2, 3).
glm::vec2 GameCameraFocus::FocusGroup::ProjectPosition(const glm::vec3& p) const {
  const glm::vec3 q = PlaneExtensions::Project(plane_, planeCenter_, p) - planeCenter_;
  const glm::vec3 local = projRot_ * q;
  return {local.x, local.z};
}

// [SECTION] framing

GameCameraFocus::GameCameraFocus(const CameraParams& params, float aspect)
    : camParams_(&params), camAspect_(aspect) {}

// OnCreated is static and outlives this object, so its handler, which captures this, must be
// removed here.
GameCameraFocus::~GameCameraFocus() {
  if (createdToken_) BattleUnit::OnCreated().Remove(createdToken_);
}

// from and to must differ and must not lie one above the other, or the normalised vectors are
// undefined. The plane depends on these two points alone; params affect only camRot and the
// angles.
GameCameraFocus::Geometry GameCameraFocus::ComputeGeometry(const CameraParams& params, float aspect,
                                                           const glm::vec3& from,
                                                           const glm::vec3& to) {
  Geometry g;
  g.from = from;
  g.to = to;
  const glm::vec3 d = glm::normalize(to - from);
  const glm::vec3 s = glm::normalize(glm::cross(kUp, d));
  g.camRot = engine::math::LookRotation(d, kUp) *
             glm::angleAxis(params.Tilt * kDegToRad, glm::vec3(1.0f, 0.0f, 0.0f));
  g.plane = engine::Plane(glm::cross(to - from, s), from);
  g.planeCenter = (from + to) * 0.5f;
  g.planeRot = engine::math::LookRotation(d, g.plane.normal);
  g.planeRotInv = glm::inverse(g.planeRot);
  g.fov = params.Fov * params.HeightFactor * kDegToRad;
  g.xAngle = aspect * params.Fov * kDegToRad;
  // Angles from the plane's normal to the near and far edges of the view, for a level axis. Tilt
  // 80 and a fov of 40 degrees give 20 - 10 = 10 and 40 - 10 = 30.
  g.ySmallAngle = g.fov / 2.0f - (90.0f - params.Tilt) * kDegToRad;
  g.yBigAngle = g.fov - g.ySmallAngle;
  return g;
}

void GameCameraFocus::UpdateGeometry() {
  geometry_ =
      ComputeGeometry(*camParams_, camAspect_, titanFrom_ + 2.0f * kUp, titanTo_ + 2.0f * kUp);
}

void GameCameraFocus::Init(const glm::vec3& from, const glm::vec3& to,
                           const std::vector<BattleUnit*>& titans) {
  titanFrom_ = from;
  titanTo_ = to;
  UpdateGeometry();
  const Geometry& g = geometry_;
  unitGroup_ = std::make_unique<FocusGroup>(g.plane, g.planeCenter, g.planeRotInv);
  titanGroup_ = std::make_unique<FocusGroup>(g.plane, g.planeCenter, g.planeRotInv);
  tutorialGroup_ = std::make_unique<FocusGroup>(g.plane, g.planeCenter, g.planeRotInv);
  using Mode = FocusTarget::FocusMode;
  // A living titan is always a target of the titan group but counts among the units only while
  // under attack; red ones also form the tutorial's target.
  for (BattleUnit* titan : titans) {
    if (!titan || !titan->IsAlive()) continue;
    titanGroup_->AddUnit(titan, Mode::Always);
    unitGroup_->AddUnit(titan, Mode::UnderAttack);
    if (titan->Team() == Team::Red) tutorialGroup_->AddUnit(titan, Mode::Always);
  }
  // Titans do not move: these two rectangles hold for the match.
  titanGroup_->Update();
  tutorialGroup_->Update();
  world_ = engine::World::Current();
  // If Init runs again the groups are rebuilt, but the creation handler is added only once.
  if (!createdToken_)
    createdToken_ = BattleUnit::OnCreated().Add([this](BattleUnit* u) { OnUnitCreated(u); });
}

void GameCameraFocus::OnUnitCreated(BattleUnit* unit) {
  // The event is shared by all worlds, so units of another one are ignored.
  if (!unit || !unitGroup_ || engine::RefBase(unit).world() != world_) return;
  if (unit->Team() == Team::Neutral)
    unitGroup_->AddUnit(unit, FocusTarget::FocusMode::UnderAttack);
  else if (dynamic_cast<Monster*>(unit) &&
           (unit->Team() == Team::Blue || unit->Team() == Team::Red))
    unitGroup_->AddUnit(unit, FocusTarget::FocusMode::VisibilityTracked);
}

GameCameraFocus::GroupChoice GameCameraFocus::ChooseGroup(bool wholeArena, bool tutorial,
                                                          bool unitsValid) {
  if (tutorial) return GroupChoice::Tutorial;
  if (wholeArena || !unitsValid) return GroupChoice::Titans;
  return GroupChoice::Units;
}

GameCameraFocus::FocusGroup* GameCameraFocus::Group(GroupChoice choice) const {
  switch (choice) {
    case GroupChoice::Tutorial:
      return tutorialGroup_.get();
    case GroupChoice::Units:
      return unitGroup_.get();
    case GroupChoice::Titans:
    default:
      return titanGroup_.get();
  }
}

engine::Rect GameCameraFocus::FrameRect(const engine::Rect& groupRect, const CameraParams& params) {
  engine::Rect r = RectExtensions::Expand(groupRect, params.Margin);
  r = RectExtensions::Expand(r, glm::vec2(std::max(0.0f, params.MinRectSize - r.width),
                                          std::max(0.0f, params.MinRectSize - r.height)));
  // The shifts below move the rectangle without resizing it: with RectBounds.x = 20, a left edge
  // at -13 moves by 3 to -10. When the rectangle is larger than the bounds, the second shift of
  // each axis wins.
  const float hx = params.RectBounds.x / 2.0f, hy = params.RectBounds.y / 2.0f;
  r.x -= std::min(r.xMin() + hx, 0.0f);
  r.x -= std::max(r.xMax() - hx, 0.0f);
  r.y -= std::min(r.yMin() + hy, 0.0f);
  r.y -= std::max(r.yMax() - hy, 0.0f);
  return r;
}

glm::vec3 GameCameraFocus::CameraPosFor(const Geometry& g, const CameraParams& params, float aspect,
                                        const engine::Rect& rect) {
  const float w = rect.width, h = rect.height;
  const glm::vec2 centre = rect.center();
  const float tB = std::tan(g.yBigAngle), tS = std::tan(g.ySmallAngle);
  float dist, y;
  glm::vec3 back;
  if (w / h > aspect / params.HeightFactor) {
    // Wider than the view: the camera stands on its own view axis, far enough back to see the
    // width; the focus point moves back along the titan axis when the view would reach past
    // MaxViewY.
    dist = (w / 2.0f) / std::tan(g.xAngle / 2.0f);
    back = g.camRot * kBehind;
    // The sine is negative while Tilt exceeds half the fov, so centre.y - reach lies ahead of the
    // centre. With dist 10, Tilt 60 and a fov of 40 degrees, reach is about -5.7; centre.y 0 and
    // MaxViewY 4 then give a y of about -1.7.
    const float reach =
        dist * std::tan(g.fov / 2.0f) / std::sin(g.fov / 2.0f - params.Tilt * kDegToRad);
    y = centre.y - std::max(centre.y - reach - params.MaxViewY, 0.0f);
  } else {
    // Taller: the camera stands above the plane so that the strip it sees along the titan axis
    // runs exactly from the rectangle's near edge to its far edge.
    const float a = h / (1.0f + tB / tS);
    // a is the part of h behind the camera's foot, since a = dist * tS and h - a = dist * tB. For
    // h = 10 and angles of 10 and 30 degrees, a is about 2.3 and dist about 13.3.
    dist = a / tS;
    back = g.plane.normal;
    y = rect.yMin() + a;
  }
  const glm::vec3 xAxis = g.planeRot * glm::vec3(1.0f, 0.0f, 0.0f);
  const glm::vec3 zAxis = g.planeRot * glm::vec3(0.0f, 0.0f, 1.0f);
  return g.planeCenter + centre.x * xAxis + y * zAxis + dist * back +
         dist * std::tan(params.Fov * kDegToRad) * params.ShiftY * (g.planeRot * kBehind);
}

glm::vec3 GameCameraFocus::GetCameraPos(const engine::Rect& rect) const {
  return CameraPosFor(geometry_, *camParams_, camAspect_, rect);
}

glm::vec3 GameCameraFocus::GetCameraPos(bool wholeArena, bool tutorial) {
  // Recomputed on every call so that changed tuning takes effect; the plane the groups were given
  // depends only on the titans and still holds.
  UpdateGeometry();
  if (!unitGroup_) return GetCameraPos(FrameRect(engine::Rect(), *camParams_));
  // Updated even when another group is framed, since this drops expired targets; it must also
  // precede the Valid check.
  unitGroup_->Update();
  const FocusGroup* group = Group(ChooseGroup(wholeArena, tutorial, unitGroup_->Valid()));
  return GetCameraPos(FrameRect(group->Rect(), *camParams_));
}

}  // namespace game
