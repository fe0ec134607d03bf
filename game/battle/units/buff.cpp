#include "game/battle/units/buff.h"

#include "engine/runtime/time.h"

namespace game {

namespace {
// Buff ids are only compared with each other; they never travel between devices.
int nextId = 0;
}  // namespace

Buff::Buff() : id_(nextId++) {}

float RegenerationBuff::ProcessHitPoints(float hitPoints) {
  return hitPoints + regeneration * engine::Time::deltaTime();
}

}  // namespace game
