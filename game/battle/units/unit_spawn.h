#pragma once
// Making a unit from its model template: the template is cloned at a locator's place and the
// unit class is added to the clone (not yet initialised). No template or no locator refuses
// the unit with an error and leaves nothing behind.
#include <string>

#include "engine/core/game_object.h"

namespace game {

class ArenaLocator;

namespace unit_spawn {
// The clone of `model` at the locator, active; null (logged, naming `what`) when it cannot be
// made.
engine::GameObject* CloneAt(engine::GameObject* model, ArenaLocator* locator,
                            const std::string& what);
}  // namespace unit_spawn

template <class U>
U* InstantiateUnit(engine::GameObject* model, ArenaLocator* locator, const std::string& what) {
  engine::GameObject* clone = unit_spawn::CloneAt(model, locator, what);
  return clone ? clone->AddComponent<U>() : nullptr;
}

}  // namespace game
