#include "game/screens/overlays/overlay_types.h"

#include "engine/core/component_registry.h"
#include "game/data/i18n_components.h"
#include "game/screens/overlays/global_settings.h"
#include "game/screens/overlays/ui_exit_game_screen.h"
#include "game/screens/overlays/ui_feedback.h"
#include "game/screens/overlays/ui_update_game_screen.h"

namespace game {

void RegisterOverlayTypes() {
  auto& r = engine::ComponentRegistry::Instance();
  r.Register<UIUpdateGameScreen>("UIUpdateGameScreen");
  r.Register<UIExitGameScreen>("UIExitGameScreen");
  r.Register<GlobalSettings>("GlobalSettings");
  r.Register<UIFeedback>("UIFeedback");
  // The screens' labels are localised (known already once the data types are registered).
  r.Ensure<I18nUILocaleText>();
}

}  // namespace game
