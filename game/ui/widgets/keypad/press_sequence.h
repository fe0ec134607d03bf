#pragma once
// Counts quick taps on a spot: PressSequence completes when `clickCount` taps
// fall within one counting window of `interval` seconds (unscaled, so it runs
// while the game is paused). The windows run back to back from the moment the
// sequence is enabled, not from the first tap. ExitSequence opens the exit
// keypad on completion, switches itself off while the keypad is open, and on
// again whenever the keypad window hides.
#include "engine/routine/mono_behaviour.h"
#include "engine/ui/event_handlers.h"

namespace game {

class UINumberKeyboardExit;
class UIWindow;

class PressSequence : public engine::MonoBehaviour, public engine::IPointerClickHandler {
 public:
  int clickCount = 5;
  float interval = 2.0f;

  bool IsEnabled() const { return is_enabled_; }
  void SetIsEnabled(bool enabled);
  bool initialized() const { return initialized_; }
  int currentClickCount() const { return current_click_count_; }

  // Starts counting (scenes call it).
  void Init();
  void DoReset();

  void OnPointerClick(engine::PointerEventData& e) override;
  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Update() override;
  virtual void OnSequenceCompleted();
  virtual void DoAction() = 0;

 private:
  bool initialized_ = false;
  int current_click_count_ = 0;
  float current_time_ = 0.0f;
  bool is_enabled_ = false;
};

class ExitSequence : public PressSequence {
 public:
  engine::Ref<UINumberKeyboardExit> keyboard;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void DoAction() override;
};

}  // namespace game
