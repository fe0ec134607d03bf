/*
 * Clones a shield under the monster at each cast and drives its look with two tweens that share
 * one value, animValue_. SetAnimValue turns that value into opacity and, while the shield appears,
 * into scale. The end of the fade calls Dispose, which ends the buff and destroys the clone;
 * defeat or destruction of the monster gets there sooner.
 */
#include "game/battle/skills/monster_01_004.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/runtime/time.h"
#include "engine/tween/tweens.h"
#include "game/battle/skills/skill_conventions.h"
#include "game/foundation/extensions/color_extensions.h"
#include "game/foundation/extensions/scene_object_extensions.h"

namespace game {

// Killing the tweens here as well covers a component that goes without OnDestroy having run.
Monster_01_004::Skill::~Skill() {
  grow_.Kill();
  fade_.Kill();
}

void Monster_01_004::Skill::Init(game::Team targetTeam, float size, float duration,
                                 float shieldFactor) {
  targetTeam_ = targetTeam;
  size_ = size;
  buff_ = std::make_shared<ShieldBuff>(shieldFactor);
  if (auto* renderer = gameObject()->GetComponentInChildren<engine::Renderer>(true))
    mat_ = renderer->material();
  // The starting colour is kept because each animation step derives its tint from it and replaces
  // only the alpha.
  if (mat_) color_ = mat_->GetColor(COLOR_PROPERTY);
  // No radius: the sphere follows the object's scale.
  gameObject()->AddComponent<engine::SphereCollider>();
  auto* body = gameObject()->AddComponent<engine::Rigidbody>();
  body->SetIsKinematic(true);
  body->SetUseGravity(false);
  gameObject()->SetActive(true);
  // Starts at nothing, so the shield is not seen at the template's size before the growth sets its
  // first value.
  transform()->SetLocalScale(glm::vec3(0.0f));
  appearing_ = true;
  // When the two overlap (a duration under a second) the fade, made later, sets the value
  // after the growth in every frame, so the fade wins.
  engine::Ref<Skill> self(this);
  // The callbacks go through a handle, so a tween that outlasts the component reads 0 and writes
  // nothing.
  auto get = [self] { return self ? self->animValue_ : 0.0f; };
  auto set = [self](float v) {
    if (self) self->SetAnimValue(v);
  };
  // OutBack runs past its end value before settling, so the shield briefly swells beyond size_.
  grow_ = engine::Tweens::To<float>(get, set, 1.0f, APPEAR_TIME)
              .SetEase(engine::Ease::OutBack)
              .SetTarget(this)
              .OnComplete([self] {
                if (self) self->appearing_ = false;
              });
  // The delay counts from the cast, not from the end of the growth: with a duration of 5 the
  // shield is full size at 1 s, starts fading at 5 s and is disposed of at 6 s.
  fade_ = engine::Tweens::To<float>(get, set, 0.0f, FADE_TIME)
              .SetEase(engine::Ease::OutExpo)
              .SetDelay(duration)
              .SetTarget(this)
              .OnComplete([self] {
                if (self) self->Dispose();
              });
}

// With size_ 6, a value of 0.5 gives alpha 0.5 and, while appearing, a scale of 3. Once the growth
// is complete the scale is left alone, so a later fade changes only the opacity and the sphere
// keeps its reach.
void Monster_01_004::Skill::SetAnimValue(float value) {
  animValue_ = value;
  if (mat_) mat_->SetColor(COLOR_PROPERTY, ColorExtensions::WithAlpha(color_, value));
  if (appearing_) transform()->SetLocalScale(glm::vec3(size_ * value));
}

void Monster_01_004::Skill::Update() {
  // Scaling by the frame time keeps the scroll independent of the frame rate: two seconds move the
  // texture by 0.2 and 1.0.
  if (mat_)
    mat_->SetMainTextureOffset(mat_->mainTextureOffset() + ANIM_SPEED * engine::Time::deltaTime());
}

void Monster_01_004::Skill::Dispose() {
  if (buff_) buff_->Destroy();
  if (disposed_) return;
  // Set before the destruction is requested, so a fade ending after an early disposal does not ask
  // for it again.
  disposed_ = true;
  engine::Object::Destroy(gameObject());
}

void Monster_01_004::Skill::OnDestroy() {
  grow_.Kill();
  fade_.Kill();
  // Destroyed with its monster or the match: no unit keeps the shield's buff.
  if (buff_) buff_->Destroy();
  // The material goes with the object; clearing the pointer makes a late SetAnimValue or Update
  // skip it.
  mat_ = nullptr;
}

void Monster_01_004::DoCastSkill(const relay::ValueList& parameters) {
  Monster::DoCastSkill(parameters);
  engine::GameObject* templ = skills::SkillTemplate(*this);
  if (!templ) return;
  engine::GameObject* clone = SceneObjectExtensions::AddChild(gameObject(), templ);
  if (!clone) return;
  clone->transform()->SetPosition(Position());
  Skill* shield = clone->AddComponent<Skill>();
  // Replaces the handle to any earlier shield, which then runs on until its own fade disposes of
  // it.
  shield_ = engine::Ref<Skill>(shield);
  const auto& data = Profile().Skill;
  shield->Init(Team(), data.Range, data.Duration, data.BuffFactor);
}

void Monster_01_004::DisposeShield() {
  if (Skill* shield = shield_.Get()) shield->Dispose();
}

void Monster_01_004::Defeat(BattleUnit* attacker) {
  Monster::Defeat(attacker);
  DisposeShield();
}

void Monster_01_004::OnDestroy() {
  Monster::OnDestroy();
  DisposeShield();
}

// Counts teammates in the skill's range, without the monster itself, whose hit points lie within
// the two bounds: those barely hurt or nearly gone add nothing to the potential.
float Monster_01_004::GetSkillPotential() {
  skills::UnitFilter filter;
  filter.mask = Team();
  filter.excludeSelf = true;
  filter.maxDistance = Profile().Skill.Range;
  filter.minHitPoints = 0.2f;
  filter.maxHitPoints = 0.9f;
  return skills::Potential(skills::CountMatchUnits(*this, filter));
}

}  // namespace game
