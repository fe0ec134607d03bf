#pragma once
// Windows on the UI scene: animated windows built with their effects and settings before they
// wake, and a log of their events.
#include <string>
#include <vector>

#include "engine/ui/canvas_group.h"
#include "game/ui/windows/ui_window.h"
#include "game/ui/windows/ui_window_effect.h"
#include "tests/common/ui_scene.h"

namespace testing_support {

using Log = std::vector<std::string>;

class WindowScene : public UiScene {
 protected:
  struct Setup {
    float animTime = 0.5f;
    bool startsVisible = false;
    glm::vec2 center{400, 300};
    glm::vec2 size{200, 100};
  };

  // An animated window on its own canvas object, with the given effects.
  template <class... Effects>
  game::UIAnimatedWindow* MakeWindow(std::string_view name, Setup setup) {
    engine::RectTransform* rt = Box(name, setup.center, setup.size);
    engine::GameObject* go = rt->gameObject();
    go->SetActive(false);
    go->AddComponent<engine::CanvasGroup>();
    auto* w = go->AddComponent<game::UIAnimatedWindow>();
    (go->AddComponent<Effects>(), ...);
    w->SetAnimTime(setup.animTime);
    w->SetStartsVisible(setup.startsVisible);
    go->SetActive(true);
    return w;
  }
  template <class... Effects>
  game::UIAnimatedWindow* MakeWindow(std::string_view name) {
    return MakeWindow<Effects...>(name, Setup{});
  }

  // Writes "<window>.<event>" for the four show and hide events.
  void Listen(game::UIWindow* w) {
    const std::string n = w->name();
    w->OnShowStarted.Add([this, n](game::UIWindow*) { log_.push_back(n + ".ShowStarted"); });
    w->OnShow.Add([this, n](game::UIWindow*) { log_.push_back(n + ".Show"); });
    w->OnHideStarted.Add([this, n](game::UIWindow*) { log_.push_back(n + ".HideStarted"); });
    w->OnHide.Add([this, n](game::UIWindow*) { log_.push_back(n + ".Hide"); });
  }

  // Shown and settled / hidden and settled.
  static bool Shown(const game::UIWindow* w) { return w->IsVisible() && !w->IsAnimating(); }
  static bool Hidden(const game::UIWindow* w) { return !w->IsVisible() && !w->IsAnimating(); }

  Log log_;
};

}  // namespace testing_support
