#pragma once
// Scene wiring of windows without code:
// - UIWindowGroup shows or hides several animated windows as one; at the end of its first frame
//   it may show or hide them all (after each window has run its own first-frame step).
// - UIWindowListener makes windows and objects follow the show and hide of the window on its
//   own object. It subscribes at the end of its first frame, and again each time it is enabled
//   after that; it follows the started events, which only animated windows raise.
// - UIWindowInitializer activates the object of every window under a root, so each of them runs
//   its creation step.
#include <vector>

#include "engine/core/event.h"
#include "engine/routine/mono_behaviour.h"
#include "game/ui/windows/ui_window.h"

namespace game {

class UIWindowGroup : public engine::MonoBehaviour {
 public:
  enum class StartMode { None = 0, Show = 1, Hide = 2 };

  std::vector<engine::Ref<UIAnimatedWindow>> windows;
  StartMode startMode = StartMode::None;

  virtual void Show();
  virtual void Show(float animTime);
  virtual void Hide();
  virtual void Hide(float animTime);

  // Every window (true for an empty group) / at least one window.
  bool IsVisible() const;
  bool IsAnyVisible() const;
  bool IsAnimating() const;
  bool IsAnyAnimating() const;

  // Window triggers and scene controls reach the four operations by name ("Show", "Hide").
  bool ReceiveMessage(std::string_view method, const engine::MessageArg& arg) override;
  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;

 private:
  engine::Routine StartRoutine();
  template <class Fn>
  void ForEach(Fn&& fn);
  int CountIf(bool (UIAnimatedWindow::*query)() const) const;
};

class UIWindowListener : public engine::MonoBehaviour {
 public:
  std::vector<engine::Ref<UIAnimatedWindow>> toggleWindows;
  std::vector<engine::Ref<engine::GameObject>> toggleObjects;

  UIWindow* window() const { return window_.Get(); }
  bool initialized() const { return initialized_; }

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine SubscribeAtEndOfFrame();
  void Subscribe();
  void Unsubscribe();
  void OnShowStarted(UIWindow* sender);
  void OnHideStarted(UIWindow* sender);

  engine::Ref<UIWindow> window_;
  bool initialized_ = false;
  engine::EventToken show_token_{};
  engine::EventToken hide_token_{};
  bool subscribed_ = false;
};

class UIWindowInitializer : public engine::MonoBehaviour {
 public:
  // The root searched; the own transform when unset.
  engine::Ref<engine::Transform> root;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
};

}  // namespace game
