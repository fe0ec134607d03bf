/*
 * Carries a projectile from clone to destruction: Init checks the template, stores the launch
 * record and subscribes to the caster, the target and the match, Update then drives Step, and the
 * object ends through DestroyProjectile. Each subscription is held as a token where 0 means none,
 * so the removal paths can run repeatedly and in any order. OnDestroy is the last of them and
 * repeats the whole cleanup, because the object may be destroyed without passing through Finish.
 * Kinds that override the reactions build on the versions here.
 */
#include "game/battle/projectiles/projectile.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/audio_source.h"
#include "engine/core/debug.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/runtime/time.h"
#include "engine/tween/shortcuts.h"
#include "engine/tween/tweens.h"
#include "game/battle/arena/hit_particles.h"
#include "game/battle/audio/audio_manager.h"
#include "game/battle/match/game_manager.h"
#include "game/battle/match/team_utils.h"
#include "game/battle/units/battle_unit.h"
#include "game/foundation/extensions/scene_object_extensions.h"

namespace game {

Projectile::~Projectile() = default;

// A null template is logged and gives null, which Launch hands on to its caller before adding any
// component.
engine::GameObject* Projectile::Clone(const engine::GameObject* templ, engine::GameObject* parent) {
  if (!templ) {
    engine::Debug::LogError("A projectile cannot be launched without a template");
    return nullptr;
  }
  return SceneObjectExtensions::AddChild(parent, templ);
}

void Projectile::DestroyAll() {
  for (Projectile* p : engine::FindObjectsOfType<Projectile>(true)) p->DestroyProjectile();
  // Bursts still playing where a hit landed go too.
  for (HitParticles* h : engine::FindObjectsOfType<HitParticles>(false))
    if (h->Playing()) engine::Object::Destroy(h->gameObject());
}

GameManager* Projectile::Manager() const {
  return manager_.Get();
}

BattleUnit* Projectile::UnitOf(const engine::Collider* collider) {
  return collider ? collider->GetComponentInParent<BattleUnit>() : nullptr;
}

// The unit is compared by address and not read. Without a match the answer is false.
bool Projectile::InMatchWithin(const BattleUnit* unit, Team mask) const {
  GameManager* manager = Manager();
  if (!unit || !manager) return false;
  const std::vector<BattleUnit*>& units = manager->UnitsWithin(mask);
  return std::find(units.begin(), units.end(), unit) != units.end();
}

int Projectile::Truncate(float value) {
  // The negated test sends NaN, negatives and fractions below 1 to 0; 2.9 becomes 2.
  if (!(value >= 1.0f)) return 0;
  // The largest int rounds up to 2147483648 as a float, so this comparison stops each value the
  // cast below could not represent.
  if (value >= static_cast<float>(std::numeric_limits<int>::max()))
    return std::numeric_limits<int>::max();
  return static_cast<int>(value);
}

// [SECTION] Init

bool Projectile::Init(BattleUnit* casterUnit, BattleUnit* targetUnit,
                      const ProjectileData& record) {
  const std::string where = SceneObjectExtensions::GetHierarchy(gameObject());
  engine::GameObject* hit = SceneObjectExtensions::FindChildWithName(gameObject(), HIT_CHILD);
  // These checks come before any subscription, so a refused projectile has nothing to undo.
  // `initialized_` stays false, which keeps Update from stepping it and OnDestroy from calling
  // Destroyed. A null target is accepted.
  if (!casterUnit || !hit || hit == gameObject() || transform()->childCount() == 0) {
    engine::Debug::LogError(
        !casterUnit
            ? "A projectile needs a caster: " + where
            : "A projectile template needs its visual as first child and a child named {hit}: " +
                  where,
        this);
    DestroyProjectile();
    return false;
  }
  caster = engine::Ref<BattleUnit>(casterUnit);
  target = engine::Ref<BattleUnit>(targetUnit);
  data = record;
  targetTeam = TeamUtils::Enemies(casterUnit->Team());
  childProjectile = engine::Ref<engine::GameObject>(transform()->GetChild(0)->gameObject());
  auto* particles = hit->AddComponent<HitParticles>();
  particles->Init(true);
  hitParticles = engine::Ref<HitParticles>(particles);
  RegisterHitAudio(casterUnit);

  gameObject()->SetActive(true);
  transform()->SetParent(nullptr, true);

  // The callbacks capture this, so the tokens must be kept: they are the means by which OnDestroy
  // and the Forget methods cut the link before the projectile goes.
  casterToken_ = casterUnit->OnDefeated.Add(
      this, [this](BattleUnit* unit, BattleUnit* attacker) { CasterDefeated(unit, attacker); });
  if (targetUnit)
    targetToken_ = targetUnit->OnDefeated.Add(
        this, [this](BattleUnit* unit, BattleUnit* attacker) { TargetDefeated(unit, attacker); });
  // Without a running match the projectile still works, but Manager() gives null and no unload is
  // reported to it.
  if (GameManager* manager = GameManager::GetInstance()) {
    manager_ = engine::Ref<GameManager>(manager);
    unloadToken_ =
        manager->OnGameUnloaded.Add(this, [this](GameManager* sender) { GameUnloaded(sender); });
  }
  initialized_ = true;
  return true;
}

// A copy of the caster's hit sound rides along and plays where the projectile explodes.
void Projectile::RegisterHitAudio(BattleUnit* casterUnit) {
  engine::AudioSource* source = casterUnit->GetAudio(AudioManager::UnitEffectType::Hit);
  AudioManager* audio = AudioManager::GetInstance();
  // Sound is optional: a caster without a hit sound, or a scene without an audio manager, leaves
  // the projectile silent and Init still succeeds.
  if (!source || !audio) return;
  engine::GameObject* copy = SceneObjectExtensions::AddChild(gameObject(), source->gameObject());
  auto* copied = copy ? copy->GetComponent<engine::AudioSource>() : nullptr;
  if (!copied) return;
  audio->RegisterProjectileAudio(this, copied);
  // The handler holds a handle instead of the raw pointer, so an explosion after the audio manager
  // is destroyed does nothing.
  engine::Ref<AudioManager> manager(audio);
  Explode.Add(this, [manager](Projectile*, const ExplosionEventArgs& e) {
    if (AudioManager* m = manager.Get()) m->OnProjectileExplode(e.Projectile());
  });
}

// [SECTION] reactions

void Projectile::GameUnloaded(GameManager*) {
  StopListeningForUnload();
}

// Ends the subscription but keeps the `caster` handle, so a kind that does not override this can
// still name its caster as attacker while the unit exists. ForgetCaster is the variant that clears
// both.
void Projectile::CasterDefeated(BattleUnit* unit, BattleUnit*) {
  if (unit && casterToken_ && unit == caster.Get()) unit->OnDefeated.Remove(casterToken_);
  casterToken_ = 0;
}

// Keeps the `target` handle in the same way; a kind that must stop following the target calls
// ForgetTarget.
void Projectile::TargetDefeated(BattleUnit*, BattleUnit*) {
  if (BattleUnit* t = target.Get(); t && targetToken_) t->OnDefeated.Remove(targetToken_);
  targetToken_ = 0;
}

void Projectile::ForgetCaster() {
  // The token is removed before the handle is cleared, since the handle is the only way to reach
  // the unit's event.
  if (BattleUnit* c = caster.Get(); c && casterToken_) c->OnDefeated.Remove(casterToken_);
  casterToken_ = 0;
  caster = engine::Ref<BattleUnit>();
}

void Projectile::ForgetTarget() {
  if (BattleUnit* t = target.Get(); t && targetToken_) t->OnDefeated.Remove(targetToken_);
  targetToken_ = 0;
  target = engine::Ref<BattleUnit>();
}

void Projectile::StopListeningForUnload() {
  if (GameManager* manager = manager_.Get(); manager && unloadToken_)
    manager->OnGameUnloaded.Remove(unloadToken_);
  unloadToken_ = 0;
}

// [SECTION] per frame

void Projectile::Update() {
  // A projectile that was launched but not yet given to Init, or refused by it, does not move.
  if (initialized_) Step(engine::Time::deltaTime());
}

void Projectile::Step(float dt) {
  // The turn is scaled by the frame time: 300 degrees per second over 0.02 s is 6 degrees. Only
  // the visual child turns, so the object's own forward direction, which kinds may steer by, is
  // unaffected.
  if (!data.shouldRotate) return;
  if (engine::GameObject* visual = childProjectile.Get())
    visual->transform()->Rotate(glm::vec3(VISUAL_SPIN * dt, 0.0f, 0.0f), true);
}

void Projectile::OnExplosion(Projectile* projectile) {
  Explode.Raise(this, ExplosionEventArgs(projectile));
}

// [SECTION] the end

void Projectile::Finish(bool particles) {
  // Caster and target are dropped first so that a defeat raised by the steps below cannot call
  // back into a projectile that is ending. Kinds must therefore deal their damage before calling
  // this.
  ForgetCaster();
  ForgetTarget();
  if (particles)
    if (HitParticles* effect = hitParticles.Get()) effect->Explode();
  // Raised whether or not particles play, so the hit sound is heard either way, and before the
  // destruction, so listeners receive a projectile whose object is still there.
  OnExplosion(this);
  // Stops a movement still under way, whose completion callback would otherwise ask for another
  // hit.
  engine::Tweens::Kill(static_cast<const engine::Object*>(transform()));
  DestroyProjectile();
  StopListeningForUnload();
}

void Projectile::DestroyProjectile() {
  if (destroying_) return;
  destroying_ = true;
  engine::Object::Destroy(gameObject());
}

// The destruction hangs on the tween's completion, so killing the transform's tweens during the
// shrink also cancels it; whoever does that must destroy the object itself.
void Projectile::ShrinkAndDestroy(float scale, float seconds) {
  // A growth still running would fight the shrink.
  engine::Tweens::Kill(static_cast<const engine::Object*>(transform()));
  engine::DOScale(transform(), scale, seconds).OnComplete([this] { DestroyProjectile(); });
}

void Projectile::OnDestroy() {
  // Set first, so that a listener reached from here that asks for destruction again is ignored by
  // DestroyProjectile.
  destroying_ = true;
  // Whoever destroyed the object, no subscription outlives it.
  if (BattleUnit* c = caster.Get(); c && casterToken_) c->OnDefeated.Remove(casterToken_);
  // A handle that already reads as none is skipped: the unit is gone and its event with it.
  if (BattleUnit* t = target.Get(); t && targetToken_) t->OnDefeated.Remove(targetToken_);
  casterToken_ = targetToken_ = 0;
  StopListeningForUnload();
  engine::Tweens::Kill(static_cast<const engine::Object*>(transform()));
  // Comes last, when the subscriptions and tweens are gone, and only for a projectile whose Init
  // succeeded, so listeners never hear of one that was refused.
  if (initialized_) Destroyed();
}

}  // namespace game
