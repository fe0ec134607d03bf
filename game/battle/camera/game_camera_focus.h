#pragma once
// Where the battle camera should stand. The focus keeps three groups of units (the titans, the
// units worth watching, the tutorial's target), projects each group onto a plane through the
// two titans, grows the bounding rectangle of the projections by the tuning's margins, keeps it
// inside the arena's bounds, and computes the position from which the camera, with its fixed
// tilt and field of view, shows exactly that rectangle.
//
// Conventions (world units, angles in degrees unless named in radians):
// - F and T are the Blue and Red titan positions raised by 2; d = normalised(T - F).
// - look(f, u) is the rotation with local z = normalised(f), x = normalised(cross(u, z)),
//   y = cross(z, x); pitch(a) turns the local forward (0, 0, 1) into (0, -sin a, cos a).
// - The camera's rotation is look(d, up) * pitch(Tilt); the plane passes through F, T and
//   F + normalised(cross(up, d)) with its normal pointing up when the titans stand level; its
//   axes are x = normalised(cross(n, d)) and z = d, its centre C = (F + T) / 2. Plane
//   coordinates of a point are (x, z) of its projection along n, relative to C.
// - The tuning is read live: a change of Tilt, Fov or HeightFactor shows on the next call; the
//   aspect ratio is the camera's when the focus was made.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/geometry.h"
#include "engine/core/rect.h"
#include "engine/core/ref.h"
#include "game/services/title_data.h"

namespace engine {
class World;
}

namespace game {

class BattleUnit;

class GameCameraFocus {
 public:
  // The derived view: plane, axes, camera rotation and view angles (radians).
  struct Geometry {
    glm::vec3 from{0.0f}, to{0.0f};  // F and T
    engine::Plane plane;
    glm::vec3 planeCenter{0.0f};
    glm::quat planeRot{1, 0, 0, 0}, planeRotInv{1, 0, 0, 0};
    glm::quat camRot{1, 0, 0, 0};
    float fov = 0.0f, xAngle = 0.0f, ySmallAngle = 0.0f, yBigAngle = 0.0f;
  };

  class FocusGroup;

  // One unit (or, without one, a fixed point) that a group frames.
  class FocusTarget {
   public:
    enum class FocusMode { Visibility = 0, VisibilityTracked = 1, UnderAttack = 2, Always = 3 };

    // Follows the unit by its mode: Visibility while visible, VisibilityTracked from the first
    // time it is seen, UnderAttack while under attack, Always at once. A target whose unit is
    // defeated or disposed keeps its last position and expires 2 s of game time later.
    FocusTarget(BattleUnit* unit, FocusMode mode);
    // A fixed point, always valid.
    explicit FocusTarget(const glm::vec3& point);
    ~FocusTarget();
    FocusTarget(const FocusTarget&) = delete;
    FocusTarget& operator=(const FocusTarget&) = delete;

    FocusMode focusMode() const { return focusMode_; }
    BattleUnit* Unit() const;
    bool Valid() const { return valid_; }
    float DisposeTime() const { return disposeTime_; }
    // The unit's upper position while it exists (and stored), else the stored one.
    glm::vec3 Position();
    // Whether the game clock is past DisposeTime.
    bool ToDispose() const;
    // The unit was defeated or disposed: the target expires 2 s later.
    void UnitRemoved();

   private:
    void Attach();
    void Detach();
    void OnVisibilityChanged(bool visible);

    FocusMode focusMode_ = FocusMode::Always;
    engine::Ref<BattleUnit> watched_;  // the unit whose events hold the tokens below
    engine::Ref<BattleUnit> unit_;     // set while attached
    engine::EventToken visibilityToken_ = 0, underAttackToken_ = 0, defeatedToken_ = 0,
                       disposeToken_ = 0;
    bool valid_ = false;
    glm::vec3 position_{0.0f};
    float disposeTime_ = std::numeric_limits<float>::max();
  };

  class FocusGroup {
   public:
    FocusGroup(const engine::Plane& plane, const glm::vec3& planeCenter, const glm::quat& projRot)
        : plane_(plane), planeCenter_(planeCenter), projRot_(projRot) {}

    const engine::Rect& Rect() const { return rect_; }
    void AddUnit(BattleUnit* unit, FocusTarget::FocusMode mode);
    void AddPoint(const glm::vec3& point);
    // Drops the expired targets, then bounds the valid ones' plane coordinates. With no valid
    // target the rectangle keeps its last value.
    void Update();
    bool Valid() const;
    int ValidTargets() const;
    glm::vec2 ProjectPosition(const glm::vec3& p) const;
    const std::vector<std::unique_ptr<FocusTarget>>& targets() const { return targets_; }

   private:
    engine::Rect rect_;
    std::vector<std::unique_ptr<FocusTarget>> targets_;
    engine::Plane plane_;
    glm::vec3 planeCenter_{0.0f};
    glm::quat projRot_{1, 0, 0, 0};
  };

  // Which group GetCameraPos frames.
  enum class GroupChoice { Tutorial, Titans, Units };

  // `params` must outlive the focus; it is read at every call.
  GameCameraFocus(const CameraParams& params, float aspect);
  ~GameCameraFocus();
  GameCameraFocus(const GameCameraFocus&) = delete;
  GameCameraFocus& operator=(const GameCameraFocus&) = delete;

  // A new match: the geometry of the two titan locator positions, fresh groups with the living
  // titans (titan group: always; unit group: while under attack; tutorial group: the Red one),
  // and from the first call on the watch for created units of this engine (gem guardians
  // while under attack, Blue and Red monsters from the first time they are seen).
  void Init(const glm::vec3& from, const glm::vec3& to,
            const std::vector<BattleUnit*>& titans = {});
  void OnUnitCreated(BattleUnit* unit);
  // The camera position for the current focus.
  glm::vec3 GetCameraPos(bool wholeArena, bool tutorial);
  // The camera position that shows exactly the rectangle (plane coordinates).
  glm::vec3 GetCameraPos(const engine::Rect& rect) const;

  // The pieces of GetCameraPos, for callers that frame by hand and for tests.
  static Geometry ComputeGeometry(const CameraParams& params, float aspect, const glm::vec3& from,
                                  const glm::vec3& to);
  static GroupChoice ChooseGroup(bool wholeArena, bool tutorial, bool unitsValid);
  // The group's rectangle grown by the margins, to at least MinRectSize each way, and moved
  // inside [-RectBounds / 2, RectBounds / 2].
  static engine::Rect FrameRect(const engine::Rect& groupRect, const CameraParams& params);
  static glm::vec3 CameraPosFor(const Geometry& g, const CameraParams& params, float aspect,
                                const engine::Rect& rect);

  const Geometry& geometry() const { return geometry_; }
  float camAspect() const { return camAspect_; }
  FocusGroup* titanGroup() const { return titanGroup_.get(); }
  FocusGroup* unitGroup() const { return unitGroup_.get(); }
  FocusGroup* tutorialGroup() const { return tutorialGroup_.get(); }

 private:
  void UpdateGeometry();
  FocusGroup* Group(GroupChoice choice) const;

  const CameraParams* camParams_;
  float camAspect_;
  Geometry geometry_;
  glm::vec3 titanFrom_{0.0f}, titanTo_{0.0f};  // the locator positions of the current match
  std::unique_ptr<FocusGroup> titanGroup_, unitGroup_, tutorialGroup_;
  engine::EventToken createdToken_ = 0;
  engine::World* world_ = nullptr;  // the engine whose units this focus watches
};

}  // namespace game
