#include "game/battle/units/animated_unit.h"

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/renderer.h"
#include "engine/tween/tweens.h"
#include "game/battle/match/end_game_info.h"

namespace game {

namespace {

const int kAttackSpeed = engine::Animator::StringToHash("AttackSpeed");
const int kAttack = engine::Animator::StringToHash("Attack");
const int kDead = engine::Animator::StringToHash("Dead");
const int kVictory = engine::Animator::StringToHash("Victory");

}  // namespace

void AnimatedUnitBase::InitLayers(game::Team team, ArenaLocator* locator, int syncId) {
  animator_ = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
  if (!animator_)
    animator_ = engine::Ref<engine::Animator>(GetComponentInChildren<engine::Animator>(true));
  skinned_ =
      engine::Ref<engine::Renderer>(GetComponentInChildren<engine::SkinnedMeshRenderer>(true));
  TypedUnitBase::InitLayers(team, locator, syncId);
  if (engine::Animator* animator = animator_.Get()) animator->SetApplyRootMotion(false);
  SetAnimatorFloat(kAttackSpeed, Stats().AttackSpeed);
}

void AnimatedUnitBase::OnDestroy() {
  sinkTween_.Kill();
  TypedUnitBase::OnDestroy();
}

// [SECTION] animator

void AnimatedUnitBase::SetAnimatorFloat(int id, float value) {
  if (engine::Animator* animator = animator_.Get()) animator->SetFloat(id, value);
}
void AnimatedUnitBase::SetAnimatorBool(int id, bool value) {
  if (engine::Animator* animator = animator_.Get()) animator->SetBool(id, value);
}
void AnimatedUnitBase::SetAnimatorTrigger(int id) {
  if (engine::Animator* animator = animator_.Get()) animator->SetTrigger(id);
}

float AnimatedUnitBase::CurrentAttackSpeed() const {
  float speed = Stats().AttackSpeed;
  for (const BuffPtr& buff : Buffs()) speed = buff->ProcessAttackSpeed(speed);
  return speed;
}

void AnimatedUnitBase::UnitStep() {
  TypedUnitBase::UnitStep();
  if (IsPlaying()) SetAnimatorBool(kAttack, TargetInAttackRange());
}

void AnimatedUnitBase::UpdateAttackSpeed() {
  if (IsPlaying()) SetAnimatorFloat(kAttackSpeed, CurrentAttackSpeed());
}

void AnimatedUnitBase::AddBuff(const BuffPtr& buff) {
  TypedUnitBase::AddBuff(buff);
  UpdateAttackSpeed();
}

void AnimatedUnitBase::RemoveBuff(const BuffPtr& buff) {
  TypedUnitBase::RemoveBuff(buff);
  UpdateAttackSpeed();
}

void AnimatedUnitBase::OnTargetDefeated(BattleUnit* unit, BattleUnit* attacker) {
  TypedUnitBase::OnTargetDefeated(unit, attacker);
  SetAnimatorBool(kAttack, false);
}

// [SECTION] defeat and result

void AnimatedUnitBase::Defeat(BattleUnit* attacker) {
  TypedUnitBase::Defeat(attacker);
  SetAnimatorTrigger(kDead);
  if (DisappearOnDead()) Sink();
}

void AnimatedUnitBase::Sink() {
  sinkTween_.Kill();
  sunk_ = 0.0f;
  engine::Ref<AnimatedUnitBase> self(this);
  sinkTween_ =
      engine::Tweens::To<float>([this] { return sunk_; },
                                [this](float v) {
                                  transform()->Translate(glm::vec3(0.0f, v - sunk_, 0.0f), false);
                                  sunk_ = v;
                                },
                                -SINK_DEPTH, DEAD_DISAPPEAR_TIME)
          .SetDelay(DEAD_DISAPPEAR_TIME)
          .SetEase(engine::Ease::InCirc)
          .SetTarget(this)
          .OnComplete([self] {
            if (self) engine::Object::Destroy(self->gameObject());
          });
}

void AnimatedUnitBase::OnGameResult(GameManager* sender, const EndGameInfo& info) {
  TypedUnitBase::OnGameResult(sender, info);
  SetAnimatorTrigger(info.winner == Team() ? kVictory : kDead);
}

// [SECTION] body

engine::Material* AnimatedUnitBase::GetMaterial() {
  if (engine::Material* m = AdoptMaterial(skinned_.Get())) return m;
  return TypedUnitBase::GetMaterial();
}

float AnimatedUnitBase::CalculateHeight() const {
  const engine::Renderer* skinned = skinned_.Get();
  if (!skinned) return TypedUnitBase::CalculateHeight();
  const engine::Bounds b = skinned->bounds();
  return b.center.y + b.extents.y - Position().y;
}

}  // namespace game
