#pragma once
// 01-003: carries a flamethrower. The newest flame is held at the monster's centre, turned as
// the monster, each frame until it ends; an earlier flame still burning stays where it was.
#include <string_view>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/battle/units/monster.h"

namespace game {

class AreaDamageProjectile;

class Monster_01_003 : public Monster {
 public:
  static constexpr std::string_view Code = "01-003";

  Monster_01_003() = default;
  Monster_01_003(const Monster_01_003& other) : Monster(other) {}

  // The flame now carried, or null.
  AreaDamageProjectile* CarriedFlame() const;

  float GetSkillPotential() override;
  void DoCastSkill(const relay::ValueList& parameters) override;

 protected:
  void UnitStep() override;

 private:
  void OnProjectileDestroyed(AreaDamageProjectile* flame);

  engine::Ref<AreaDamageProjectile> projectile_;
  engine::EventToken destroyedToken_ = 0;
};

}  // namespace game
