/*
 * Clones a model at an arena point, logging the reason and returning null when a precondition or
 * the cloning fails.
 */
#include "game/battle/units/unit_spawn.h"

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/runtime/engine.h"
#include "game/battle/arena/arena_locator.h"
#include "game/foundation/game_debug.h"

namespace game::unit_spawn {

engine::GameObject* CloneAt(engine::GameObject* model, ArenaLocator* locator,
                            const std::string& what) {
  // Logs and yields null in one expression, so each check can return its result directly.
  auto refuse = [&](const std::string& why) -> engine::GameObject* {
    GameDebug::LogError(GameDebug::Tag::Battle, "Cannot make the " + what + ": " + why);
    return nullptr;
  };
  if (!model) return refuse("no model template");
  if (!locator) return refuse("no arena point to make it at");
  engine::GameObject* clone = engine::Engine::Require().world().Instantiate(model);
  if (!clone) return refuse("the model could not be cloned");
  clone->transform()->SetPositionAndRotation(locator->Position(), locator->Rotation());
  // The clone is placed before this, so one that starts inactive never appears active at another
  // spot.
  if (!clone->activeSelf()) clone->SetActive(true);
  return clone;
}

}  // namespace game::unit_spawn
