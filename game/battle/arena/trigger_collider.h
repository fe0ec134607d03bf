#pragma once
// Relays the entry of another collider into this object's trigger volume as an event, so that
// a skill or projectile can react to collisions of a child object it does not own.
#include "engine/core/event.h"
#include "engine/routine/mono_behaviour.h"

namespace engine {
class Collider;
}

namespace game {

class TriggerCollider : public engine::MonoBehaviour {
 public:
  TriggerCollider() = default;
  TriggerCollider(const TriggerCollider& other) : MonoBehaviour(other) {}

  engine::Event<engine::Collider*> OnCollisionTriggered;

  void OnTriggerEnter(engine::Collider* other) override { OnCollisionTriggered.Raise(other); }
};

}  // namespace game
