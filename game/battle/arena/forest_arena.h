#pragma once
// The forest arena ("forest"): each team's left lane leads to the team's own gemstone, guarded
// by a neutral gem guardian; the centre and right lanes lead to the enemy titan, each shared
// with the opponent's other lane. The first time a unit of a team reaches its gemstone, the
// gem goes, the lane closes for good and the team wins two permanent team buffs, regeneration
// and extra damage, whose strengths are the arena's properties "regeneration" and "damage"
// (decimal numbers; a record without them cannot be played and fails the load).
//
// Both devices must agree on a closed lane and on the buffs, so an arrival is decided by the
// device that owns the arriving unit alone: it sends "GemReached" once per unit (the arrival
// is reported every frame the unit stands there), and every device applies the call in the
// relay's order. Applying is idempotent: a closed lane stays closed, the buffs are won once, and
// a unit already gone is simply not removed again.
#include <map>
#include <vector>

#include "game/battle/arena/arena_logic.h"
#include "game/services/monster_data.h"

namespace relay {
struct CallInfo;
}

namespace game {

class ForestArena : public ArenaLogic {
 public:
  static constexpr const char* LABEL = "forest";

  void Load(const std::vector<engine::GameObject*>& roots) override;
  void Init() override;
  // Makes the team's gem guardian (the model under its guardian point) with that sync id.
  void RegisterArenaUnit(Team team, int syncId) override;

  // A gemstone's arrival handler: the owner of the unit sends the call.
  void GemLocatorReached(ArenaLocator* locator, BattleUnit* unit);
  // Applies a team's gem: the gem goes, the lane closes, the unit leaves, the buffs are won.
  void ApplyGemReached(Team team, int unitSyncId);

  bool GemAchieved(Team team) const;
  const BuffPtr& RegenerationTeamBuff() const { return regenBuff_; }
  const BuffPtr& DamageTeamBuff() const { return dmgBuff_; }

 protected:
  void OnDestroy() override;

 private:
  void RegisterGemCall();
  void OnGemCall(const relay::CallInfo& info, int actor, int unitSyncId, bool opponentSide);

  std::map<Team, bool> gemAchieved_;
  BuffPtr regenBuff_;
  BuffPtr dmgBuff_;
  MonsterData::MonsterProfile guardianProfile_;
  std::vector<int> arrivalsSent_;
  std::vector<std::pair<engine::Ref<ArenaLocator>, engine::EventToken>> gemTokens_;
};

// Makes the game's arena classes known to ArenaLogic::Create.
void RegisterArenaTypes();

}  // namespace game
