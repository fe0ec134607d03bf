#pragma once
// The typed layer of a unit: its stats come from a profile (UnitProfile or a derived one), and
// it carries the attack itself, driven by the attack animation: the clip calls OnBeginAttack at
// the start of a swing and OnAttack(hit) at each hit frame (animation events by these names).
// A melee hit damages the target, or everything around it within the splash radius; a ranged
// unit fires a clone of its "{projectile}" child from "{projectileroot}". Both devices run the
// attack; the damage is sent once by the damage rule of BattleUnit.
//
// The layers stack: TypedUnitBase (attack) <- AnimatedUnitBase (animator, corpse) <-
// DynamicUnitBase (navigation, lanes). ProfiledUnit<T, Layer> puts the profile T on top of one
// of them; TypedUnit<T>, AnimatedUnit<T> and DynamicUnit<T> name the three stacks. The profile
// is kept by value for the unit's life, so a change one unit makes to its stats (a skill
// slowing it, say) never reaches another unit, the menus or a later match.
//
// Broken templates never crash a unit: a ranged unit without its projectile children logs it
// once and cannot fire; a melee hit whose index has no "{hit}" effect shows none.
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/battle/units/battle_unit.h"
#include "game/services/unit_profile.h"

namespace engine {
class GameObject;
}

namespace game {

class TypedUnitBase : public BattleUnit {
 public:
  TypedUnitBase() = default;
  TypedUnitBase(const TypedUnitBase& other) : BattleUnit(other) {}

  // What a ranged attack hands to the projectiles: the clone under the projectile root (active,
  // at the root's place) and the shot's values.
  struct ProjectileShot {
    BattleUnit* attacker = nullptr;
    BattleUnit* target = nullptr;
    engine::GameObject* projectile = nullptr;
    float speed = 0.0f;
    float damage = 0.0f;
    bool critical = false;
    float splashRadius = 0.0f;
  };
  // Launches a shot; the projectile delivers the damage when it lands. Without a launcher the
  // shot lands at once and the clone goes.
  using ProjectileLauncher = std::function<void(const ProjectileShot& shot)>;
  static ProjectileLauncher& Launcher();
  // How the "{hit}" children become hit effects: `init` once per child at Init (the effect is
  // reusable), `explode` at a hit. Without hooks a hit effect plays its particle system.
  struct HitEffectHooks {
    std::function<void(engine::GameObject* effect)> init;
    std::function<void(engine::GameObject* effect)> explode;
  };
  static HitEffectHooks& HitEffects();

  // The stats every layer reads; the concrete profile lives in ProfiledUnit.
  virtual const UnitProfile& Stats() const = 0;
  int Level() const { return Stats().Level; }

  float TotalHitPoints() const override { return static_cast<float>(Stats().HitPoints); }
  float BaseSightRange() const override;
  float AttackRange() const override { return Stats().AttackRange; }
  float QueryDamage(bool& critical) override { return Stats().QueryDamage(critical); }

  // Called by the attack animation.
  virtual void OnBeginAttack();
  virtual void OnAttack(int hit);
  bool ReceiveMessage(std::string_view method, const engine::MessageArg& arg) override;

  // The "{hit}" effects found at Init, in depth-first order.
  std::size_t HitEffectCount() const { return hitEffects_.size(); }
  engine::GameObject* ProjectileSource() const { return projectileSource_.Get(); }
  engine::GameObject* ProjectileRoot() const { return projectileRoot_.Get(); }

 protected:
  // The Init chain, top layer first: each layer finds what it needs, runs the layer below and
  // then finishes its own set-up. This one finds the attack's children and runs the unit core.
  virtual void InitLayers(game::Team team, ArenaLocator* locator, int syncId);
  // The per-frame step of the stack; layers run the one below first.
  virtual void UnitStep() { UpdateUnit(); }
  void Update() override { UnitStep(); }
  // Raises the kind's OnInitCompleted (moving units, at the end of their Init).
  virtual void RaiseInitCompleted() {}

 private:
  void FindAttackChildren();
  void FireProjectile(BattleUnit* target, float damage, bool critical);
  void MeleeHit(BattleUnit* target, int hit, float damage, bool critical);

  engine::Ref<engine::GameObject> projectileRoot_;
  engine::Ref<engine::GameObject> projectileSource_;
  std::vector<engine::Ref<engine::GameObject>> hitEffects_;
  std::vector<BattleUnit*> victims_;  // reused by every splash hit
  bool reportedNoProjectile_ = false;
};

// A unit stack `Layer` over the profile `T` (T derives from UnitProfile).
template <class T, class Layer>
class ProfiledUnit : public Layer {
 public:
  using ProfileType = T;
  using InitCompletedEvent = engine::Event<ProfiledUnit*>;

  ProfiledUnit() = default;
  ProfiledUnit(const ProfiledUnit& other) : Layer(other) {}

  // Raised at the end of every Init of a moving unit of this kind (one list per kind).
  static InitCompletedEvent& OnInitCompleted() {
    static InitCompletedEvent event;
    return event;
  }

  const T& Profile() const { return profile_; }
  T& MutableProfile() { return profile_; }
  const UnitProfile& Stats() const override { return profile_; }

  virtual void Init(game::Team team, const T& profile, ArenaLocator* locator, int syncId) {
    profile_ = profile;
    this->InitLayers(team, locator, syncId);
  }

 protected:
  void RaiseInitCompleted() override { OnInitCompleted().Raise(this); }

 private:
  T profile_;
};

template <class T>
using TypedUnit = ProfiledUnit<T, TypedUnitBase>;

}  // namespace game
