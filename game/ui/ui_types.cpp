#include "game/ui/ui_types.h"

#include "engine/core/component_registry.h"
#include "game/screens/overlays/ui_load_screen.h"
#include "game/ui/ui_manager.h"
#include "game/ui/windows/ui_window.h"
#include "game/ui/windows/ui_window_effect.h"

namespace game {

void RegisterUiTypes() {
  auto& r = engine::ComponentRegistry::Instance();
  r.Register<UIWindow>("UIWindow");
  r.Register<UIAnimatedWindow>("UIAnimatedWindow");
  r.Register<UIWindowFadeEffect>("UIWindowFadeEffect");
  r.Register<UIWindowRotateEffect>("UIWindowRotateEffect");
  r.Register<UIWindowScaleEffect>("UIWindowScaleEffect");
  r.Register<UIWindowSlideEffect>("UIWindowSlideEffect");
  r.Register<UIManager>("UIManager");
  r.Register<UILoadScreen>("UILoadScreen");
}

}  // namespace game
