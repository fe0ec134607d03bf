#pragma once
// The base of every unit of a match (titans, minions, monsters, gem guardians): its team, hit
// points and single defeat, the choice of a target among the enemies in sight, who attacks
// whom, the damage and heal calls between the two devices, the buffs it carries, its entry in
// the registry by sync id and its slice of the relay's state stream.
//
// Ownership: the device whose relay id block holds the unit's sync id owns the unit (offline
// the only device owns every unit). Only the owner chooses targets and writes the stream; only
// the other device (offline: the only one) sends damage and heals, and both apply them.
//
// Everything a unit keeps across frames that points at another unit (target, attackers) is a
// handle, checked before use. Peer input arrives through the match call table (match_calls.h),
// so the handlers below only ever see checked values.
#include <glm/vec3.hpp>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/tween/tween.h"
#include "game/battle/audio/audio_manager.h"
#include "game/battle/match/game_player.h"
#include "game/battle/units/buff.h"

namespace engine {
class AudioSource;
class Material;
class Renderer;
}  // namespace engine

namespace relay {
class RelayView;
class StateStream;
struct CallInfo;
}  // namespace relay

namespace game {

class ArenaLocator;
class ArenaLogic;
class GameManager;
class SpawnLocator;
struct EndGameInfo;

class BattleUnit : public engine::MonoBehaviour {
 public:
  static constexpr float MIN_SIGHT_RANGE = 4.0f;
  static constexpr float SIGHT_DECAY_TIME = 2.0f;

  BattleUnit() = default;
  BattleUnit(const BattleUnit& other);
  ~BattleUnit() override;

  // [SECTION] events
  // Raised at the end of every unit's Init (class-wide).
  static engine::Event<BattleUnit*>& OnCreated();
  engine::Event<BattleUnit*, BattleUnit*, float, bool> OnDamageReceived;  // unit, attacker
  engine::Event<BattleUnit*, int> OnHealReceived;
  engine::Event<BattleUnit*, float> OnHitPointsChanged;  // unit, current / total
  engine::Event<BattleUnit*, bool> OnVisibilityChanged;
  engine::Event<BattleUnit*, bool> OnUnderAttackChanged;
  engine::Event<BattleUnit*> OnTargetSelectedEvent;
  engine::Event<BattleUnit*, BattleUnit*> OnDefeated;  // unit, attacker (or null)
  engine::Event<BattleUnit*> OnDispose;

  // [SECTION] state
  game::Team Team() const { return team_; }
  void SetTeam(game::Team team);
  bool IsLocal() const { return team_ == Team::Blue; }
  SpawnLocator* GetSpawnLocator() const;
  void SetSpawnLocator(SpawnLocator* locator);
  float CurrentHitPoints() const { return hitPoints_; }
  void SetCurrentHitPoints(float value);
  float HitPointsPercentage() const;
  BattleUnit* TargetUnit() const { return target_.Get(); }
  // The target stood within attack range at the last step.
  bool TargetInAttackRange() const { return targetInAttackRange_; }
  bool IsAlive() const { return alive_; }
  bool IsPlaying() const { return playing_; }
  bool UnderAttack() const { return !attackers_.empty(); }
  // The live units engaged on this one, in engagement order.
  std::vector<BattleUnit*> Attackers() const;
  int SyncID() const { return syncId_; }
  float Height() const { return height_; }
  ArenaLogic* Arena() const;
  GameManager* Manager() const;
  bool IsVisible() const { return visible_; }
  const std::vector<BuffPtr>& Buffs() const { return buffs_; }
  // Whether this device owns the unit (chooses its targets, writes its stream).
  bool IsOwnedLocally() const;

  glm::vec3 Position() const;
  glm::vec3 CenterPosition() const;
  glm::vec3 UpperPosition() const;
  float SightRange() const;

  // [SECTION] operations
  void Init(game::Team team, ArenaLocator* locator, int syncId);
  // Ground-plane distance between the bodies (negative when they overlap).
  float DistanceTo(const BattleUnit& unit) const;
  float DistanceTo(const glm::vec3& position) const;
  // The only ways to hurt and heal a unit; they send the call from the device that must.
  void ReceiveDamage(BattleUnit* attacker, float damage, bool critical);
  void ReceiveHeal(int amount);
  // Handlers of "DoReceiveDamage" and "DoReceiveHeal".
  void DoReceiveDamage(int attackerID, float damage, bool critical);
  void DoReceiveHeal(int amount);
  // Handler of "RPC_ReassignView": only the room itself may ask for it (never a peer).
  void RPC_ReassignView(int newID);
  // [SECTION] visibility and sounds (battle_unit_visibility.cpp)
  static constexpr float FOGGY_VISIBILITY_EFFECT_TIME = 1.0f;
  // Shows or hides the unit (the match's visibility pass calls it every frame); raises
  // OnVisibilityChanged only on a change.
  virtual void SetVisible(bool visible);
  // Shown whatever the fog says until cleared (the tutorial points at the enemy titan this way);
  // true shows the unit at once, false leaves it to the next visibility pass.
  void SetFoggyVisible(bool visible);
  bool FoggyVisible() const { return foggyVisible_; }
  // The fog tint, 0 (clear) .. 1 (fogged), written to the material's "_FogFactor".
  float FogTint() const { return fogFactor_; }
  void SetFogTint(float value);
  // The volume of every sound source of the unit (0 while hidden).
  float AudioVolume() const { return volume_; }
  void SetAudioVolume(float value);
  void PlayAudio(AudioManager::UnitEffectType type, bool loop, bool randomPitch);
  void StopAudio(AudioManager::UnitEffectType type);
  engine::AudioSource* GetAudio(AudioManager::UnitEffectType type) const;
  // The material the fog tint drives: this unit's own instance; null when it has none.
  engine::Material* UnitMaterial() const;
  // Alive, hidden by the fog tint rather than the hidden render layer.
  virtual bool FoggyHidden() const { return false; }
  // Defeated, shown and hidden by the fog tint.
  virtual bool FoggyDead() const { return true; }
  virtual void AddBuff(const BuffPtr& buff);
  virtual void RemoveBuff(const BuffPtr& buff);
  void ResetTargetUnit();
  void RegisterAttacker(BattleUnit* attacker);

