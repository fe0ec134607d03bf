#pragma once
// Device settings for the whole run and the back key: the screen never dims while the game
// runs, and the back key (Escape) opens the exit confirmation, at most one at a time.
#include "engine/routine/mono_behaviour.h"

namespace game {

class GlobalSettings : public engine::MonoBehaviour {
 public:
  bool isOnExitScreen = false;
  // The "UI/UI Canvas" object the exit screen is placed under (found when not set).
  engine::Ref<engine::GameObject> parent;

  void OnExitScreenDestroyed();
  // The exit screen's template, loaded at creation.
  engine::GameObject* exitScreenTemplate() const { return exit_screen_template_.Get(); }

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::GameObject> exit_screen_template_;
};

}  // namespace game
