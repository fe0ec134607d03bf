#pragma once
// The battle audio: routes every sound of a match into the mixer. Owners (unit models, the
// arena scene, projectiles) find their sources under their "{audio}" child and register them
// here; the manager gives each the mixer group for its kind of sound and kind of unit, makes it
// a flat sound with the unit roll-off, keeps the match's sources until the match unloads, and
// plays a projectile's hit sound after the projectile is gone. It moves the mixer to the battle
// mix when a match loads and back to the menu mix when the player leaves it.
//
// Scene values name mixer groups as "<mixer>/<group path>" (for example
// "Main/Master/Effects/Units") and the two snapshots by name in the mixer `mixer`. A group name
// that does not resolve counts as unset.
//
// The manager owns none of the sources (they belong to their objects) except a projectile's hit
// source once the projectile has exploded: that source is detached, plays once and is destroyed
// after its clip plus 0.5 s of real time (sound plays on unscaled time).
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/animation_curve.h"
#include "engine/core/ref.h"
#include "engine/routine/routine.h"
#include "game/foundation/game_debug.h"

namespace engine {
class AudioMixerGroup;
class AudioMixerSnapshot;
class AudioSource;
class Object;
}  // namespace engine

namespace game {

class BattleUnit;
class GameManager;

class AudioManager : public GameController<AudioManager> {
 public:
  enum class UnitEffectType {
    Spawn = 0,
    Attack = 1,
    Hit = 2,
    Move = 3,
    Dead = 4,
    Skill = 5,
    SkillHit = 6
  };
  enum class ArenaEffectType { Music = 0, Welcome = 1, Start = 2, Win = 3, Lose = 4 };
  static constexpr UnitEffectType kUnitEffectTypes[] = {
      UnitEffectType::Spawn, UnitEffectType::Attack, UnitEffectType::Hit,     UnitEffectType::Move,
      UnitEffectType::Dead,  UnitEffectType::Skill,  UnitEffectType::SkillHit};
  static constexpr ArenaEffectType kArenaEffectTypes[] = {
      ArenaEffectType::Music, ArenaEffectType::Welcome, ArenaEffectType::Start,
      ArenaEffectType::Win, ArenaEffectType::Lose};
  static std::string_view Name(UnitEffectType type);
  static std::string_view Name(ArenaEffectType type);
  // The content name of a kind's source: "{audio_" + the name in lower case + "}".
  static std::string SourceName(UnitEffectType type);
  static std::string SourceName(ArenaEffectType type);

  struct BattleAudioEntry {
    UnitEffectType type = UnitEffectType::Spawn;
    std::string defaultGroup, minionGroup, monsterGroup, titanGroup;
    void Fields(engine::FieldVisitor& v);
  };
  struct ArenaAudioEntry {
    ArenaEffectType type = ArenaEffectType::Music;
    std::string group;
    void Fields(engine::FieldVisitor& v);
  };

  // Scene values.
  std::string mixer = "Main";
  std::string uiSnapshot = "UI";
  std::string battleSnapshot = "Battle";
  float randomPitchAmplitude = 1.0f;
  float maxSpatialDistance = 20.0f;
  engine::AnimationCurve volumeRollOff = engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
  std::vector<BattleAudioEntry> unitEffectsGroups;
  std::vector<ArenaAudioEntry> arenaEffectsGroups;

  GameDebug::Tag DebugTag() const override { return GameDebug::Tag::Audio; }
  static AudioManager* GetInstance();

  void Init() override;
  void RegisterUnitAudio(BattleUnit* unit, engine::AudioSource* source, UnitEffectType type);
  void RegisterArenaAudio(engine::AudioSource* source, ArenaEffectType type);
  // A flying projectile's hit source (a later registration of the same projectile replaces it).
  void RegisterProjectileAudio(const engine::Object* projectile, engine::AudioSource* source);
  // The projectile exploded: its hit source plays on after it (the projectile's explosion
  // event calls this).
  void OnProjectileExplode(const engine::Object* projectile);
  // 1 + randomPitchAmplitude x a uniform number in [-1, 1].
  float GetRandomPitch() const;

  // What the match holds.
  std::vector<engine::AudioSource*> BattleAudios() const;
  std::size_t UnitCount() const { return unitAudioMap_.size(); }
  std::size_t ProjectileCount() const { return projectileAudioMap_.size(); }
  std::vector<engine::AudioSource*> UnitAudios(const BattleUnit* unit) const;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  struct UnitEntry {
    engine::Ref<BattleUnit> unit;
    engine::EventToken disposeToken = 0;
    std::vector<engine::Ref<engine::AudioSource>> sources;
  };
  void WatchMatch();
  void Transition(const std::string& snapshot);
  engine::AudioMixerGroup* Group(const std::string& path) const;
  void OnUnitDispose(BattleUnit* unit);
  void Forget(const engine::AudioSource* source);
  void Clear();
  engine::Routine PlayProjectileHit(engine::Ref<engine::AudioSource> source);

  std::vector<engine::Ref<engine::AudioSource>> battleAudios_;
  std::map<const BattleUnit*, UnitEntry> unitAudioMap_;
  std::map<const engine::Object*, engine::Ref<engine::AudioSource>> projectileAudioMap_;
  engine::Ref<GameManager> match_;
  engine::EventToken loadedToken_ = 0, finishedToken_ = 0, unloadedToken_ = 0;
};

}  // namespace game
