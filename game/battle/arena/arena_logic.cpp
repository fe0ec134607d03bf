/*
 * Builds the playable side of an arena from its scene objects and answers the battle's questions
 * about it. Create finds the factory registered for the arena's name and runs Load, which collects
 * the locators first; the pointer plane, the lane markers, the fight groups and the spawn lookups
 * all draw on that list. Match events then start the sounds, and Update keeps the lane markers
 * moving. A pointer position becomes a spawn by way of the plane, the nearest walkable point and a
 * path search. OnDestroy takes back the handlers and tweens that would otherwise still refer to
 * this object.
 */
#include "game/battle/arena/arena_logic.h"

#include <glm/geometric.hpp>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/navigation/navigation_world.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/runtime/time.h"
#include "engine/tween/tweens.h"
#include "game/battle/audio/audio_manager.h"
#include "game/battle/content/arena_scene.h"
#include "game/battle/match/end_game_info.h"
#include "game/battle/match/game_manager.h"
#include "game/battle/units/battle_unit.h"
#include "game/foundation/game_debug.h"

namespace game {

namespace {

constexpr const char* kBlueTag = "Blue Team";
constexpr const char* kRedTag = "Red Team";
const engine::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

struct ArenaClass {
  std::string label;
  ArenaLogic::Factory factory;
};
// A function-local static exists from its first use, so arenas can be registered even while other
// globals are still being initialised.
std::vector<ArenaClass>& ArenaClasses() {
  static std::vector<ArenaClass> classes;
  return classes;
}

// Visits the object itself before its children, depth first, which settles which object counts as
// the first match in the searches below.
void Walk(engine::GameObject* go, const std::function<void(engine::GameObject*)>& fn) {
  fn(go);
  for (std::size_t i = 0; i < engine::detail::ChildCount(go); ++i)
    Walk(engine::detail::ChildObject(go, i), fn);
}

// The name must match exactly, braces and case included. The first match in walk order is kept,
// and null means there is none.
engine::GameObject* FindChildWithName(engine::GameObject* go, const std::string& name) {
  engine::GameObject* found = nullptr;
  Walk(go, [&](engine::GameObject* o) {
    if (!found && o->name() == name) found = o;
  });
  return found;
}

// These words are part of the scene's object names: FindAudio puts them into "{audio_music}",
// "{audio_win}" and so on, so changing one here silences that sound in existing scenes.
const char* EffectName(ArenaLogic::ArenaEffectType type) {
  switch (type) {
    case ArenaLogic::ArenaEffectType::Music:
      return "music";
    case ArenaLogic::ArenaEffectType::Welcome:
      return "welcome";
    case ArenaLogic::ArenaEffectType::Start:
      return "start";
    case ArenaLogic::ArenaEffectType::Win:
      return "win";
    case ArenaLogic::ArenaEffectType::Lose:
      return "lose";
  }
  return "";
}

}  // namespace

// [SECTION] creation and loading

void ArenaLogic::RegisterArena(const std::string& label, Factory factory) {
  // The first registration of a label stays; a later one with the same label is ignored.
  for (const ArenaClass& c : ArenaClasses())
    if (c.label == label) return;
  ArenaClasses().push_back({label, std::move(factory)});
}

// Returns a fully loaded logic or null. On failure the reason is logged and, if the caller passed
// a string, stored there as well.
ArenaLogic* ArenaLogic::Create(const Source& source, engine::GameObject* host, std::string* error) {
  auto fail = [&](const std::string& why) -> ArenaLogic* {
    GameDebug::LogError(GameDebug::Tag::Battle, why);
    if (error) *error = why;
    return nullptr;
  };
  for (const ArenaClass& c : ArenaClasses()) {
    if (c.label != source.name) continue;
    ArenaLogic* logic = c.factory(host);
    logic->scene_ = source.scene;
    // The params are copied, so the caller's own need not outlive this call.
    if (source.params) logic->params_ = std::make_unique<ArenaParams>(*source.params);
    logic->Load(source.roots);
    if (logic->loadError_.empty()) return logic;
    // The reason is copied out first, as the logic that holds it is destroyed on the next line.
    const std::string why = logic->loadError_;
    engine::Object::Destroy(logic);
    return fail("The arena \"" + source.name + "\" cannot be loaded: " + why);
  }
  return fail("No arena logic for the arena \"" + source.name + "\"");
}

ArenaLogic* ArenaLogic::Create(const std::string& name,
                               const std::vector<engine::GameObject*>& roots,
                               engine::GameObject* host, ArenaScene* scene) {
  return Create(Source{name, roots, scene, nullptr}, host);
}

ArenaLogic* ArenaLogic::Create(ArenaScene& scene, engine::GameObject* host, std::string* error) {
  return Create(Source{scene.Name(), scene.RootObjects(), &scene, nullptr}, host, error);
}

// Params handed over in the Source take precedence over those of the scene; with neither, the
// result is null.
const ArenaParams* ArenaLogic::Params() const {
  if (params_) return params_.get();
  return scene_ ? scene_->Params() : nullptr;
}

// Keeps the first error, since later ones are often only its consequences. Any text here makes
// Create destroy the logic and return null.
void ArenaLogic::FailLoad(const std::string& error) {
  if (loadError_.empty()) loadError_ = error;
}

// The order counts: the plane and the lane markers look up locators, so FindLocators has to run
// before them.
void ArenaLogic::Load(const std::vector<engine::GameObject*>& roots) {
  // A scene saved without its baked walkable surface is baked now, before anything walks.
  for (engine::GameObject* root : roots)
    for (auto* surface : root->GetComponentsInChildren<engine::NavMeshSurface>(true))
      if (!surface->hasData() && !surface->BuildNavMesh())
        GameDebug::LogError(GameDebug::Tag::Content,
                            "The walkable surface of the arena could not be baked");
  FindLocators(roots);
  MakeInteractionPlane();
  FindLaneMarkers();
  FindAudio(roots);
  SubscribeMatchEvents();
}

// All blue locators are stored before the red ones, whatever their order in the scene. Lookups
// that return the first match depend on this order.
void ArenaLogic::FindLocators(const std::vector<engine::GameObject*>& roots) {
  for (const char* tag : {kBlueTag, kRedTag}) {
    const Team team = std::string(tag) == kBlueTag ? Team::Blue : Team::Red;
    for (engine::GameObject* root : roots)
      Walk(root, [&](engine::GameObject* go) {
        if (!go->CompareTag(tag)) return;
        // Create returns null for a tagged object whose name holds no label; it has already
        // warned, and the object is skipped.
        if (ArenaLocator* l = ArenaLocator::Create(go, team)) locators_.emplace_back(l);
      });
  }
}

// The plane runs through both titans and is level across the line between them, so it tilts along
// the lanes if one titan stands higher.
void ArenaLogic::MakeInteractionPlane() {
  TitanLocator* blue = GetLocator<TitanLocator>(Team::Blue);
  TitanLocator* red = GetLocator<TitanLocator>(Team::Red);
  if (!blue || !red) {
    GameDebug::LogError(GameDebug::Tag::Content,
                        "The arena needs a Blue and a Red titan marker for its geometry");
    // The load goes on without the markers; plane and midpoint keep their initial values.
    return;
  }
  const glm::vec3 b = blue->Position(), r = red->Position();
  const glm::vec3 up(0.0f, 1.0f, 0.0f);
  // With blue at (0,2,-10) and red at (0,2,10), d is (0,0,1), s is (1,0,0) and the normal is
  // (0,1,0). The plane distance is then -2 and the midpoint (0,2,0).
  const glm::vec3 d = glm::normalize(r - b);
  const glm::vec3 s = glm::normalize(glm::cross(up, d));
  const glm::vec3 normal = glm::normalize(glm::cross(r - b, s));
  interactionPlane_ = engine::Plane(normal, -glm::dot(normal, b));
  midPoint_ = (b + r) * 0.5f;
}

// Only blue spawns get markers. Each starts invisible with alpha 0 and is faded in when its
// spawner is marked.
void ArenaLogic::FindLaneMarkers() {
  for (SpawnLocator* s : GetLocators<SpawnLocator>(Team::Blue)) {
    auto* line = s->GetComponentInChildren<engine::LineRenderer>(true);
    if (!line || !line->material()) {
      GameDebug::LogWarning(GameDebug::Tag::Content,
                            "Spawn Locator " + s->gameObject()->name() +
                                " has no Line Renderer for the Lane Marker.");
      continue;
    }
    engine::Material* m = line->material();
    if (!m) continue;
    engine::Color c = m->color();
    c.a = 0.0f;
    m->SetColor(c);
    laneMarkers_.push_back({engine::Ref<SpawnLocator>(s), engine::Ref<engine::Renderer>(line)});
  }
  if (!laneMarkers_.empty()) {
    // The first marker's colour, made opaque again after the loop above cleared its alpha, is what
    // every open lane fades to.
    initColor_ = laneMarkers_.front().renderer->material()->color();
    initColor_.a = 1.0f;
  }
}

void ArenaLogic::FindAudio(const std::vector<engine::GameObject*>& roots) {
  engine::GameObject* audioRoot = nullptr;
  // The first root that holds "{audio}" wins; the sounds are searched below that object alone.
  for (engine::GameObject* root : roots)
    if ((audioRoot = FindChildWithName(root, "{audio}"))) break;
  if (!audioRoot) return;
  for (ArenaEffectType type :
       {ArenaEffectType::Music, ArenaEffectType::Welcome, ArenaEffectType::Start,
        ArenaEffectType::Win, ArenaEffectType::Lose}) {
    engine::GameObject* child =
        FindChildWithName(audioRoot, std::string("{audio_") + EffectName(type) + "}");
    if (auto* source = child ? child->GetComponent<engine::AudioSource>() : nullptr) {
      // The battle audio routes it into the arena's mixer group.
      if (AudioManager* audio = AudioManager::GetInstance())
        audio->RegisterArenaAudio(source, static_cast<AudioManager::ArenaEffectType>(type));
      audios_.emplace_back(type, engine::Ref<engine::AudioSource>(source));
    }
  }
}

// Without a game manager nothing is subscribed, so neither the music nor the other match sounds
// start by themselves.
void ArenaLogic::SubscribeMatchEvents() {
  GameManager* manager = GameManager::GetInstance();
  if (!manager) return;
  manager_ = engine::RefBase(manager);
  // Each handler runs once per match.
  auto once = std::make_shared<std::vector<engine::EventToken>>(3, 0);
  (*once)[0] = manager->OnGameLoaded.Add(this, [this, once](GameManager* m) {
    m->OnGameLoaded.Remove((*once)[0]);
    Init();
  });
  (*once)[1] = manager->OnGameStarted.Add(this, [this, once](GameManager* m) {
    m->OnGameStarted.Remove((*once)[1]);
    PlayAudio(ArenaEffectType::Start, false);
  });
  (*once)[2] =
      manager->OnGameResult.Add(this, [this, once](GameManager* m, const EndGameInfo& info) {
        m->OnGameResult.Remove((*once)[2]);
        // The result is judged from Blue's side: a winner value that contains Blue plays the win
        // sound, anything else the lose sound.
        PlayAudio(TeamUtils::Contains(info.winner, Team::Blue) ? ArenaEffectType::Win
                                                               : ArenaEffectType::Lose,
                  false);
      });
  // OnDestroy needs the tokens too, for handlers that have not run by then.
  matchTokens_ = *once;
}

void ArenaLogic::OnDestroy() {
  // Null when no manager was found, and then there is nothing to unsubscribe.
  if (auto* manager = static_cast<GameManager*>(manager_.GetObject())) {
    manager->OnGameLoaded.Remove(matchTokens_[0]);
    manager->OnGameStarted.Remove(matchTokens_[1]);
    manager->OnGameResult.Remove(matchTokens_[2]);
  }
  // Buffs are shared and may outlive the arena, so their handlers, which capture this, have to go
  // before the list is cleared.
  for (TeamBuff& b : buffs_) b.buff->OnDestroy.Remove(b.destroyToken);
  buffs_.clear();
  for (const LaneMarker& m : laneMarkers_)
    if (m.renderer) engine::Tweens::Kill(m.renderer.Get());
}

void ArenaLogic::Init() {
  PlayAudio(ArenaEffectType::Music, true);
  PlayAudio(ArenaEffectType::Welcome, false);
}

void ArenaLogic::RegisterArenaUnit(Team, int) {}

// [SECTION] lanes and fight groups

void ArenaLogic::CreateFightGroup(SpawnLocator::SpawnSide side) {
  for (Team team : {Team::Blue, Team::Red})
    if (SpawnLocator* s = GetSpawnLocator(side, team))
      fightGroups_.push_back(std::make_unique<FightGroup>(std::vector<SpawnLocator*>{s}));
}

// Sides are seen from each team's own position, so the two ends of one lane can have different
// sides and are passed separately.
void ArenaLogic::CreateFightGroup(SpawnLocator::SpawnSide blueSide,
                                  SpawnLocator::SpawnSide redSide) {
  std::vector<SpawnLocator*> lane;
  if (SpawnLocator* b = GetSpawnLocator(blueSide, Team::Blue)) lane.push_back(b);
  if (SpawnLocator* r = GetSpawnLocator(redSide, Team::Red)) lane.push_back(r);
  fightGroups_.push_back(std::make_unique<FightGroup>(std::move(lane)));
}

SpawnLocator* ArenaLogic::GetSpawnLocator(SpawnLocator::SpawnSide side, Team team) const {
  for (SpawnLocator* s : GetLocators<SpawnLocator>(team))
    if (s->Side() == side) return s;
  return nullptr;
}

std::vector<FightGroup*> ArenaLogic::GetFightGroups() const {
  std::vector<FightGroup*> out;
  for (const auto& g : fightGroups_) out.push_back(g.get());
  return out;
}

// The pointer stays owned by fightGroups_; null means that no group contains the locator.
FightGroup* ArenaLogic::GetFightGroup(const SpawnLocator* locator) const {
  for (const auto& g : fightGroups_)
    if (g->Contains(locator)) return g.get();
  return nullptr;
}

// A titan joins every group that exists at this moment; groups created later do not get it, so the
// lanes must be set up first.
void ArenaLogic::RegisterTitan(BattleUnit* titan) {
  for (const auto& g : fightGroups_) g->AddUnit(titan);
}

// [SECTION] team buffs

void ArenaLogic::AddBuff(Team team, const BuffPtr& buff) {
  if (!buff) return;
  // A buff equal to one the team already has is dropped without raising OnBuffAdded. The other
  // team may hold an equal one.
  for (const TeamBuff& b : buffs_)
    if (b.team == team && b.buff->Equals(buff.get())) return;
  const engine::EventToken token = buff->OnDestroy.Add(this, [this](Buff* destroyed) {
    for (const TeamBuff& b : buffs_)
      if (b.buff.get() == destroyed) {
        // RemoveBuff takes a reference and erases the entry that b.buff lives in; this copy keeps
        // the buff alive and the reference valid meanwhile.
        const BuffPtr keep = b.buff;
        RemoveBuff(keep);
        return;
      }
  });
  buffs_.push_back({team, buff, token});
  OnBuffAdded.Raise(team, buff);
}

// Removes every equal buff, whichever team holds it. The handler goes first, so a later
// destruction of the buff no longer calls back here.
void ArenaLogic::RemoveBuff(const BuffPtr& buff) {
  for (auto it = buffs_.begin(); it != buffs_.end();) {
    if (it->buff->Equals(buff.get())) {
      it->buff->OnDestroy.Remove(it->destroyToken);
      it = buffs_.erase(it);
    } else {
      ++it;
    }
  }
}

std::vector<BuffPtr> ArenaLogic::GetBuffs(Team team) const {
  std::vector<BuffPtr> out;
  for (const TeamBuff& b : buffs_)
    if (b.team == team) out.push_back(b.buff);
  return out;
}

// [SECTION] sounds and lane markers

engine::AudioSource* ArenaLogic::GetAudio(ArenaEffectType type) const {
  for (const auto& [t, source] : audios_)
    if (t == type) return source.Get();
  return nullptr;
}

// An arena without this sound stays silent; that is not an error.
void ArenaLogic::PlayAudio(ArenaEffectType type, bool loop) {
  if (engine::AudioSource* source = GetAudio(type)) {
    source->SetLoop(loop);
    source->Play();
  }
}

const ArenaLogic::LaneMarker* ArenaLogic::MarkerOf(const SpawnLocator* locator) const {
  for (const LaneMarker& m : laneMarkers_)
    if (m.locator.Get() == locator && m.renderer) return &m;
  return nullptr;
}

// On false the colour passed in is left as it was.
bool ArenaLogic::LaneMarkerColor(const SpawnLocator* locator, engine::Color& color) const {
  const LaneMarker* m = MarkerOf(locator);
  if (!m) return false;
  color = m->renderer->material()->color();
  return true;
}

void ArenaLogic::TweenMarker(const LaneMarker& marker, engine::Color to, float duration) {
  engine::Renderer* renderer = marker.renderer.Get();
  if (!renderer) return;
  // Ends a fade still running on this renderer, so that two tweens do not write the same colour.
  // SetTarget below is what lets Kill find it.
  engine::Tweens::Kill(renderer);
  // The renderer may be gone before the tween ends, so both callbacks check the handle each time.
  engine::Ref<engine::Renderer> handle(renderer);
  engine::Tweens::To<engine::Color>(
      [handle] { return handle ? handle->material()->color() : engine::Color(0.0f); },
      [handle](engine::Color c) {
        if (handle) handle->material()->SetColor(c);
      },
      to, duration)
      .SetTarget(renderer);
}

// Shows open lanes in the common colour and closed ones in red. markedSpawner_ is not changed.
void ArenaLogic::MarkAllSpawners() {
  for (const LaneMarker& m : laneMarkers_)
    if (m.locator) TweenMarker(m, m.locator->CanSpawn() ? initColor_ : kRed, 0.5f);
}

void ArenaLogic::MarkSpawner(SpawnLocator* spawner) {
  // Marking the same spawner again, as happens while a pointer rests on a lane, must not restart
  // the fade.
  if (spawner == markedSpawner_.Get()) return;
  if (const LaneMarker* old = MarkerOf(markedSpawner_.Get())) {
    // Only alpha is faded, so a red marker stays red while it disappears.
    engine::Color hidden = old->renderer->material()->color();
    hidden.a = 0.0f;
    TweenMarker(*old, hidden, 0.2f);
  }
  markedSpawner_ = engine::Ref<SpawnLocator>(spawner);
  if (const LaneMarker* m = MarkerOf(spawner))
    TweenMarker(*m, spawner->CanSpawn() ? initColor_ : kRed, 0.5f);
}

void ArenaLogic::UnmarkSpawners() {
  for (const LaneMarker& m : laneMarkers_) {
    if (!m.renderer) continue;
    engine::Color hidden = m.renderer->material()->color();
    hidden.a = 0.0f;
    TweenMarker(m, hidden, 0.2f);
  }
  // Without this reset, MarkSpawner would return early for the spawner marked last and leave it
  // hidden.
  markedSpawner_ = nullptr;
}

void ArenaLogic::Update() {
  const float step = LANE_MARKER_SPEED * engine::Time::deltaTime();
  for (const LaneMarker& m : laneMarkers_) {
    // The texture of a closed lane stands still.
    if (!m.renderer || !m.locator || !m.locator->CanSpawn()) continue;
    engine::Material* material = m.renderer->material();
    glm::vec2 offset = material->mainTextureOffset();
    offset.x -= step;
    material->SetMainTextureOffset(offset);
  }
}

// [SECTION] geometry

glm::vec3 ArenaLogic::PointerToArena(glm::vec2 pointer) const {
  engine::Ray ray;
  // A pointerToRay function, when set, replaces the main camera.
  if (pointerToRay) {
    ray = pointerToRay(pointer);
  } else if (engine::Camera* camera = engine::Camera::main()) {
    ray = camera->ScreenPointToRay(pointer);
  }
  float enter = 0.0f;
  interactionPlane_.Raycast(ray, enter);  // behind the origin too: the signed distance
  return ray.GetPoint(enter);
}

// Fails when no walkable point lies within the sample radius, and then leaves navPoint untouched.
bool ArenaLogic::GetClosestNavPoint(const glm::vec3& point, glm::vec3& navPoint) const {
  engine::NavMeshHit hit;
  if (!engine::NavMesh::SamplePosition(point, hit, NAVIGATION_SAMPLE_POS_RADIUS,
                                       engine::NavMesh::AllAreas))
    return false;
  navPoint = hit.position;
  return true;
}

// When found is false, the result is the raw point on the plane, which may not be walkable.
glm::vec3 ArenaLogic::PointerToNavPoint(glm::vec2 pointer, bool& found) const {
  const glm::vec3 p = PointerToArena(pointer);
  glm::vec3 nav = p;
  found = GetClosestNavPoint(p, nav);
  return found ? nav : p;
}

bool ArenaLogic::GetSpawnLocator(glm::vec2 pointer, SpawnLocator*& spawn) const {
  // Cleared first, so the caller never sees an old spawn after a false result.
  spawn = nullptr;
  bool found = false;
  const glm::vec3 nav = PointerToNavPoint(pointer, found);
  if (!found) return false;
  return GetSpawnLocatorAt(nav, spawn);
}

bool ArenaLogic::GetSpawnLocatorAt(const glm::vec3& navPoint, SpawnLocator*& spawn) const {
  spawn = nullptr;
  for (TitanLocator* t : GetLocators<TitanLocator>())
    if (glm::distance(navPoint, t->Position()) < TITAN_MIN_DISTANCE) return false;
  spawn = GetSpawnLocator(navPoint);
  return spawn != nullptr;
}

SpawnLocator* ArenaLogic::GetSpawnLocator(const glm::vec3& navPoint) const {
  // The first blue spawn with a complete path wins, so lanes are told apart only where the
  // walkable surface does not join them. A partial path does not count.
  for (SpawnLocator* s : GetLocators<SpawnLocator>(Team::Blue)) {
    engine::NavMeshPath path;
    if (engine::NavMesh::CalculatePath(navPoint, s->Position(), engine::NavMesh::AllAreas, path) &&
        path.status == engine::NavMeshPathStatus::PathComplete)
      return s;
  }
  return nullptr;
}

glm::vec3 ArenaLogic::TransformPosition(const glm::vec3& p) const {
  // Mirrors the point through the arena's middle, which swaps the two teams' ends: with the
  // midpoint at (5,0,0), (2,0,4) becomes (8,0,-4). The result is moved onto walkable ground if
  // there is some nearby.
  const glm::vec3 w = midPoint_ - (p - midPoint_);
  glm::vec3 nav = w;
  return GetClosestNavPoint(w, nav) ? nav : w;
}

}  // namespace game
