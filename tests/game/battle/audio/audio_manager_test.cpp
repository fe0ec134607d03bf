/*
 * Checks how the audio manager routes sources to mixer groups, which of them it keeps, and when it
 * lets them go. The fixture builds a small mixer and a manager with deliberately incomplete
 * routing entries, so that both the fallback and the error paths can be reached. Tests register
 * sources for units, projectiles or the arena, then destroy the owner or end the match, and read
 * the result from the sources and the manager's counts. The match test also follows the music
 * volume between the menu and battle snapshots.
 */
#include "game/battle/audio/audio_manager.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/ui/ui_manager.h"
#include "tests/common/match_harness.h"

namespace {

using game::AudioManager;
using Kind = AudioManager::UnitEffectType;
using match_harness::MatchWorld;

// The two snapshots differ only in MusicVolume, 0 against -20, so reading that one value tells
// which mix is in force. Group paths inside this text start at Master, while the manager's entries
// put the mixer's name, Main, in front.
constexpr const char* kMixer = R"({
  "groups": [{"name": "Master", "children": [
      {"name": "Music"},
      {"name": "Units", "children": [{"name": "Default"}, {"name": "Minions"},
                                     {"name": "Monsters"}, {"name": "Titans"}]}]}],
  "exposed": [{"name": "MusicVolume", "default": 0, "group": "Master/Music"}],
  "snapshots": [{"name": "UI", "values": {"MusicVolume": 0}},
                {"name": "Battle", "values": {"MusicVolume": -20}}],
  "startSnapshot": "UI"})";

// A unit of no special kind.
class PlainUnit : public game::TypedUnit<game::UnitProfile> {};

// Each test gets a new world, manager and log capture, so message counts start from zero. world_
// must stay declared before device_, whose initializer uses it.
class AudioManagerTest : public ::testing::Test {
 protected:
  MatchWorld world_;
  match_harness::Device& device_ = world_.AddOffline();
  AudioManager* audio_ = nullptr;
  engine::AudioMixer* mixer_ = nullptr;
  match_harness::LogCapture log_;

  void SetUp() override {
    std::string error;
    mixer_ = engine::AudioSystem::Get().AddMixer(
        engine::AudioMixer::FromJson("Main", kMixer, "Main.json", &error));
    ASSERT_NE(mixer_, nullptr) << error;
    auto* go = engine::GameObject::Create("AudioManager");
    // Kept inactive while its entries are filled in, so the component first becomes active with
    // its routing complete. The mixer is added earlier still, since the entries name its groups.
    go->SetActive(false);
    audio_ = go->AddComponent<AudioManager>();
    // The Hit entry leaves the titan group unset; there is no entry for Skill.
    audio_->unitEffectsGroups = {
        {Kind::Hit, "Main/Master/Units/Default", "Main/Master/Units/Minions",
         "Main/Master/Units/Monsters", ""},
        {Kind::Attack, "Main/Master/Units/Default", "", "Main/Master/Units/Monsters",
         "Main/Master/Units/Titans"},
    };
    audio_->arenaEffectsGroups = {{AudioManager::ArenaEffectType::Music, "Main/Master/Music"}};
    go->SetActive(true);
  }

  // A null owner makes a root object. The clip has 1000 samples per second, so a clip of 0.5
  // becomes 500 samples and lasts half a second. The spatial blend starts at 1 so that a later 0
  // can only come from registration.
  engine::AudioSource* MakeSource(engine::GameObject* owner, const char* name, float clip = 1.0f) {
    auto* go = engine::GameObject::Create(name, owner ? owner->transform() : nullptr);
    auto* s = go->AddComponent<engine::AudioSource>();
    s->SetClip(engine::AudioClip::Create(name, static_cast<std::int64_t>(clip * 1000), 1, 1000));
    s->SetSpatialBlend(1.0f);
    return s;
  }
  template <class U>
  U* MakeUnit(const char* name) {
    return engine::GameObject::Create(name)->AddComponent<U>();
  }
  // Gives the group's own name without its path, or "none" for a source with no output group.
  std::string GroupOf(const engine::AudioSource* s) const {
    return s->outputAudioMixerGroup() ? s->outputAudioMixerGroup()->name() : "none";
  }
};

