#pragma once
// A particle burst where a hit lands. The effect sits inactive under its owner (a unit or a
// projectile) until Explode: then it leaves its parent, keeping its world place, so the burst
// stays where the hit landed while the owner moves on or goes, and plays. When the particles
// (with their child systems) have died it is destroyed (single use: projectiles) or goes back,
// inactive, under the parent it had at Init, at the local origin (reusable: melee units). An
// owner gone by then means nowhere to go back to: the effect is destroyed instead.
//
// Exploding again while a burst plays restarts it at the new place; the effect returns once,
// after the last burst. A burst still playing when the match unloads is destroyed with it.
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/routine/mono_behaviour.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class GameManager;

class HitParticles : public engine::MonoBehaviour {
 public:
  HitParticles() = default;
  HitParticles(const HitParticles& other) : MonoBehaviour(other) {}

  // Stores the mode and the current parent, finds the first particle system of the subtree
  // (inactive ones included) and deactivates the object.
  void Init(bool singleUse);
  // Plays the burst where the object stands now; nothing without a particle system.
  void Explode();

  bool SingleUse() const { return singleUse_; }
  engine::ParticleSystem* Particles() const;
  bool Playing() const { return wait_ != engine::RoutineHandle{}; }

 protected:
  void OnDestroy() override;

 private:
  engine::Routine WaitForParticles();
  void Listen();
  void StopListening();
  void GameUnloaded(GameManager* sender);

  bool singleUse_ = false;
  engine::Ref<engine::ParticleSystem> particles_;
  engine::Ref<engine::Transform> initParent_;
  engine::RoutineHandle wait_;
  engine::Ref<GameManager> manager_;
  engine::EventToken unloadToken_ = 0;
};

}  // namespace game
