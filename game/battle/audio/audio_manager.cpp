/*
 * Routes sound sources into mixer groups and keeps track of those a running match uses. Init and
 * Start both look for the match controller, whose events switch mixer snapshots and, on unload,
 * empty the registrations. A unit's sources are held twice, under their unit and in the flat
 * battleAudios_ list, and leave both when the unit is disposed. A projectile's source is keyed by
 * the projectile's address until the explosion hands it to a routine that plays and then destroys
 * it.
 */
#include "game/battle/audio/audio_manager.h"

#include <algorithm>
#include <cctype>
#include <random>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "game/battle/match/game_manager.h"
#include "game/battle/units/monster.h"
#include "game/battle/units/titan.h"
#include "game/foundation/world_cached_instance.h"
#include "game/ui/ui_manager.h"

namespace game {

namespace {

// Indexed by enumerator value, so the order must follow UnitEffectType. The lower-cased names also
// form the child names that SourceName returns, so renaming an entry changes those too.
constexpr std::string_view kUnitNames[] = {"Spawn", "Attack", "Hit",     "Move",
                                           "Dead",  "Skill",  "SkillHit"};
constexpr std::string_view kArenaNames[] = {"Music", "Welcome", "Start", "Win", "Lose"};

// Lower-cases the kind inside fixed braces: "SkillHit" gives "{audio_skillhit}". The cast to
// unsigned char is needed because tolower is undefined for negative char values.
std::string AudioChildName(std::string_view kind) {
  std::string name = "{audio_";
  for (char c : kind) name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name + "}";
}

// Stopped, not started by itself when activated, and flat.
void Prepare(engine::AudioSource& source) {
  source.Stop();
  source.SetPlayOnAwake(false);
  source.SetSpatialBlend(0.0f);
}

// One generator for the whole process, seeded on the first call.
std::mt19937& PitchRandom() {
  static std::mt19937 random(std::random_device{}());
  return random;
}

}  // namespace

std::string_view AudioManager::Name(UnitEffectType type) {
  return kUnitNames[static_cast<int>(type)];
}
std::string_view AudioManager::Name(ArenaEffectType type) {
  return kArenaNames[static_cast<int>(type)];
}
std::string AudioManager::SourceName(UnitEffectType type) {
  return AudioChildName(Name(type));
}
std::string AudioManager::SourceName(ArenaEffectType type) {
  return AudioChildName(Name(type));
}

void AudioManager::BattleAudioEntry::Fields(engine::FieldVisitor& v) {
  v.Field("type", type);
  v.Field("defaultGroup", defaultGroup);
  v.Field("minionGroup", minionGroup);
  v.Field("monsterGroup", monsterGroup);
  v.Field("titanGroup", titanGroup);
}

void AudioManager::ArenaAudioEntry::Fields(engine::FieldVisitor& v) {
  v.Field("type", type);
  v.Field("group", group);
}

void AudioManager::Fields(engine::FieldVisitor& v) {
  GameController<AudioManager>::Fields(v);
  v.Field("mixer", mixer);
  v.Field("uiSnapshot", uiSnapshot);
  v.Field("battleSnapshot", battleSnapshot);
  v.Field("randomPitchAmplitude", randomPitchAmplitude);
  v.Field("maxSpatialDistance", maxSpatialDistance);
  v.Field("volumeRollOff", volumeRollOff);
  v.Field("unitEffectsGroups", unitEffectsGroups);
  v.Field("arenaEffectsGroups", arenaEffectsGroups);
}

AudioManager* AudioManager::GetInstance() {
  return WorldCachedInstance<AudioManager>();  // two devices of a test run one each
}

// [SECTION] match events

void AudioManager::Init() {
  WatchMatch();
  InitCompleted();
}

// The match controller may come later in the scene than the manager.
void AudioManager::Start() {
  Loader::Start();
  WatchMatch();
}

// Init and Start both call this; once match_ is set the second call returns, so no handler is
// added twice.
void AudioManager::WatchMatch() {
  if (match_) return;
  GameManager* manager = GameManager::GetInstance();
  if (!manager) return;
  match_ = engine::Ref<GameManager>(manager);
  loadedToken_ =
      manager->OnGameLoaded.Add(this, [this](GameManager*) { Transition(battleSnapshot); });
  finishedToken_ =
      manager->OnGameFinished.Add(this, [this](GameManager*) { Transition(uiSnapshot); });
  unloadedToken_ = manager->OnGameUnloaded.Add(this, [this](GameManager*) { Clear(); });
}

void AudioManager::OnDestroy() {
  if (match_) {
    match_->OnGameLoaded.Remove(loadedToken_);
    match_->OnGameFinished.Remove(finishedToken_);
    match_->OnGameUnloaded.Remove(unloadedToken_);
  }
  Clear();
  Loader::OnDestroy();
}

// A missing mixer and a missing snapshot end in the same log line, and the current mix then stays
// as it is.
void AudioManager::Transition(const std::string& snapshot) {
  engine::AudioMixer* m = engine::AudioSystem::Get().LoadMixer(mixer);
  engine::AudioMixerSnapshot* s = m ? m->FindSnapshot(snapshot) : nullptr;
  if (!s) {
    LogError("There is no snapshot \"{0}\" in the mixer \"{1}\"", snapshot, mixer);
    return;
  }
  s->TransitionTo(UIManager::DEFAULT_ANIM_TIME());
}

engine::AudioMixerGroup* AudioManager::Group(const std::string& path) const {
  return path.empty() ? nullptr : engine::AudioSystem::Get().FindGroup(path);
}

// [SECTION] registrations

void AudioManager::RegisterUnitAudio(BattleUnit* unit, engine::AudioSource* source,
                                     UnitEffectType type) {
  if (!unit || !source) return;
  const auto entry = std::find_if(unitEffectsGroups.begin(), unitEffectsGroups.end(),
                                  [type](const BattleAudioEntry& e) { return e.type == type; });
  // A kind without an entry is only logged: the source keeps its output group but is still
  // prepared and registered below.
  if (entry == unitEffectsGroups.end()) {
    LogError("There is no BattleAudioEntry for \"{0}\" type", std::string(Name(type)));
  } else {
    // Gem guardians are monsters, so they take the monster group.
    const std::string* path = nullptr;
    if (dynamic_cast<Titan*>(unit))
      path = &entry->titanGroup;
    else if (dynamic_cast<Monster*>(unit))
      path = &entry->monsterGroup;
    engine::AudioMixerGroup* group = path ? Group(*path) : nullptr;
    // An empty or unresolved titan or monster path falls back to the default group, as does a unit
    // that is neither.
    source->SetOutputAudioMixerGroup(group ? group : Group(entry->defaultGroup));
  }
  Prepare(*source);
  source->SetRolloffMode(engine::AudioRolloffMode::Custom);
  source->SetCustomRolloffCurve(volumeRollOff);
  source->SetMinDistance(0.0f);
  source->SetMaxDistance(maxSpatialDistance);

  // operator[] makes an empty entry for a new unit, and the unset Ref marks it, so a unit that
  // registers seven sources still gets one OnDispose handler.
  UnitEntry& e = unitAudioMap_[unit];
  if (!e.unit) {
    e.unit = engine::Ref<BattleUnit>(unit);
    e.disposeToken = unit->OnDispose.Add(this, [this](BattleUnit* u) { OnUnitDispose(u); });
  }
  e.sources.emplace_back(source);
  battleAudios_.emplace_back(source);
}

// Sources are forgotten before the entry is erased, because the loop reads them from that entry.
void AudioManager::OnUnitDispose(BattleUnit* unit) {
  const auto it = unitAudioMap_.find(unit);
  if (it == unitAudioMap_.end()) return;
  unit->OnDispose.Remove(it->second.disposeToken);
  for (const auto& s : it->second.sources) Forget(s.Get());
  unitAudioMap_.erase(it);
}

// Arena sources are routed and prepared but not recorded, so BattleAudios does not list them.
void AudioManager::RegisterArenaAudio(engine::AudioSource* source, ArenaEffectType type) {
  if (!source) return;
  const auto entry = std::find_if(arenaEffectsGroups.begin(), arenaEffectsGroups.end(),
                                  [type](const ArenaAudioEntry& e) { return e.type == type; });
  if (entry == arenaEffectsGroups.end())
    LogError("There is no ArenaAudioEntry for \"{0}\" type", std::string(Name(type)));
  else
    source->SetOutputAudioMixerGroup(Group(entry->group));
  Prepare(*source);
}

void AudioManager::RegisterProjectileAudio(const engine::Object* projectile,
                                           engine::AudioSource* source) {
  if (!projectile || !source) return;
  projectileAudioMap_[projectile] = engine::Ref<engine::AudioSource>(source);
  battleAudios_.emplace_back(source);
}

// The Ref is copied out before the erase, which destroys the stored one. With the entry gone, a
// second call for the same projectile finds nothing and the hit plays once.
void AudioManager::OnProjectileExplode(const engine::Object* projectile) {
  const auto it = projectileAudioMap_.find(projectile);
  if (it == projectileAudioMap_.end()) return;
  engine::Ref<engine::AudioSource> source = it->second;
  projectileAudioMap_.erase(it);
  if (source) StartCoroutine(PlayProjectileHit(source));
}

engine::Routine AudioManager::PlayProjectileHit(engine::Ref<engine::AudioSource> source) {
  source->transform()->SetParent(nullptr, true);
  source->Stop();
  source->Play();
  source->SetPitch(GetRandomPitch());
  // Without a clip the wait is just the 0.5 s margin; a 1.2 s clip waits 1.7 s.
  const float length = source->clip() ? source->clip()->length() : 0.0f;
  co_await engine::WaitForSecondsRealtime{length + 0.5f};
  // The source may have been destroyed during the wait, so it is checked again before use.
  if (!source) co_return;
  Forget(source.Get());
  engine::Object::Destroy(source->gameObject());
}

// An amplitude of 0.2 gives pitches from 0.8 to 1.2; the default of 1 spans 0 to 2.
float AudioManager::GetRandomPitch() const {
  return 1.0f +
         randomPitchAmplitude * std::uniform_real_distribution<float>(-1.0f, 1.0f)(PitchRandom());
}

// [SECTION] what the match holds

void AudioManager::Forget(const engine::AudioSource* source) {
  // Drops empty references in the same pass, so a null source just prunes the dead ones.
  std::erase_if(battleAudios_, [source](const engine::Ref<engine::AudioSource>& s) {
    return !s || s.Get() == source;
  });
}

// Handlers come off first, since their tokens are stored in the entries being cleared; units
// already gone are skipped. The routine of an exploded projectile holds its own Ref and does not
// need these maps.
void AudioManager::Clear() {
  for (auto& [unit, entry] : unitAudioMap_)
    if (entry.unit) entry.unit->OnDispose.Remove(entry.disposeToken);
  unitAudioMap_.clear();
  battleAudios_.clear();
  projectileAudioMap_.clear();
}

std::vector<engine::AudioSource*> AudioManager::BattleAudios() const {
  std::vector<engine::AudioSource*> out;
  for (const auto& s : battleAudios_)
    if (s) out.push_back(s.Get());
  return out;
}

std::vector<engine::AudioSource*> AudioManager::UnitAudios(const BattleUnit* unit) const {
  std::vector<engine::AudioSource*> out;
  if (const auto it = unitAudioMap_.find(unit); it != unitAudioMap_.end())
    for (const auto& s : it->second.sources)
      if (s) out.push_back(s.Get());
  return out;
}

}  // namespace game
