#pragma once
// The computer opponent of an offline match. At random pauses it decides whether to act, the
// more readily the more its titan is hurt; acting launches a monster (the heaviest ready one
// as a rule, to the lane its titan is attacked from, else the lane where the enemy monsters
// crowd near its titan, else the lane with the most enemy monster hit points) and casts the
// skill of best potential.
//
// It plays the team it is given (the opponent's Red in the game); orderings are stable: ties
// keep the army's and the arena's order.
#include <utility>
#include <vector>

#include "game/battle/match/ai_random.h"
#include "game/battle/match/base_ai.h"

namespace game {

class BattleUnit;
class FightGroup;
class Monster;

class CompetitiveAI : public IBaseAI {
 public:
  // A skill is worth casting above this potential.
  static constexpr float MIN_SKILL_POTENTIAL = 0.2f;

  // Plays `team` of the match `match` (its titans, controllers and arena, read live).
  CompetitiveAI(GameManager& match, AIRandom random, Team team = Team::Red);

  void Init() override {}
  // Once per frame of play: a decision when its time has come.
  void UpdateLogic() override;
  // The two actions of a decision.
  void CastMonster();
  void CastSkill();

  // The choices of a decision, without acting on them (null: nothing to choose). Each draws
  // from the random source as the action would.
  MonsterController* ChooseMonster();
  FightGroup* ChooseLane();
  Monster* ChooseSkillCaster();

  // Game time of the next decision (0 before the first: the first frame of play decides).
  double NextDecision() const { return nextDecision_; }

 private:
  float Energy() const;
  // Stable order by key, highest first.
  template <class T>
  static void SortByKeyDescending(std::vector<std::pair<float, T*>>& items);

  AIRandom random_;
  double nextDecision_ = 0.0;
  // Reused between decisions, so that deciding allocates little.
  std::vector<MonsterController*> controllers_;
  std::vector<std::pair<float, MonsterController*>> rankedControllers_;
  std::vector<std::pair<float, FightGroup*>> rankedLanes_;
  std::vector<std::pair<float, Monster*>> rankedCasters_;
  std::vector<BattleUnit*> laneUnits_;
  std::vector<BattleUnit*> marked_;
};

}  // namespace game
