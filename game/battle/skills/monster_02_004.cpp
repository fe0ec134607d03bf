/*
 * Opens a portal that brings out minions whose view ids travel with the cast. GetSkillParameters
 * allocates the ids, and DoCastSkill filters them through MinionIds before handing them to the
 * portal. isSkillActive_ is set by a cast and cleared when the portal's OnDestroyed event fires,
 * which makes the skill castable again.
 */
#include "game/battle/skills/monster_02_004.h"

#include <algorithm>
#include <string>

#include "game/battle/match/relay_engine_service.h"
#include "game/battle/projectiles/status_projectiles.h"
#include "game/battle/skills/skill_conventions.h"
#include "game/foundation/game_debug.h"

namespace game {

bool Monster_02_004::CanCastSkill() const {
  return !isSkillActive_;
}

float Monster_02_004::GetSkillPotential() {
  return skills::EnemyMonstersPotential(*this, 0.35f);
}

relay::ValueList Monster_02_004::GetSkillParameters() {
  relay::ValueList ids;
  relay::RelayClient& client = RelayEngineService::Client();
  for (int i = 0; i < Profile().Skill.Damage; ++i) ids.emplace_back(client.AllocateViewId());
  return ids;
}

std::vector<int> Monster_02_004::MinionIds(const relay::ValueList& parameters) const {
  std::vector<int> ids;
  const auto owner = relay::protocol::ViewOwnerBlock(static_cast<std::uint32_t>(SyncID()));
  // A negative Damage is raised to 0 first; converted straight to an unsigned size, -1 would
  // become a huge limit.
  const std::size_t most = static_cast<std::size_t>(std::max(Profile().Skill.Damage, 0));
  for (const relay::Value& value : parameters) {
    if (ids.size() >= most) break;
    const auto* id = value.Get<std::int32_t>();
    // The null test must come first, as the later ones dereference id. Refused values do not use
    // up the limit: with Damage 2, an own id, its duplicate and a second own id yield both own
    // ids.
    if (!id || *id <= 0 ||
        relay::protocol::ViewOwnerBlock(static_cast<std::uint32_t>(*id)) != owner ||
        std::find(ids.begin(), ids.end(), *id) != ids.end()) {
      GameDebug::LogWarning(GameDebug::Tag::Battle,
                            "A minion id of the portal of " + gameObject()->name() + " is refused");
      continue;
    }
    ids.push_back(*id);
  }
  return ids;
}

void Monster_02_004::DoCastSkill(const relay::ValueList& parameters) {
  Monster::DoCastSkill(parameters);
  isSkillActive_ = true;
  auto* portal = skills::LaunchSkill<PortalProjectile>(*this, CenterPosition());
  if (!portal) {
    isSkillActive_ = false;  // no portal will close: the skill stays castable
    return;
  }
  // The event of an earlier portal is detached, or its late closing would clear the flag while the
  // new portal is still open.
  if (PortalProjectile* previous = projectile_.Get()) previous->OnDestroyed.Remove(destroyedToken_);
  projectile_ = engine::Ref<PortalProjectile>(portal);
  destroyedToken_ = portal->OnDestroyed.Add(this, [this] { OnProjectileDestroyed(); });
  if (!portal->Init(this, TargetUnit(), skills::SkillRecord(Profile().Skill))) return;
  portal->Execute(MinionIds(parameters));
}

void Monster_02_004::OnProjectileDestroyed() {
  if (PortalProjectile* portal = projectile_.Get()) portal->OnDestroyed.Remove(destroyedToken_);
  destroyedToken_ = 0;
  isSkillActive_ = false;
}

}  // namespace game