// The group follows from the effect kind first and the unit's class second. A titan's Hit finds
// the Hit entry, but its titan path is empty, so the source goes to Default; a titan's Attack has
// a path and goes to Titans.
TEST_F(AudioManagerTest, UnitSourcesTakeTheGroupOfTheirKindAndUnitClass) {
  struct Case {
    const char* what;
    game::BattleUnit* unit;
    Kind kind;
    const char* group;
  } cases[] = {
      {"a titan attack", MakeUnit<match_harness::TestTitan>("Titan"), Kind::Attack, "Titans"},
      {"a titan hit with the titan group unset", MakeUnit<match_harness::TestTitan>("Titan 2"),
       Kind::Hit, "Default"},
      {"a monster (gem guardians too)", MakeUnit<match_harness::TestMonster>("Monster"), Kind::Hit,
       "Monsters"},
      {"a unit of another class", MakeUnit<PlainUnit>("Plain"), Kind::Attack, "Default"},
  };
  for (const Case& c : cases) {
    engine::AudioSource* s = MakeSource(c.unit->gameObject(), "{audio_x}");
    // Started on purpose, so that the check below proves registration stops a playing source.
    s->Play();
    audio_->RegisterUnitAudio(c.unit, s, c.kind);
    EXPECT_EQ(GroupOf(s), c.group) << c.what;
    EXPECT_FALSE(s->isPlaying()) << c.what;
    EXPECT_FALSE(s->playOnAwake());
    EXPECT_EQ(s->spatialBlend(), 0.0f);
    EXPECT_EQ(s->rolloffMode(), engine::AudioRolloffMode::Custom);
    EXPECT_EQ(s->customRolloffCurve(), audio_->volumeRollOff);
    EXPECT_EQ(s->maxDistance(), 20.0f);
  }
  // No entry for the kind: an error, and the source keeps its own output.
  auto* monster = MakeUnit<match_harness::TestMonster>("Caster");
  engine::AudioSource* skill = MakeSource(monster->gameObject(), "{audio_skill}");
  skill->SetOutputAudioMixerGroup(mixer_->FindGroup("Music"));
  audio_->RegisterUnitAudio(monster, skill, Kind::Skill);
  EXPECT_EQ(GroupOf(skill), "Music");
  EXPECT_EQ(log_.Count("There is no BattleAudioEntry for \"Skill\" type"), 1);
  // Four sources from the table plus the skill one: a missing entry costs only the routing, and
  // the source is still kept under its unit.
  EXPECT_EQ(audio_->BattleAudios().size(), 5u);
  EXPECT_EQ(audio_->UnitCount(), 5u);
}

TEST_F(AudioManagerTest, ArenaSourcesAreRoutedButNotKept) {
  engine::AudioSource* music = MakeSource(nullptr, "{audio_music}");
  engine::AudioSource* win = MakeSource(nullptr, "{audio_win}");
  audio_->RegisterArenaAudio(music, AudioManager::ArenaEffectType::Music);
  audio_->RegisterArenaAudio(win, AudioManager::ArenaEffectType::Win);
  EXPECT_EQ(GroupOf(music), "Music");
  EXPECT_EQ(GroupOf(win), "none");
  // The missing Win entry leaves the source without a group, yet it is still made non-spatial.
  EXPECT_EQ(win->spatialBlend(), 0.0f);
  EXPECT_EQ(log_.Count("There is no ArenaAudioEntry for \"Win\" type"), 1);
  EXPECT_TRUE(audio_->BattleAudios().empty());
}

TEST_F(AudioManagerTest, ADisposedUnitTakesItsSourcesAlong) {
  auto* a = MakeUnit<match_harness::TestMonster>("A");
  auto* b = MakeUnit<match_harness::TestMonster>("B");
  audio_->RegisterUnitAudio(a, MakeSource(a->gameObject(), "{audio_hit}"), Kind::Hit);
  audio_->RegisterUnitAudio(a, MakeSource(a->gameObject(), "{audio_attack}"), Kind::Attack);
  audio_->RegisterUnitAudio(b, MakeSource(b->gameObject(), "{audio_hit}"), Kind::Hit);
  EXPECT_EQ(audio_->UnitAudios(a).size(), 2u);
  engine::Object::Destroy(a->gameObject());
  // The frame lets the destruction take effect before the counts are read.
  world_.Frame();
  EXPECT_EQ(audio_->UnitCount(), 1u);
  ASSERT_EQ(audio_->BattleAudios().size(), 1u);
  // The source left over must be B's, which is told by its parent, since both units have a source
  // named "{audio_hit}".
  EXPECT_EQ(audio_->BattleAudios()[0]->gameObject()->transform()->parent()->gameObject(),
            b->gameObject());
}

