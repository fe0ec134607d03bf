/*
 * Pairs each component type with a name string in the engine's shared registry, as a flat list of
 * independent entries.
 */
#include "game/data/data_types.h"

#include "engine/core/component_registry.h"
#include "game/data/config.h"
#include "game/data/i18n_components.h"
#include "game/data/locale_manager.h"
#include "game/data/rest_api.h"

namespace game {

void RegisterDataTypes() {
  auto& r = engine::ComponentRegistry::Instance();
  // The name is a separate literal, so renaming a C++ type does not change what it is registered
  // under.
  r.Register<Config>("Config");
  r.Register<LocaleManager>("LocaleManager");
  r.Register<RestAPI>("RestAPI");
  r.Register<I18nUILocaleText>("I18nUILocaleText");
  r.Register<I18nUILocaleAnimatedText>("I18nUILocaleAnimatedText");
  r.Register<I18nUILocaleRichText>("I18nUILocaleRichText");
  r.Register<I18nUICustomAnimatedText>("I18nUICustomAnimatedText");
  r.Register<I18nLocaleSceneObject>("I18nLocaleSceneObject");
  r.Register<LocaleSwitchUI>("LocaleSwitchUI");
}

}  // namespace game
