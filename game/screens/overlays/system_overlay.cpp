/*
 * Creates the scene object on demand, and lets a subclass keep one tween sequence at a time and
 * one run per routine handle.
 */
#include "game/screens/overlays/system_overlay.h"

#include "engine/assets/resources.h"
#include "engine/core/debug.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "game/foundation/runtime_helpers.h"

namespace game {

SystemOverlay::SystemOverlay(std::string templateName) : template_name_(std::move(templateName)) {}

SystemOverlay::~SystemOverlay() {
  sequence_.Kill();
}

bool SystemOverlay::EnsureObject() {
  if (object_) return true;
  engine::GameObject* tmpl = engine::Resources::Load(template_name_);
  if (!tmpl) return false;  // the asset database has said why
  engine::GameObject* canvas = engine::GameObject::Find(CanvasPath);
  if (!canvas)
    engine::Debug::LogError("[Overlay] No \"" + std::string(CanvasPath) + "\" in the scene: " +
                            template_name_ + " is placed at the scene's root");
  engine::GameObject* copy =
      engine::Instantiate(tmpl, canvas ? canvas->transform() : nullptr, false);
  if (!copy) return false;
  copy->SetActive(false);
  // Both references are set before OnObjectCreated, because the overrides look up their children
  // through object_.
  object_ = copy;
  background_image_ = copy->GetComponent<engine::Graphic>();
  OnObjectCreated();
  return true;
}

void SystemOverlay::SetShown(bool shown) {
  if (object_) object_->SetActive(shown);
}

void SystemOverlay::ReplaceSequence(engine::Tween sequence) {
  // The old sequence is killed first, so a pending callback of it, such as a delayed hide, cannot
  // act on an overlay that was shown again.
  sequence_.Kill();
  sequence_ = sequence;
}

void SystemOverlay::KillSequence() {
  sequence_.Kill();
}

void SystemOverlay::StartHostRoutine(engine::RoutineHandle& handle, engine::Routine routine) {
  engine::Engine& e = engine::Engine::Require();
  // While the previous run is alive the new routine is dropped and the handle keeps pointing at
  // the old one.
  if (handle && e.routines().IsRunning(handle)) return;
  handle = HostCoroutine::Start(std::move(routine));
}

}  // namespace game