TEST_F(AudioManagerTest, AProjectileHitOutlivesItsProjectileByItsClipAndHalfASecond) {
  auto* projectile = engine::GameObject::Create("Projectile");
  projectile->transform()->SetPosition({3, 1, 4});
  engine::AudioSource* hit = MakeSource(projectile, "{audio_hit}", 0.5f);
  engine::Ref<engine::AudioSource> ref(hit);
  audio_->RegisterProjectileAudio(projectile, hit);
  EXPECT_EQ(audio_->BattleAudios().size(), 1u);
  // Must come before the projectile is destroyed: the explosion detaches the sound, which as a
  // child would otherwise go with its parent.
  audio_->OnProjectileExplode(projectile);
  engine::Object::Destroy(projectile);
  world_.Frame();
  ASSERT_TRUE(ref) << "the hit sound left its projectile";
  EXPECT_EQ(ref->transform()->parent(), nullptr);
  EXPECT_EQ(ref->transform()->position(), glm::vec3(3, 1, 4));
  EXPECT_TRUE(ref->isPlaying());
  EXPECT_EQ(audio_->ProjectileCount(), 0u);
  world_.Run(0.9);
  EXPECT_TRUE(ref) << "0.5 s of clip and 0.4 s of its 0.5 s tail";
  EXPECT_EQ(audio_->BattleAudios().size(), 1u);
  // About 1.1 s have now passed, beyond the 1.0 s of clip and tail together.
  world_.Run(0.2);
  EXPECT_FALSE(ref);
  EXPECT_TRUE(audio_->BattleAudios().empty());
}

TEST_F(AudioManagerTest, TheMatchSwitchesTheMixAndUnloadLeavesNothingHeld) {
  // This is a reference to a value shared beyond this test, hence the assignment on the last line.
  // With 0.5 s set here, each 0.6 s run below is long enough for the volume to arrive at its new
  // snapshot.
  game::UIManager::DEFAULT_ANIM_TIME() = 0.5f;
  float music = 0.0f;
  ASSERT_TRUE(world_.LoadAndPlay());
  world_.Run(0.6);
  mixer_->GetFloat("MusicVolume", music);
  EXPECT_FLOAT_EQ(music, -20.0f) << "the battle mix after the load";

  auto* unit = MakeUnit<match_harness::TestMonster>("Registered");
  audio_->RegisterUnitAudio(unit, MakeSource(unit->gameObject(), "{audio_hit}"), Kind::Hit);
  // The projectile key is just a game object, so the unit's own serves here; the source has no
  // parent and therefore can't disappear merely as its child.
  audio_->RegisterProjectileAudio(unit->gameObject(), MakeSource(nullptr, "{audio_hit}"));
  device_.manager->FinishGame();
  world_.Run(0.6);
  mixer_->GetFloat("MusicVolume", music);
  EXPECT_FLOAT_EQ(music, 0.0f) << "the menu mix once the player leaves";
  // Changing the mix and letting go of the sources are separate steps: 0.6 s after the finish the
  // menu mix is reached while the unit is still registered, and the registrations are gone only
  // after the longer run.
  EXPECT_EQ(audio_->UnitCount(), 1u);
  world_.Run(2.0);
  EXPECT_EQ(audio_->UnitCount(), 0u);
  EXPECT_EQ(audio_->ProjectileCount(), 0u);
  EXPECT_TRUE(audio_->BattleAudios().empty());
  game::UIManager::DEFAULT_ANIM_TIME() = 0.75f;
}

// An amplitude of 0.1 allows pitches from 0.9 to 1.1. The first two checks hold the draws inside
// that range; the last two ask that 200 draws reach below 0.95 and above 1.05, which a constant or
// one-sided pitch would fail.
TEST_F(AudioManagerTest, RandomPitchSpreadsByTheAmplitude) {
  audio_->randomPitchAmplitude = 0.1f;
  // Starting values lie outside the range on the opposite sides, so the first draw replaces both.
  float lo = 2.0f, hi = 0.0f;
  for (int i = 0; i < 200; ++i) {
    const float p = audio_->GetRandomPitch();
    lo = std::min(lo, p);
    hi = std::max(hi, p);
  }
  EXPECT_GE(lo, 0.9f);
  EXPECT_LE(hi, 1.1f);
  EXPECT_LT(lo, 0.95f);
  EXPECT_GT(hi, 1.05f);
}

}  // namespace
