#pragma once
// 02-004, minion portal: a portal at the monster brings out `Damage` minions of its side, one
// every `Speed` seconds. The casting device allocates one view id per minion and sends them
// with the cast, so each minion has the same id on every device. The skill can be cast again
// once the portal has closed.
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "game/battle/projectiles/status_projectiles.h"
#include "game/battle/units/monster.h"

namespace game {

class Monster_02_004 : public Monster {
 public:
  static constexpr std::string_view Code = "02-004";

  Monster_02_004() = default;
  Monster_02_004(const Monster_02_004& other) : Monster(other) {}

  bool CanCastSkill() const override;
  float GetSkillPotential() override;
  // `Damage` fresh view ids of this device.
  relay::ValueList GetSkillParameters() override;
  void DoCastSkill(const relay::ValueList& parameters) override;

  bool IsSkillActive() const { return isSkillActive_; }
  PortalProjectile* Portal() const { return projectile_.Get(); }
  // The minion ids of a cast: the integers of the parameters, at most `Damage` of them, each
  // once, and only ids of the monster's owner (a peer names no other player's views).
  std::vector<int> MinionIds(const relay::ValueList& parameters) const;

 private:
  void OnProjectileDestroyed();

  engine::Ref<PortalProjectile> projectile_;
  engine::EventToken destroyedToken_ = 0;
  bool isSkillActive_ = false;
};

}  // namespace game
