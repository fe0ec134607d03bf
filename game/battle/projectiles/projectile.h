#pragma once
// The base of every projectile: a component put on a fresh clone of a template whose first
// child is the visual and which has a child named "{hit}" with the hit particles. The launcher
// clones the template under a parent, adds the kind, places the clone and calls Init; from then
// on the projectile lives by itself in the scene, detached from its launcher, and ends by
// destroying its own object. Each device runs its own copy of every projectile; the damage and
// heals it causes go through BattleUnit::ReceiveDamage and ReceiveHeal, which let exactly one
// device send each to all.
//
// Caster and target are handles: a unit destroyed while the projectile lives reads as none.
// Every subscription the projectile makes (the caster's and target's defeats, the match's
// unload) ends when its object is destroyed, whoever destroys it, so no event reaches a
// projectile that is gone. The match controller destroys every projectile left in the scene
// when the match unloads (DestroyAll).
//
// Launch, in the order every launcher follows:
//   auto* shot = Projectile::Launch<SingleTargetProjectile>(templ, parent, position);
//   shot->Init(caster, target, ProjectileData(false, speed, damage, critical, splash, 0, 0,
//   false));
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/routine/mono_behaviour.h"
#include "game/battle/match/game_player.h"
#include "game/battle/projectiles/projectile_data.h"

namespace engine {
class Collider;
}

namespace game {

class BattleUnit;
class GameManager;
class HitParticles;
class Projectile;

// The argument of a projectile's Explode event: the projectile that exploded.
class ExplosionEventArgs {
 public:
  explicit ExplosionEventArgs(game::Projectile* projectile) : projectile_(projectile) {}
  game::Projectile* Projectile() const { return projectile_; }

 private:
  game::Projectile* projectile_;
};

class Projectile : public engine::MonoBehaviour {
 public:
  using DestroyedEvent = engine::Event<>;
  // Degrees per second the visual turns about its x axis when `shouldRotate` is set.
  static constexpr float VISUAL_SPIN = 300.0f;
  static constexpr const char* HIT_CHILD = "{hit}";

  Projectile() = default;
  Projectile(const Projectile& other) : MonoBehaviour(other) {}
  ~Projectile() override;

  // Clones `templ` under `parent` (SceneObjectExtensions::AddChild), adds the kind T and places
  // the clone at `position` facing `rotation`. Init comes next.
  template <class T>
  static T* Launch(const engine::GameObject* templ, engine::GameObject* parent,
                   const glm::vec3& position, const glm::quat& rotation = glm::quat(1, 0, 0, 0)) {
    engine::GameObject* clone = Clone(templ, parent);
    if (!clone) return nullptr;
    T* projectile = clone->AddComponent<T>();
    clone->transform()->SetPositionAndRotation(position, rotation);
    return projectile;
  }
  // Destroys the object of every projectile of the current engine's scenes.
  static void DestroyAll();

  // [SECTION] state
  ProjectileData data;
  engine::Ref<BattleUnit> caster;
  engine::Ref<BattleUnit> target;
  Team targetTeam = Team::Neutral;
  glm::vec3 targetPos{0.0f};
  engine::Ref<engine::GameObject> childProjectile;
  engine::Ref<HitParticles> hitParticles;
  bool Initialized() const { return initialized_; }

  // [SECTION] events
  engine::Event<Projectile*, const ExplosionEventArgs&> Explode;
  // Raised when the projectile's object is destroyed.
  DestroyedEvent OnDestroyed;

  // [SECTION] virtual operations
  // False (with an error naming the object) when the template or the caster is unfit: the
  // projectile then destroys its object.
  virtual bool Init(BattleUnit* caster, BattleUnit* target, const ProjectileData& data);
  virtual void GameUnloaded(GameManager* sender);
  virtual void CasterDefeated(BattleUnit* unit, BattleUnit* attacker);
  virtual void TargetDefeated(BattleUnit* unit, BattleUnit* attacker);
  // The per-frame step, `dt` the frame's scaled time.
  virtual void Step(float dt);
  virtual void Hit() {}
  virtual void OnExplosion(Projectile* projectile);

 protected:
  void Update() override;
  void OnDestroy() override;
  // The destruction step of the kind (the base raises OnDestroyed).
  virtual void Destroyed() { OnDestroyed.Raise(); }

  // Unsubscriptions; each is safe when there is nothing to undo.
  void ForgetCaster();
  void ForgetTarget();
  void StopListeningForUnload();
  // The end of the kinds that hit: forgets caster and target, plays the hit particles (when
  // `particles`), raises Explode, stops the tweens and destroys the object.
  void Finish(bool particles);
  // Destroys the projectile's object once, however many paths ask for it in a frame.
  void DestroyProjectile();
  // Scales the projectile's object to `scale` over `seconds`, then destroys it.
  void ShrinkAndDestroy(float scale, float seconds);
  // The projectile's match, or null once it is gone.
  GameManager* Manager() const;
  // The unit whose body `collider` is (on the unit's object or below it), or null.
  static BattleUnit* UnitOf(const engine::Collider* collider);
  // Whether the match holds `unit` (alive or not) among the units of `mask`.
  bool InMatchWithin(const BattleUnit* unit, Team mask) const;
  // A count or amount given as a float, truncated towards zero; 0 for what is not a finite
  // positive number.
  static int Truncate(float value);

 private:
  static engine::GameObject* Clone(const engine::GameObject* templ, engine::GameObject* parent);
  void RegisterHitAudio(BattleUnit* caster);

  bool initialized_ = false;
  bool destroying_ = false;
  engine::EventToken casterToken_ = 0;
  engine::EventToken targetToken_ = 0;
  engine::EventToken unloadToken_ = 0;
  engine::Ref<GameManager> manager_;
};

}  // namespace game
