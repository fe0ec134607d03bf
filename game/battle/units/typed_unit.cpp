/*
 * Carries a unit's attack from the animation's messages to the damage. ReceiveMessage turns a
 * message name into a call, OnAttack works out one damage value for the hit, and the unit's stats
 * send it on as a projectile shot or a melee hit. Both paths use children that InitLayers has
 * collected, so it has to run before the first hit. The projectile launcher and the hit effect
 * hooks are shared by the whole program and looked up at each use; an empty one selects a built-in
 * fallback.
 */
#include "game/battle/units/typed_unit.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/particle_system.h"
#include "engine/runtime/engine.h"
#include "game/foundation/extensions/scene_object_extensions.h"
#include "game/foundation/game_debug.h"

namespace game {

// The static is made on the first call and handed out by reference, so assigning to the result
// installs the launcher for units of every type.
TypedUnitBase::ProjectileLauncher& TypedUnitBase::Launcher() {
  static ProjectileLauncher launcher;
  return launcher;
}

TypedUnitBase::HitEffectHooks& TypedUnitBase::HitEffects() {
  static HitEffectHooks hooks;
  return hooks;
}

// A unit sees at least as far as it can strike: attack range 7 with sight range 5 gives 7.
float TypedUnitBase::BaseSightRange() const {
  return std::max(Stats().AttackRange, Stats().SightRange);
}

bool TypedUnitBase::ReceiveMessage(std::string_view method, const engine::MessageArg& arg) {
  if (method == "OnBeginAttack") {
    OnBeginAttack();
    return true;
  }
  if (method == "OnAttack") {
    OnAttack(arg.AsInt());
    return true;
  }
  return BattleUnit::ReceiveMessage(method, arg);
}

// [SECTION] initialisation

void TypedUnitBase::InitLayers(game::Team team, ArenaLocator* locator, int syncId) {
  FindAttackChildren();
  BattleUnit::Init(team, locator, syncId);
}

namespace {

// Whether `hit` belongs to a template the unit clones (its skill or projectile), whose "{hit}"
// effects are the clones' own.
bool InsideTemplate(const engine::GameObject* unit, const engine::GameObject* hit) {
  // The walk starts at the parent and stops at the unit, so neither the effect's own name nor
  // anything above the unit counts. unit/{skill}/fx/{hit} is inside a template, unit/body/{hit} is
  // not.
  for (const engine::Transform* t = hit->transform()->parent(); t && t->gameObject() != unit;
       t = t->parent()) {
    const std::string& name = t->gameObject()->name();
    if (name == "{skill}" || name == "{projectile}") return true;
  }
  return false;
}

}  // namespace

void TypedUnitBase::FindAttackChildren() {
  engine::GameObject* go = gameObject();
  if (Stats().HasProjectileAttack) {
    projectileRoot_ = engine::Ref<engine::GameObject>(
        SceneObjectExtensions::FindChildWithName(go, "{projectileroot}"));
    projectileSource_ = engine::Ref<engine::GameObject>(
        SceneObjectExtensions::FindChildWithName(go, "{projectile}"));
    // The source stays hidden as a pattern; FireProjectile activates each clone instead.
    if (projectileSource_) projectileSource_->SetActive(false);
    if (!projectileRoot_ || !projectileSource_)
      GameDebug::LogError(
          GameDebug::Tag::Battle,
          "The unit " + go->name() +
              " attacks with projectiles but lacks its {projectileroot} or {projectile} child: "
              "it cannot fire");
    return;
  }
  // Without the clear, a second Init would append the same effects again.
  hitEffects_.clear();
  for (engine::GameObject* hit : SceneObjectExtensions::FindChildrenWithName(go, "{hit}")) {
    if (InsideTemplate(go, hit)) continue;
    if (HitEffects().init)
      HitEffects().init(hit);
    else
      hit->SetActive(false);
    // The position in this list is the hit number that OnAttack receives. Effects skipped above
    // take no number, so the first one kept is hit 0 even if a skill's effect was found before it.
    hitEffects_.emplace_back(hit);
  }
}

// [SECTION] attack

void TypedUnitBase::OnBeginAttack() {
  // A ranged unit stays silent here because FireProjectile plays its attack sound when the shot
  // leaves.
  if (TargetUnit() && !Stats().HasProjectileAttack)
    PlayAudio(AudioManager::UnitEffectType::Attack, false, true);
}

void TypedUnitBase::OnAttack(int hit) {
  BattleUnit* target = TargetUnit();
  // The target can be lost or move away between the start of the swing and the hit frame, so it is
  // checked again at each hit.
  if (!target || !TargetInAttackRange()) return;
  bool critical = false;
  float damage = QueryDamage(critical);
  // Each buff works on the result of the one before, so their order matters: doubling and then
  // adding 5 turns 10 into 25, the reverse gives 30.
  for (const BuffPtr& buff : Buffs()) damage = buff->ProcessDamage(damage);
  if (Stats().HasProjectileAttack)
    FireProjectile(target, damage, critical);
  else
    MeleeHit(target, hit, damage, critical);
}

void TypedUnitBase::FireProjectile(BattleUnit* target, float damage, bool critical) {
  if (!projectileRoot_ || !projectileSource_) {
    if (!reportedNoProjectile_)
      GameDebug::LogWarning(GameDebug::Tag::Battle,
                            "The unit " + gameObject()->name() + " has no projectile to fire");
    reportedNoProjectile_ = true;
    return;
  }
  engine::GameObject* clone = engine::Engine::Require().world().Instantiate(
      projectileSource_.Get(), projectileRoot_->transform());
  if (!clone) return;
  // Clears any offset the template had, so the shot starts exactly at the root.
  clone->transform()->SetLocalPosition(glm::vec3(0.0f));
  clone->SetActive(true);
  ProjectileShot shot;
  shot.attacker = this;
  shot.target = target;
  shot.projectile = clone;
  shot.speed = Stats().ProjectileSpeed;
  shot.damage = damage;
  shot.critical = critical;
  shot.splashRadius = Stats().SplashRadius;
  // A launcher takes over both the damage and the clone. The fallback has to do both jobs itself,
  // or the clone would stay under the root.
  if (Launcher()) {
    Launcher()(shot);
  } else {
    target->ReceiveDamage(this, damage, critical);
    engine::Object::Destroy(clone);
  }
  PlayAudio(AudioManager::UnitEffectType::Attack, false, true);
}

void TypedUnitBase::MeleeHit(BattleUnit* target, int hit, float damage, bool critical) {
  // The number comes from the animation clip and only picks the effect; one out of range skips the
  // visuals while the damage below still goes out.
  if (hit >= 0 && static_cast<std::size_t>(hit) < hitEffects_.size())
    if (engine::GameObject* effect = hitEffects_[static_cast<std::size_t>(hit)].Get()) {
      if (HitEffects().explode) {
        HitEffects().explode(effect);
      } else if (auto* particles = effect->GetComponentInChildren<engine::ParticleSystem>(true)) {
        effect->SetActive(true);
        particles->Play();
      }
    }
  // The victims are listed first: a defeat raised by one hit may change the candidates.
  victims_.clear();
  // Distance is measured from the target, not from the attacker, and the limit is exclusive: with
  // radius 3 a candidate at exactly 3 is spared.
  const float splash = Stats().SplashRadius;
  if (splash > 0.0f) {
    for (BattleUnit* candidate : TargetCandidates())
      if (candidate->IsAlive() && candidate->DistanceTo(*target) < splash)
        victims_.push_back(candidate);
  }
  // Puts the target first when the search did not list it, as with no splash radius or when it is
  // not among the candidates. The check also keeps it from being hit twice.
  if (std::find(victims_.begin(), victims_.end(), target) == victims_.end())
    victims_.insert(victims_.begin(), target);
  for (BattleUnit* victim : victims_) victim->ReceiveDamage(this, damage, critical);
  PlayAudio(AudioManager::UnitEffectType::Hit, false, true);
}

}  // namespace game
