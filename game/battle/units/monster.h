#pragma once
// A monster of a battle army: a unit over its monster profile that carries one skill. This is
// the cast protocol every monster shares: readiness from the team's energy, the cost, the
// cooldown, the "DoCastSkill" call that runs the skill on both devices in the relay's order,
// and the hooks through which each monster's own class supplies its skill.
//
// Each monster code has its class, registered under the code (RegisterClass, from the table in
// game/battle/skills/skill_table.h); the monster's controller adds it to the model clone when
// the monster spawns.
//
// "DoCastSkill" is taken only from the device that owns the monster, and not sooner after the
// previous accepted cast than the skill's cooldown (by the sender's clock, with a small margin
// for the relay's jitter).
#include <functional>
#include <string>

#include "engine/tween/tween.h"
#include "game/battle/units/dynamic_unit.h"
#include "game/services/monster_data.h"
#include "platform/relay/relay_types.h"

namespace engine {
class GameObject;
}

namespace game {

class MonsterController;

class Monster : public DynamicUnit<MonsterData::MonsterProfile> {
 public:
  using Factory = std::function<Monster*(engine::GameObject* object)>;
  // How much earlier than its cooldown a cast may arrive (relay jitter), seconds.
  static constexpr double CAST_INTERVAL_MARGIN = 0.25;

  // The class of a monster code (the first registration of a code stands).
  static void RegisterClass(const std::string& code, Factory factory);
  template <class T>
  static void RegisterClass(const std::string& code) {
    RegisterClass(code, [](engine::GameObject* go) { return go->AddComponent<T>(); });
  }
  // Adds the class of `code` to the object; null when no class carries that code.
  static Monster* AddClass(const std::string& code, engine::GameObject* object);

  Monster() = default;
  Monster(const Monster& other) : ProfiledUnit(other) {}

  engine::Event<Monster*, float> OnCastSkill;                     // caster, cost
  engine::Event<Monster*, float, float> OnSkillCooldownProgress;  // progress, seconds left
  engine::Event<Monster*> OnSkillReady;
  engine::Event<Monster*> OnCastSkillDenied;

  MonsterController* Controller() const { return controller_; }
  void SetController(MonsterController* controller) { controller_ = controller; }
  engine::GameObject* SkillObject() const;

  void Init(game::Team team, const MonsterData::MonsterProfile& profile, ArenaLocator* locator,
            int syncId) override;
  // Asks for a cast; `checkEnergy`: the local player's energy must cover the cost.
  void CastSkill(bool checkEnergy);
  bool SkillReadyToCast() const;
  float SkillProgress() const;
  int SkillCost() const { return Profile().Skill.Cost; }
  float SkillCooldownProgress() const { return skillCooldownProgress_; }
  void SetSkillCooldownProgress(float value);
  bool SkillReady() const { return skillReady_; }

  virtual bool CanCastSkill() const { return true; }
  // How useful a cast would be now (the computer opponent ranks casts by it).
  virtual float GetSkillPotential() { return 0.0f; }
  // What "DoCastSkill" carries: by default one empty value.
  virtual relay::ValueList GetSkillParameters() { return {relay::Value()}; }
  // Handler of "DoCastSkill", on every device (never for a monster already defeated there); the
  // base plays the skill sound, and every skill calls it first.
  virtual void DoCastSkill(const relay::ValueList& parameters);

 protected:
  void RegisterUnitCalls(relay::RelayView& view) override;
  void OnDestroy() override;

 private:
  std::string AcceptCast(const relay::CallInfo& info);

  engine::Tween skillCooldownTweener_;
  float skillCooldownProgress_ = 1.0f;
  bool skillReady_ = true;
  engine::Ref<engine::GameObject> skillObject_;
  MonsterController* controller_ = nullptr;
  double lastCastSent_ = -1e300;
};

}  // namespace game
