/*
 * Decides when a computer opponent acts and turns each decision into a launch and a skill cast.
 * UpdateLogic is the entry point: it waits for the decision time, rolls against a chance that
 * rises as the titan loses health, then runs CastMonster and CastSkill. Their choices rank
 * candidates as pairs of key and pointer in reused member vectors and take the front after a
 * stable descending sort. Since the vectors survive between calls, each ranking is cleared before
 * it is filled.
 */
#include "game/battle/match/competitive_ai.h"

#include <algorithm>

#include "engine/runtime/time.h"
#include "game/battle/arena/arena_logic.h"
#include "game/battle/arena/fight_group.h"
#include "game/battle/match/game_manager.h"
#include "game/battle/units/monster.h"
#include "game/battle/units/titan.h"

namespace game {

namespace {

bool Holds(const std::vector<BattleUnit*>& units, const BattleUnit* unit) {
  return std::find(units.begin(), units.end(), unit) != units.end();
}

}  // namespace

CompetitiveAI::CompetitiveAI(GameManager& match, AIRandom random, Team team)
    : IBaseAI(match, team), random_(std::move(random)) {}

template <class T>
void CompetitiveAI::SortByKeyDescending(std::vector<std::pair<float, T*>>& items) {
  // Equal keys keep their input order, so when all keys are zero the first candidate wins.
  std::stable_sort(items.begin(), items.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
}

float CompetitiveAI::Energy() const {
  const GameManager* match = Match();
  if (!match) return 0.0f;
  return PlayedTeam() == Team::Blue ? match->BlueTeamEnergy() : match->RedTeamEnergy();
}

// [SECTION] decisions

void CompetitiveAI::UpdateLogic() {
  const double now = engine::Time::time();
  if (now < nextDecision_) return;
  // The pause comes first: a decision that does nothing waits as long as one that acts.
  nextDecision_ = now + random_.Range(MIN_DECISION_TIME, MAX_DECISION_TIME);
  // The chance is linear in health: full health gives MIN_DECISION_CHANCE, zero health
  // MAX_DECISION_CHANCE, half health the midpoint. A missing titan counts as unhurt.
  const Titan* titan = OwnTitan();
  const float health = titan ? titan->HitPointsPercentage() : 1.0f;
  const float chance = MAX_DECISION_CHANCE + (MIN_DECISION_CHANCE - MAX_DECISION_CHANCE) * health;
  if (random_.Unit() > chance) return;
  CastMonster();
  CastSkill();
}

MonsterController* CompetitiveAI::ChooseMonster() {
  // One draw settles the rule for the whole ranking. Under the heaviest rule the key is the
  // profile's hit points, and a controller without a profile keeps 0; otherwise random keys make
  // the front a random pick.
  const bool heaviest = random_.Unit() < SELECT_HEAVIER_UNIT_CHANCE;
  CollectControllers(controllers_);
  rankedControllers_.clear();
  for (MonsterController* c : controllers_) {
    if (c->CurrentStatus() != MonsterController::Status::Ready) continue;
    float key = 0.0f;
    if (!heaviest)
      key = random_.Unit();
    else if (const MonsterData::MonsterProfile* profile = c->Profile())
      key = static_cast<float>(profile->HitPoints);
    rankedControllers_.emplace_back(key, c);
  }
  SortByKeyDescending(rankedControllers_);
  return rankedControllers_.empty() ? nullptr : rankedControllers_.front().second;
}

FightGroup* CompetitiveAI::ChooseLane() {
  ArenaLogic* arena = Arena();
  if (!arena) return nullptr;
  const std::vector<FightGroup*> lanes = arena->GetFightGroups();
  if (lanes.empty()) return nullptr;
  Titan* titan = OwnTitan();

  // The units that matter near the titan: its attackers, else the enemy monsters within its
  // sight; a lane weighs as many of them as fight on it.
  const Team enemy = EnemyTeam();
  marked_.clear();
  if (titan) {
    marked_ = titan->Attackers();
    if (marked_.empty())
      for (BattleUnit* unit : Match()->GetUnits(enemy, true))
        if (unit->Team() == enemy && dynamic_cast<Monster*>(unit) &&
            unit->DistanceTo(*titan) < titan->SightRange())
          marked_.push_back(unit);
  }
  // Marked counts the marked units on a lane: with one on the first lane and two on the second,
  // the keys are 1 and 2 and the second wins. Strength adds up the hit points of enemy monsters.
  enum class Rule { Marked, Strength, Random };
  Rule rule = Rule::Marked;
  if (marked_.empty())
    rule = random_.Unit() < SELECT_CROWDED_PATH_CHANCE ? Rule::Strength : Rule::Random;

  rankedLanes_.clear();
  for (FightGroup* lane : lanes) {
    float key = 0.0f;
    if (rule == Rule::Random) {
      key = random_.Unit();
    } else {
      lane->GetUnits(enemy, true, laneUnits_);
      for (BattleUnit* unit : laneUnits_) {
        if (unit->Team() != enemy) continue;
        if (rule == Rule::Marked)
          key += Holds(marked_, unit) ? 1.0f : 0.0f;
        else if (dynamic_cast<Monster*>(unit))
          key += unit->CurrentHitPoints();
      }
    }
    rankedLanes_.emplace_back(key, lane);
  }
  SortByKeyDescending(rankedLanes_);
  return rankedLanes_.front().second;
}

Monster* CompetitiveAI::ChooseSkillCaster() {
  const bool best = random_.Unit() < WAIT_BEST_SKILL_CHANCE;
  const float energy = Energy();
  CollectControllers(controllers_);
  rankedCasters_.clear();
  for (MonsterController* c : controllers_) {
    if (c->CurrentStatus() != MonsterController::Status::Alive) continue;
    Monster* monster = c->GetMonster();
    if (!monster) continue;
    // The best rule ignores energy here, so it may name a caster that CastSkill then finds too
    // dear; nothing is cast and the energy goes on building up. The other rule picks at random
    // among skills that are castable and affordable now.
    if (best) {
      const float potential = monster->GetSkillPotential();
      if (potential > MIN_SKILL_POTENTIAL) rankedCasters_.emplace_back(potential, monster);
    } else if (monster->CanCastSkill() && static_cast<float>(monster->SkillCost()) <= energy) {
      rankedCasters_.emplace_back(random_.Unit(), monster);
    }
  }
  SortByKeyDescending(rankedCasters_);
  return rankedCasters_.empty() ? nullptr : rankedCasters_.front().second;
}

// [SECTION] actions

void CompetitiveAI::CastMonster() {
  MonsterController* controller = ChooseMonster();
  if (!controller) return;
  FightGroup* lane = ChooseLane();
  Launch(controller, lane ? lane->GetSpawn(PlayedTeam()) : nullptr);
}

void CompetitiveAI::CastSkill() {
  Monster* caster = ChooseSkillCaster();
  if (caster && Energy() >= static_cast<float>(caster->SkillCost())) caster->CastSkill(false);
}

}  // namespace game
