/*
 * Launches a flame at each cast and moves the newest one along with the monster every step. The
 * handle projectile_ and destroyedToken_ belong together: both describe the carried flame and are
 * replaced or cleared as a pair.
 */
#include "game/battle/skills/monster_01_003.h"

#include "engine/core/transform.h"
#include "game/battle/projectiles/area_projectiles.h"
#include "game/battle/skills/skill_conventions.h"

namespace game {

AreaDamageProjectile* Monster_01_003::CarriedFlame() const {
  return projectile_.Get();
}

void Monster_01_003::DoCastSkill(const relay::ValueList& parameters) {
  Monster::DoCastSkill(parameters);
  auto* flame = skills::LaunchSkill<FlamethrowerProjectile>(*this, CenterPosition());
  if (!flame) return;
  // The flame carried before is let go: it burns on where it is.
  if (AreaDamageProjectile* earlier = projectile_.Get())
    earlier->OnDestroyed.Remove(destroyedToken_);
  projectile_ = engine::Ref<AreaDamageProjectile>(flame);
  // The handler holds the monster by handle, since a flame may outlive it. It is added before
  // Init, so a flame that ends during Init would be noticed too.
  engine::Ref<Monster_01_003> self(this);
  destroyedToken_ = flame->OnDestroyed.Add([self, flame] {
    if (self) self->OnProjectileDestroyed(flame);
  });
  flame->Init(this, TargetUnit(), skills::SkillRecord(Profile().Skill));
}

// Only the carried flame can get here, because a new cast removes the handler from the earlier
// one.
void Monster_01_003::OnProjectileDestroyed(AreaDamageProjectile* flame) {
  flame->OnDestroyed.Remove(destroyedToken_);
  destroyedToken_ = 0;
  projectile_ = nullptr;
}

void Monster_01_003::UnitStep() {
  Monster::UnitStep();
  // Placed after the base step, so the flame takes the position and rotation the monster has once
  // that step is done.
  if (AreaDamageProjectile* flame = projectile_.Get())
    flame->transform()->SetPositionAndRotation(CenterPosition(), transform()->rotation());
}

float Monster_01_003::GetSkillPotential() {
  return skills::EnemyMonstersPotential(*this, 0.2f);
}

}  // namespace game
