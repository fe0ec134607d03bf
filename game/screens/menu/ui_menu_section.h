#pragma once
// One page of the menu window. The five pages sit side by side in the window (Shop 0,
// Monsters 1, Home 2, Eggs 3, Ranking 4: their place among the section components under the
// window). Showing a page hides every other page that has run Init, then raises OnShow, which
// the menu answers by sliding its strip to the page.
//
// Init registers the page with the running engine's section list (in Init order, never
// cleared) and subscribes its Load to the next player-data load; the base Load ends that
// subscription, so a page loads once unless it subscribes a reload of its own. The events are
// the page's own: each page has its own subscribers.
#include <vector>

#include "engine/core/event.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/runtime/engine.h"

namespace game {

class UIMenuSection : public engine::MonoBehaviour {
 public:
  using SectionDelegate = std::function<void(UIMenuSection* section)>;
  using VisibilityDelegate = std::function<void(UIMenuSection* section, bool instant)>;

  virtual void Init();
  virtual void Load();
  virtual void Show(bool instant);
  virtual void Hide(bool instant);

  engine::Event<UIMenuSection*> OnInit;
  engine::Event<UIMenuSection*, bool> OnShow;
  engine::Event<UIMenuSection*, bool> OnHide;

  // The sections that have run Init in the running engine, in Init order.
  static std::vector<UIMenuSection*> Sections();
  // The first registered section of type T, or null.
  template <class T>
  static T* Get() {
    for (UIMenuSection* s : Sections())
      if (auto* t = dynamic_cast<T*>(s)) return t;
    return nullptr;
  }

 private:
  engine::EventToken load_token_ = 0;
};

// The running engine's registry of initialised sections.
class MenuSectionRegistry : public engine::EngineService {
 public:
  std::vector<engine::Ref<UIMenuSection>> sections;
};

}  // namespace game
