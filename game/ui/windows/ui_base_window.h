#pragma once
// Thin bases over an animated window on the same object: UIBaseWindow<T> makes a screen a
// scene singleton with typed show and hide events and the game's standard show and hide calls;
// UIBaseScreen turns the window's events into virtual operations.
#include "game/foundation/singleton.h"
#include "game/ui/windows/ui_window.h"

namespace game {

// The default window animation time: 0.75 s until the UI loader reads the configuration.
struct UIAnimationDefaults {
  static float& DEFAULT_ANIM_TIME() {
    static float value = 0.75f;
    return value;
  }
};

template <class T>
class UIBaseWindow : public Singleton<T> {
 public:
  using WindowDelegate = std::function<void(T* window)>;

  void Show(float delay) {
    if (window_) window_->Show(UIAnimationDefaults::DEFAULT_ANIM_TIME(), delay);
  }
  void ShowFast(float delay) {
    if (window_) window_->Show(0.0f, delay);
  }
  void Hide(float delay) {
    if (window_) window_->Hide(UIAnimationDefaults::DEFAULT_ANIM_TIME(), delay);
  }
  void HideFast(float delay) {
    if (window_) window_->Hide(0.0f, delay);
  }
  UIAnimatedWindow* window() const { return window_.Get(); }

  engine::Event<T*> OnHideStarted;
  engine::Event<T*> OnHide;
  engine::Event<T*> OnShowStarted;
  engine::Event<T*> OnShow;

 protected:
  void Awake() override {
    Singleton<T>::Awake();
    window_ = this->template GetComponent<UIAnimatedWindow>();
    if (UIAnimatedWindow* w = window_.Get()) {
      T* self = static_cast<T*>(this);
      w->OnHideStarted.Add(this, [self](UIWindow*) { self->OnHideStarted.Raise(self); });
      w->OnHide.Add(this, [self](UIWindow*) { self->OnHide.Raise(self); });
      w->OnShowStarted.Add(this, [self](UIWindow*) { self->OnShowStarted.Raise(self); });
      w->OnShow.Add(this, [self](UIWindow*) { self->OnShow.Raise(self); });
    } else {
      engine::Debug::LogError(
          "[UIBaseWindow] '" + this->name() + "' needs a UIAnimatedWindow on its object", this);
    }
    Init();
  }
  virtual void Init() {}

 private:
  engine::Ref<UIAnimatedWindow> window_;
};

class UIBaseScreen : public engine::MonoBehaviour {
 public:
  void Show() {
    if (window_) window_->Show();
  }
  void Hide() {
    if (window_) window_->Hide();
  }
  UIAnimatedWindow* Window() const { return window_.Get(); }

 protected:
  void Awake() override;
  virtual void Init(UIWindow*) {}
  virtual void ShowStarted(UIWindow*) {}
  virtual void ShowCompleted(UIWindow*) {}
  virtual void HideStarted(UIWindow*) {}
  virtual void HideCompleted(UIWindow*) {}

 private:
  engine::Ref<UIAnimatedWindow> window_;
};

}  // namespace game
