/*
 * Drives the match camera from two inputs that arrive separately: the title data's tuning, which
 * creates focus_, and the loaded match, which gives it the titans. OnGameLoaded needs focus_ to
 * exist by then; only after it has set from_ and to_ does Update move the rig. Each Step asks
 * focus_ for a target position, chosen by FocusWholeArena and the tutorial lock, and moves
 * cameraRoot towards it.
 */
#include "game/battle/camera/game_camera.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/field_visitor.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/runtime/time.h"
#include "game/battle/arena/arena_locator.h"
#include "game/battle/arena/arena_logic.h"
#include "game/battle/match/game_manager.h"
#include "game/battle/units/titan.h"
#include "game/services/playfab_manager.h"
#include "game/services/title_manager.h"

namespace game {

void GameCamera::Fields(engine::FieldVisitor& v) {
  Singleton<GameCamera>::Fields(v);
  v.Field("mainCamera", mainCamera);
  v.Field("cameraRoot", cameraRoot);
}

void GameCamera::Awake() {
  Singleton<GameCamera>::Awake();
  WatchBackend();
  WatchMatch();
}

// The managers may come later in the scene than the camera.
void GameCamera::Start() {
  WatchBackend();
  WatchMatch();
}

void GameCamera::WatchBackend() {
  if (backendWatched_) return;
  PlayFabManager* backend = PlayFabManager::GetInstance();
  if (!backend) return;
  backendWatched_ = true;
  backend_ = engine::Ref<PlayFabManager>(backend);
  // A replaying event: an already loaded backend calls back inside Add, before the token is
  // known, so the handler is dropped here as well as in its first call.
  backendToken_ = backend->OnLoadCompleted().Add(this, [this](ILoader*) { OnBackendLoaded(); });
  if (paramsTaken_ && backend_) backend_->OnLoadCompleted().Remove(backendToken_);
}

// paramsTaken_ limits this to the first completed load. The token is still 0 when the call comes
// from inside Add, and WatchBackend then removes the handler itself.
void GameCamera::OnBackendLoaded() {
  if (paramsTaken_) return;
  paramsTaken_ = true;
  if (backend_ && backendToken_) backend_->OnLoadCompleted().Remove(backendToken_);
  if (const TitleData* data = TitleManager::GetInstance().Data())
    ApplyCameraParams(data->CameraParams);
}

void GameCamera::WatchMatch() {
  if (match_) return;
  GameManager* manager = GameManager::GetInstance();
  if (!manager) return;
  match_ = engine::Ref<GameManager>(manager);
  loadedToken_ = manager->OnGameLoaded.Add(this, [this](GameManager* m) { OnGameLoaded(m); });
  // This class never clears the flag itself; the tutorial lock still takes precedence over it.
  resultToken_ = manager->OnGameResult.Add(
      this, [this](GameManager*, const EndGameInfo&) { FocusWholeArena = true; });
}

void GameCamera::OnDestroy() {
  if (match_) {
    match_->OnGameLoaded.Remove(loadedToken_);
    match_->OnGameResult.Remove(resultToken_);
  }
  Singleton<GameCamera>::OnDestroy();
}

// The copy comes first because GameCameraFocus keeps a pointer to camParams_, not a copy of the
// values. The new framing has no targets until OnGameLoaded calls Init.
void GameCamera::ApplyCameraParams(const CameraParams& params) {
  camParams_ = params;
  if (mainCamera) mainCamera->SetFieldOfView(camParams_.Fov);
  const float aspect = mainCamera ? mainCamera->aspect() : 1.0f;
  focus_ = std::make_unique<GameCameraFocus>(camParams_, aspect);
}

void GameCamera::OnGameLoaded(GameManager* manager) {
  ArenaLogic* arena = manager->Arena();
  // The arena's pointer picking goes through this camera (the main one once it is gone).
  if (arena && mainCamera)
    arena->pointerToRay = [self = engine::Ref<GameCamera>(this)](glm::vec2 p) {
      if (self) return self->PointerToRay(p);
      const engine::Camera* camera = engine::Camera::main();
      return camera ? camera->ScreenPointToRay(p) : engine::Ray();
    };
  // The picking above is installed even when the framing cannot start for lack of tuning, a camera
  // root or a locator.
  if (!focus_ || !arena || !cameraRoot) return;
  TitanLocator* blue = arena->GetLocator<TitanLocator>(Team::Blue);
  TitanLocator* red = arena->GetLocator<TitanLocator>(Team::Red);
  if (!blue || !red) return;
  from_ = engine::Ref<ArenaLocator>(blue);
  to_ = engine::Ref<ArenaLocator>(red);
  const glm::vec3 from = blue->Position(), to = red->Position();
  moveDir_ = glm::normalize(to - from);
  transform()->SetRotation(engine::math::LookRotation(moveDir_, glm::vec3(0, 1, 0)));
  std::vector<BattleUnit*> titans;
  for (Titan* t : manager->GetTitans()) titans.push_back(t);
  // Init builds the target groups that GetCameraPos reads, so it must run first. The position is
  // then set outright, with no easing from the old place.
  focus_->Init(from, to, titans);
  ApplyTuning();
  cameraRoot->SetPosition(focus_->GetCameraPos(true, false));
  InputEnabled = true;
}

void GameCamera::ApplyTuning() {
  cameraRoot->SetLocalRotation(engine::math::AngleAxis(camParams_.Tilt, glm::vec3(1, 0, 0)));
  if (mainCamera) mainCamera->SetFieldOfView(camParams_.Fov);
}

void GameCamera::Update() {
  if (from_ && to_) Step(FocusWholeArena, locked_);
}

void GameCamera::Step(bool wholeArena, bool tutorial) {
  if (!focus_ || !cameraRoot || !from_ || !to_) return;
  const float t = wholeArena ? camParams_.SpawnSmoothness : camParams_.Smoothness;
  const glm::vec3 target = focus_->GetCameraPos(wholeArena, tutorial);
  // Share of the remaining distance to cover: with t = 0.5 and a 0.02 s frame, k is 0.04, so a gap
  // of 10 closes by 0.4. The clamp stops a frame longer than t from overshooting, and a t of 0 or
  // less jumps straight to the target.
  const float k = t > 0.0f ? std::clamp(engine::Time::deltaTime() / t, 0.0f, 1.0f) : 1.0f;
  const glm::vec3 position = cameraRoot->position();
  cameraRoot->SetPosition(position + (target - position) * k);
  ApplyTuning();
}

void GameCamera::LockFocus() {
  locked_ = true;
  Step(false, true);
}

// Aims at the whole arena for this one step; later frames follow FocusWholeArena again.
void GameCamera::UnlockFocus() {
  locked_ = false;
  Step(true, false);
}

engine::Ray GameCamera::PointerToRay(glm::vec2 screen) const {
  return mainCamera ? mainCamera->ScreenPointToRay(screen) : engine::Ray();
}

glm::vec3 GameCamera::GetViewportPos(const glm::vec3& world) const {
  return mainCamera ? mainCamera->WorldToViewportPoint(world) : glm::vec3(0.0f);
}

}  // namespace game
