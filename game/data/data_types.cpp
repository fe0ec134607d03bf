#include "game/data/data_types.h"

#include "engine/core/component_registry.h"
#include "game/data/config.h"

namespace game {

void RegisterDataTypes() {
  auto& r = engine::ComponentRegistry::Instance();
  r.Register<Config>("Config");
}

}  // namespace game
