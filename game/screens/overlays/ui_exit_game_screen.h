#pragma once
// The exit confirmation opened by the back key: Cancel closes it, Yes quits. Whoever opened it
// learns that it has gone through the class-wide OnDestroyed event.
#include "engine/core/event.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/ui/selectable.h"

namespace game {

class UIExitGameScreen : public engine::MonoBehaviour {
 public:
  static constexpr const char* TemplateName = "Screens/ExitGameScreen";
  using DestroyedEvent = std::function<void()>;

  engine::Ref<engine::Button> cancelButton;
  engine::Ref<engine::Button> yesButton;

  // Shared by every exit screen; raised when one is closed or the game quits from it.
  static engine::Event<>& OnDestroyed();

  void Cancel();
  void ExitGame();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
};

}  // namespace game
