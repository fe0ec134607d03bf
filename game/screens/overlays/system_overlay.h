#pragma once
// Shared plumbing of the plain overlays (busy overlay, no-connection overlay, error toast): each
// is one object per running engine, made on first use, whose scene object is a copy of its
// template placed under "UI/UI Canvas" and hidden until shown. The instance itself is kept for
// the whole run; when its scene object is gone (the canvas was unloaded), the next use makes a
// new copy under the canvas that exists then.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/routine/routine.h"
#include "engine/runtime/engine.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"

namespace game {

class SystemOverlay {
 public:
  static constexpr std::string_view CanvasPath = "UI/UI Canvas";

  virtual ~SystemOverlay();
  SystemOverlay(const SystemOverlay&) = delete;
  SystemOverlay& operator=(const SystemOverlay&) = delete;

  // The overlay's scene object; null when its template could not be loaded.
  engine::GameObject* gameObject() const { return object_.Get(); }
  engine::Graphic* backgroundImage() const { return background_image_.Get(); }
  // Shown: the scene object is active.
  bool isShown() const { return object_ && object_->activeSelf(); }

 protected:
  explicit SystemOverlay(std::string templateName);

  // Makes the scene object again when it is gone; false when there is none to be had.
  bool EnsureObject();
  // Called after a new copy of the template has been placed and hidden.
  virtual void OnObjectCreated() {}
  void SetShown(bool shown);
  // The running sequence of the overlay is replaced by the next one.
  void ReplaceSequence(engine::Tween sequence);
  void KillSequence();
  // Starts a routine on the persistent routine host unless the previous one still runs.
  void StartHostRoutine(engine::RoutineHandle& handle, engine::Routine routine);

  engine::Ref<engine::GameObject> object_;
  engine::Ref<engine::Graphic> background_image_;

 private:
  std::string template_name_;
  engine::Tween sequence_;
};

namespace overlay_detail {
template <class T>
struct InstanceHolder : engine::EngineService {
  std::unique_ptr<T> instance;
};
}  // namespace overlay_detail

// The one overlay of type T of the running engine, made on first use.
template <class T>
T& OverlayInstance() {
  auto& holder = engine::Engine::Require().Service<overlay_detail::InstanceHolder<T>>();
  if (!holder.instance) holder.instance = std::make_unique<T>();
  return *holder.instance;
}

}  // namespace game
