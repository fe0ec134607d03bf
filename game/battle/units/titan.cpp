/*
 * Spawns the titan and, while it has a target in attack range, feeds the animator the side that
 * target stands on.
 */
#include "game/battle/units/titan.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/animation/animator.h"
#include "engine/core/transform.h"
#include "game/battle/arena/arena_locator.h"
#include "game/battle/units/unit_spawn.h"

namespace game {

namespace {
const int kAttackSide = engine::Animator::StringToHash("AttackSide");
}

Titan* Titan::Spawn(engine::GameObject* model, TitanLocator* locator, int syncId,
                    const TitanData::TitanProfile& profile) {
  Titan* titan = InstantiateUnit<Titan>(model, locator, "titan");
  if (titan) titan->Init(locator->Team(), profile, locator, syncId);
  return titan;
}

float Titan::AttackSideTo(const glm::vec3& targetPosition) const {
  glm::vec3 d = targetPosition - Position();
  d.y = 0.0f;
  if (d.x == 0.0f && d.z == 0.0f) return 0.0f;
  // The target in the titan's own frame: forward is +z, its right +x. The yaw is signed.
  const glm::vec3 local = glm::inverse(transform()->rotation()) * d;
  // Straight ahead gives 0; a local offset of 3 in x and 3 in z gives 45 degrees and a sine of
  // 0.71; exactly right gives 1, clamped to 0.99. Straight behind also gives about 0.
  const float yaw = std::atan2(local.x, local.z);
  return std::clamp(std::sin(yaw), -MAX_ATTACK_SIDE, MAX_ATTACK_SIDE);
}

void Titan::UnitStep() {
  ProfiledUnit::UnitStep();
  // Without a target in range the animator keeps the last side it was given.
  if (!IsPlaying() || !TargetInAttackRange()) return;
  if (BattleUnit* target = TargetUnit())
    SetAnimatorFloat(kAttackSide, AttackSideTo(target->Position()));
}

}  // namespace game
