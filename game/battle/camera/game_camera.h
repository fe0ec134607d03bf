#pragma once
// The one camera that shows a match. Once the backend's title data are loaded it takes the
// camera tuning and makes its framing logic; when a match is loaded it lines itself up with the
// two titans and stands at the whole-arena position; then every frame it eases towards the
// position the framing gives for the current focus (the units worth watching, both titans, or
// the tutorial's target). It also turns screen points into rays for the arena's pointer picking
// and world points into viewport points for the HUD.
//
// The rig: this object, its child `cameraRoot`, and `mainCamera` on cameraRoot with no further
// offset or rotation, so the camera's rotation is this object's followed by cameraRoot's.
#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/event.h"
#include "engine/core/geometry.h"
#include "engine/core/ref.h"
#include "game/battle/camera/game_camera_focus.h"
#include "game/foundation/singleton.h"
#include "game/services/title_data.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace game {

class ArenaLocator;
class GameManager;
class PlayFabManager;

class GameCamera : public Singleton<GameCamera> {
 public:
  // Scene values.
  engine::Ref<engine::Camera> mainCamera;
  engine::Ref<engine::Transform> cameraRoot;

  bool InputEnabled = false;     // set when a match loads; the monster card drag clears it
  bool FocusWholeArena = false;  // frame both titans (a card drag, a known result)
  bool IsLocked() const { return locked_; }

  // The camera's ray through a screen point (pixels).
  engine::Ray PointerToRay(glm::vec2 screen) const;
  // The point in the camera's viewport (x, y 0..1 across the view, z the depth).
  glm::vec3 GetViewportPos(const glm::vec3& world) const;
  // Frames the tutorial's target (one step at once), and back to the whole arena.
  void LockFocus();
  void UnlockFocus();

  // Takes the tuning and makes the framing (the backend's load calls it with the title data).
  void ApplyCameraParams(const CameraParams& params);
  const CameraParams& camParams() const { return camParams_; }
  GameCameraFocus* focus() const { return focus_.get(); }

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void WatchMatch();
  void WatchBackend();
  void OnBackendLoaded();
  void OnGameLoaded(GameManager* manager);
  // One easing step towards the framing of the given focus.
  void Step(bool wholeArena, bool tutorial);
  void ApplyTuning();

  CameraParams camParams_;
  std::unique_ptr<GameCameraFocus> focus_;
  engine::Ref<ArenaLocator> from_, to_;
  glm::vec3 moveDir_{0.0f, 0.0f, 1.0f};
  bool locked_ = false;
  engine::Ref<GameManager> match_;
  engine::EventToken loadedToken_ = 0, resultToken_ = 0, backendToken_ = 0;
  engine::Ref<PlayFabManager> backend_;
  bool backendWatched_ = false;
  bool paramsTaken_ = false;
};

}  // namespace game
