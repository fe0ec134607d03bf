#pragma once
// The animated layer of a unit: it drives the unit's animator from the unit's state and buffs
// ("Attack" while the target is in range, "AttackSpeed" from the profile through the buffs, the
// "Dead" and "Victory" triggers) and sinks the corpse: DEAD_DISAPPEAR_TIME after the defeat the
// body moves SINK_DEPTH down over as long again and is destroyed.
//
// The attack clip's speed follows "AttackSpeed", so its OnBeginAttack / OnAttack events come
// sooner or later with the unit's attack speed; the engine raises them on its own clock, so
// they fire on time headless too. A unit without an animator plays nothing and never attacks.
#include "engine/animation/animator.h"
#include "engine/core/ref.h"
#include "engine/render/renderer.h"
#include "engine/tween/tween.h"
#include "game/battle/units/typed_unit.h"

namespace game {

class AnimatedUnitBase : public TypedUnitBase {
 public:
  static constexpr float DEAD_DISAPPEAR_TIME = 5.0f;
  static constexpr float SINK_DEPTH = 3.0f;

  AnimatedUnitBase() = default;
  AnimatedUnitBase(const AnimatedUnitBase& other) : TypedUnitBase(other) {}

  // Whether the body sinks and goes after the defeat.
  virtual bool DisappearOnDead() const { return true; }
  engine::Animator* UnitAnimator() const { return animator_.Get(); }
  // The profile's attack speed folded through the unit's buffs.
  float CurrentAttackSpeed() const;
  // Hands the current attack speed to the animator (after the profile's speed changed).
  void UpdateAttackSpeed();

  void AddBuff(const BuffPtr& buff) override;
  void RemoveBuff(const BuffPtr& buff) override;
  void Defeat(BattleUnit* attacker) override;
  void OnGameResult(GameManager* sender, const EndGameInfo& info) override;

 protected:
  void InitLayers(game::Team team, ArenaLocator* locator, int syncId) override;
  void UnitStep() override;
  void OnTargetDefeated(BattleUnit* unit, BattleUnit* attacker) override;
  engine::Material* GetMaterial() override;
  float CalculateHeight() const override;
  void OnDestroy() override;

  // Animator writes that do nothing without an animator.
  void SetAnimatorFloat(int id, float value);
  void SetAnimatorBool(int id, bool value);
  void SetAnimatorTrigger(int id);

 private:
  void Sink();

  engine::Ref<engine::Animator> animator_;
  engine::Ref<engine::Renderer> skinned_;
  engine::Tween sinkTween_;
  float sunk_ = 0.0f;
};

template <class T>
using AnimatedUnit = ProfiledUnit<T, AnimatedUnitBase>;

}  // namespace game
