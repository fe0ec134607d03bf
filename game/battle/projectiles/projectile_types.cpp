/*
 * Fills the callback slots of TypedUnitBase, through which ranged shots and hit effects reach
 * their projectile and particle components. The lambdas capture nothing: all they need arrives
 * with each shot or effect object.
 */
#include "game/battle/projectiles/projectile_types.h"

#include "engine/core/game_object.h"
#include "game/battle/arena/hit_particles.h"
#include "game/battle/projectiles/flying_projectiles.h"
#include "game/battle/units/typed_unit.h"

namespace game {

void RegisterProjectileTypes() {
  // The component goes onto the object the shot brings along. A shot without one returns before
  // the damage fallback, so it deals no damage.
  TypedUnitBase::Launcher() = [](const TypedUnitBase::ProjectileShot& shot) {
    if (!shot.projectile) return;
    auto* projectile = shot.projectile->AddComponent<SingleTargetProjectile>();
    const bool flying =
        projectile->Init(shot.attacker, shot.target,
                         ProjectileData(false, shot.speed, shot.damage, shot.critical,
                                        shot.splashRadius, 0.0f, 0.0f, false));
    // A template the shot cannot fly from (reported by Init) still lets the hit land.
    if (!flying && shot.target)
      shot.target->ReceiveDamage(shot.attacker, shot.damage, shot.critical);
  };
  TypedUnitBase::HitEffects().init = [](engine::GameObject* effect) {
    if (effect) effect->AddComponent<HitParticles>()->Init(false);
  };
  // An effect that init never gave its component is passed over.
  TypedUnitBase::HitEffects().explode = [](engine::GameObject* effect) {
    if (HitParticles* particles = effect ? effect->GetComponent<HitParticles>() : nullptr)
      particles->Explode();
  };
}

}  // namespace game
