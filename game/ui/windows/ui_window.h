#pragma once
// Windows: a window owns the visibility of one target object and tells its listeners when it
// starts and finishes showing or hiding. UIWindow switches its target at once; UIAnimatedWindow
// plays the window effects on its own object for every change, gates pointer input through the
// target's canvas group while hidden or hiding, and finishes a change when every effect that
// was enabled at its start has completed.
//
// Event order (the contract screens rely on):
//   plain Show:     target on, OnShow, ShowCompleted triggers (no started event)
//   plain Hide:     OnHide, HideCompleted triggers, target off (disableOnHidden)
//   animated Show:  target on, OnShowStarted, ShowStarted triggers, effects ...; once all are
//                   done: visible, input on, OnShow, ShowCompleted triggers
//   animated Hide:  input off, target on, OnHideStarted, HideStarted triggers, effects ...;
//                   once all are done: target off (disableOnHidden), OnHide, HideCompleted triggers
//   without enabled effects the animated window runs the started and completed steps in the
//   same call. A change interrupted by another never raises its completed event.
//   At its first frame an animated window takes its start state (startsVisible), unless it was
//   shown or hidden before then: a window opened inside another before it ever ran stays open.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/tween/ease.h"

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine

namespace game {

class UIWindowEffect;

struct WindowTrigger {
  enum class TriggerType { ShowStarted = 0, HideStarted = 1, ShowCompleted = 2, HideCompleted = 3 };
  enum class Options { RequireReceiver = 0, DontRequireReceiver = 1 };

  engine::Ref<engine::GameObject> target;
  std::string functionName;
  TriggerType trigger = TriggerType::ShowCompleted;
  Options options = Options::RequireReceiver;

  engine::GameObject* Target() const { return target.Get(); }
  const std::string& FunctionName() const { return functionName; }
  TriggerType Trigger() const { return trigger; }
  Options GetOptions() const { return options; }
  void Fields(engine::FieldVisitor& v);
};

class UIWindow : public engine::MonoBehaviour {
 public:
  using WindowHandler = std::function<void(UIWindow* sender)>;

  UIWindow() = default;

  const std::array<std::uint8_t, 16>& Id() const { return id_; }
  std::string IdString() const;
  bool Initialized() const { return initialized_; }
  engine::GameObject* Target() const { return target_.Get(); }
  bool StartsVisible() const { return starts_visible_; }
  void SetStartsVisible(bool v) { starts_visible_ = v; }
  bool DisableOnHidden() const { return disable_on_hidden_; }
  void SetDisableOnHidden(bool v) { disable_on_hidden_ = v; }
  bool IsVisible() const { return is_visible_; }
  bool IsBusy() const { return is_busy_; }
  void SetIsBusy(bool v) { is_busy_ = v; }
  std::vector<WindowTrigger>& triggers() { return triggers_; }

  virtual void Show();
  virtual void Hide();
  virtual bool IsAnimating() const { return false; }

  // Drops the subscribers of the four show and hide events (not of OnInit).
  void DisposeEvents();

  engine::Event<UIWindow*> OnInit;
  engine::Event<UIWindow*> OnShowStarted;
  engine::Event<UIWindow*> OnShow;
  engine::Event<UIWindow*> OnHideStarted;
  engine::Event<UIWindow*> OnHide;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Start() override;
  void CallTriggers(WindowTrigger::TriggerType type);
  void NewId();
  void ActivateTarget();

  engine::Ref<engine::GameObject> target_;
  bool initialized_ = false;
  bool starts_visible_ = false;
  bool disable_on_hidden_ = true;
  bool is_visible_ = false;
  bool is_busy_ = false;
  std::vector<WindowTrigger> triggers_;

 private:
  std::array<std::uint8_t, 16> id_{};
};

class UIAnimatedWindow : public UIWindow {
 public:
  enum class StartType { Fast = 0, Animated = 1 };

  UIAnimatedWindow() = default;

  engine::RectTransform* rectTransform() const;
  engine::CanvasGroup* canvasGroup() const;
  StartType StartMode() const { return start_mode_; }
  void SetStartMode(StartType m) { start_mode_ = m; }
  float Delay() const { return delay_; }
  void SetDelay(float d) { delay_ = d; }
  float AnimTime() const { return anim_time_; }
  void SetAnimTime(float t) { anim_time_ = t; }
  engine::Ease ShowEase() const { return show_ease_; }
  void SetShowEase(engine::Ease e) { show_ease_ = e; }
  engine::Ease HideEase() const { return hide_ease_; }
  void SetHideEase(engine::Ease e) { hide_ease_ = e; }
  bool RealTime() const { return real_time_; }
  void SetRealTime(bool r) { real_time_ = r; }
  bool IsAnimating() const override { return is_animating_; }

  const std::vector<UIWindowEffect*>& GetEffects() const { return effects_; }
  template <class T>
  T* GetEffect() const {
    for (UIWindowEffect* e : effects_)
      if (auto* t = dynamic_cast<T*>(e)) return t;
    return nullptr;
  }

  void Show() override;
  void Hide() override;
  virtual void Show(float animTime, float delay);
  virtual void Hide(float animTime, float delay);

  void Fields(engine::FieldVisitor& v) override;

  // An effect switched off in the middle of a change counts as finished for that change, so the
  // window never stays animating because one of its effects went away.
  void EffectDisabled(UIWindowEffect* effect);

 protected:
  void Awake() override;
  void Start() override;

 private:
  std::vector<UIWindowEffect*> EnabledEffects() const;
  void SetInput(bool on);
  void Play(bool reverse);
  void OnEffectComplete(UIWindowEffect* effect, bool reverse);
  void DropSubscriptions();

  engine::Ref<engine::RectTransform> rect_;
  engine::Ref<engine::CanvasGroup> canvas_group_;
  StartType start_mode_ = StartType::Fast;
  float delay_ = 0.0f;
  float anim_time_ = 1.0f;
  engine::Ease show_ease_ = engine::Ease::InExpo;
  engine::Ease hide_ease_ = engine::Ease::OutExpo;
  bool real_time_ = false;
  std::vector<UIWindowEffect*> effects_;
  int finished_effects_ = 0;
  int expected_effects_ = 0;
  bool reverse_ = false;      // direction of the change under way
  std::uint64_t change_ = 0;  // counts changes, so a change started inside a callback wins
  bool is_animating_ = false;
  bool default_state_initialized_ = false;
  bool window_started_ = false;        // Start has run
  bool window_starting_ = false;       // inside Start
  bool changed_before_start_ = false;  // shown or hidden before Start: Start leaves it so
  struct Subscription {
    engine::Ref<engine::Component> effect;
    engine::EventToken token;
  };
  std::vector<Subscription> subscriptions_;
};

// Reads an ease field by its standard name ("InExpo"); unknown names keep the value, with an error.
void EaseField(engine::FieldVisitor& v, std::string_view name, engine::Ease& ease);

}  // namespace game
