#pragma once
// Hands the units' ranged attacks and hit effects to the projectiles: a unit's shot becomes a
// homing projectile, its "{hit}" children reusable hit bursts. Called once with the game's
// other registrations.
namespace game {

void RegisterProjectileTypes();

}  // namespace game
