#include "game/data/data_types.h"

#include "engine/core/component_registry.h"
#include "game/data/config.h"
#include "game/data/locale_manager.h"

namespace game {

void RegisterDataTypes() {
  auto& r = engine::ComponentRegistry::Instance();
  r.Register<Config>("Config");
  r.Register<LocaleManager>("LocaleManager");
}

}  // namespace game
