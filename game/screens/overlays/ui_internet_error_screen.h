#pragma once
// The no-connection overlay, driven by the reachability watcher: it shows while the probe
// fails, its loading icon blinking, and hides when a probe succeeds. Both transitions are
// ignored when they would not change the state, so repeated failures show it once.
#include "engine/ui/graphic.h"
#include "game/screens/overlays/system_overlay.h"

namespace game {

class UIInternetErrorScreen : public SystemOverlay {
 public:
  static constexpr std::string_view TemplateName = "Screens/InternetErrorScreen";
  static constexpr float BackgroundAlpha = 0.75f;
  static constexpr float StepTime = 0.2f;
  static constexpr float HideDelay = 1.0f;
  static constexpr float BlinkFade = 0.5f;
  static constexpr float BlinkWait = 1.0f;

  // Use Instance(): one per running engine.
  UIInternetErrorScreen();
  static UIInternetErrorScreen& Instance();

  void Activate();
  void Deactivate();
  // True while the overlay is shown or being shown.
  bool IsActive() const { return is_active_; }
  // The loading icon: the image of the template's first child.
  engine::Graphic* loaderImage() const { return loader_image_.Get(); }

 protected:
  void OnObjectCreated() override;

 private:
  engine::Routine Blink();

  engine::Ref<engine::Graphic> loader_image_;
  bool is_active_ = false;
  engine::RoutineHandle blink_;
};

}  // namespace game
