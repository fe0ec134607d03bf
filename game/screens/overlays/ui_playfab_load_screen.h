#pragma once
// The busy overlay shown while a backend request runs: the background darkens, a spinner pops
// in and turns a fifth of a circle every 0.1 s. There is one flag and no count of users: every
// Activate replays the showing sequence, and the first Deactivate hides the overlay whatever
// the number of activations before it (input is released at once, the object is switched off
// 1.4 s later).
#include "engine/ui/image.h"
#include "game/screens/overlays/system_overlay.h"

namespace game {

class UIPlayfabLoadScreen : public SystemOverlay {
 public:
  static constexpr std::string_view TemplateName = "Screens/PlayfabLoadingScreen";
  static constexpr float BackgroundAlpha = 0.75f;
  static constexpr float StepTime = 0.2f;
  static constexpr float HideDelay = 1.0f;
  static constexpr float SpinStep = -72.0f;  // degrees about z
  static constexpr float SpinWait = 0.1f;

  // Use Instance(): one per running engine.
  UIPlayfabLoadScreen();
  static UIPlayfabLoadScreen& Instance();

  void Activate();
  void Deactivate();
  bool isActive() const { return is_active_; }
  // The spinner: the template's first child.
  engine::Transform* loaderImage() const { return loader_.Get(); }

 protected:
  void OnObjectCreated() override;

 private:
  engine::Routine Spin();

  engine::Ref<engine::Transform> loader_;
  bool is_active_ = false;
  engine::RoutineHandle spinner_;
};

}  // namespace game