  // The unit of that sync id on the current engine, or null (also for -1).
  static BattleUnit* GetUnitBySyncId(int syncId);
  // Every registered unit of the current engine by sync id (read-only).
  static std::size_t RegisteredCount();

  // [SECTION] virtual layer hooks
  virtual float TotalHitPoints() const = 0;
  virtual float BaseSightRange() const = 0;
  virtual float AttackRange() const = 0;
  virtual float CollisionRadius() const { return height_ * 0.5f; }
  virtual float QueryDamage(bool& critical) = 0;
  virtual void Defeat(BattleUnit* attacker);
  virtual void OnGameResult(GameManager* sender, const EndGameInfo& info);

  // The per-frame step: targeting, range, engagement and the hit-point fold. Derived layers
  // call it first from their own Update.
  void UpdateUnit();

 protected:
  void Update() override { UpdateUnit(); }
  void OnDestroy() override;

  // The candidates for a new target, in the match's registration order: by default the units
  // of the enemies of the unit's team. Units that are no longer alive are skipped by the search.
  virtual const std::vector<BattleUnit*>& TargetCandidates() const;
  virtual void OnTargetSelected();
  virtual void OnTargetDeselected() {}
  virtual void OnTargetInAttackRange() {}
  virtual void OnTargetOutAttackRange() {}
  virtual void OnTargetDefeated(BattleUnit* unit, BattleUnit* attacker);
  virtual float CalculateHeight() const;
  // The material of the first renderer among the unit's children (that renderer's own copy).
  virtual engine::Material* GetMaterial();
  // The renderer's own material instance, made the one the fog tint drives; null without one.
  engine::Material* AdoptMaterial(engine::Renderer* renderer);
  // Where a streamed position is applied on the device that does not own the unit; moving
  // units warp their agent instead.
  virtual void ApplyStreamedPosition(const glm::vec3& position);
  // The stream callback: the owner writes, the other device reads.
  virtual void OnSerializeView(relay::StateStream& stream);
  // Unit calls that derived layers add to the unit's view (monsters: "DoCastSkill").
  virtual void RegisterUnitCalls(relay::RelayView& view);

  relay::RelayView* View() const;

 private:
  void SelectTarget();
  void SetTarget(BattleUnit* unit);
  void Engage();
  void Disengage();
  void OnTargetDisposed(BattleUnit* unit);
  void OnAttackerDefeated(BattleUnit* unit, BattleUnit* attacker);
  void Unregister();
  void ListenForGameResult();
  void InitVisibility();
  void InitAudio();
  void FogFade(bool visible);
  void SetRenderLayer(std::string_view name);
  void StopListeningForGameResult();

  game::Team team_ = Team::Neutral;
  float hitPoints_ = 0.0f;
  engine::RefBase spawnLocator_;
  engine::Ref<BattleUnit> target_;
  bool targetInAttackRange_ = false;
  bool hasAttackedTarget_ = false;
  bool alive_ = false;
  bool playing_ = false;
  bool visible_ = false;
  bool foggyVisible_ = false;
  float sightRangeFactor_ = 1.0f;
  float height_ = 0.0f;
  int syncId_ = 0;
  bool registered_ = false;
  engine::RefBase arena_;
  engine::RefBase manager_;
  engine::EventToken resultToken_ = 0;
  engine::EventToken targetDefeatedToken_ = 0;
  engine::EventToken targetDisposeToken_ = 0;
  struct Attacker {
    engine::Ref<BattleUnit> unit;
    engine::EventToken defeatedToken = 0;
  };
  std::vector<Attacker> attackers_;
  struct CarriedBuff {
    BuffPtr buff;
    engine::EventToken destroyToken = 0;
  };
  std::vector<CarriedBuff> carried_;
  std::vector<BuffPtr> buffs_;
  engine::Tween sightTween_;
  bool ownedLocally_ = true;
  // The last position written to the stream and its mirror.
  bool streamMemo_ = false;
  glm::vec3 streamIn_{0.0f}, streamOut_{0.0f};
  float volume_ = 1.0f;
  std::map<AudioManager::UnitEffectType, engine::Ref<engine::AudioSource>> audios_;
  engine::Material* material_ = nullptr;  // owned by materialOwner_
  engine::Ref<engine::Renderer> materialOwner_;
  engine::Tween fogTween_;
  float fogFactor_ = 0.0f;
};

}  // namespace game
