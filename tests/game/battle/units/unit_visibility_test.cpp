/*
 * Checks how units are shown, hidden, faded and heard, as seen by the Blue side. The fixture
 * builds units by hand without loading a match, and its tests read the outcome from the object
 * layer, the "_FogFactor" of the unit's material and the volume of its audio sources. Layers and
 * volumes are expected to switch at once, while tints need time, so tests of fades advance the
 * world between the change and the check. The last test loads a real match instead and lets the
 * fog decide, frame by frame, who is visible.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/transform.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "game/battle/arena/arena_logic.h"
#include "game/battle/arena/fog_of_sight.h"
#include "game/battle/audio/audio_manager.h"
#include "game/battle/units/battle_unit.h"
#include "game/battle/units/monster.h"
#include "tests/common/match_harness.h"

namespace {

using game::Team;
using Kind = game::AudioManager::UnitEffectType;
using match_harness::MatchWorld;
using Side = game::SpawnLocator::SpawnSide;

// A unit that is neither titan nor monster (what minions are to the visibility rules).
class PlainUnit : public game::TypedUnit<game::UnitProfile> {};

// Layers are compared by name, so the tests do not depend on the numbers behind them.
int Layer(std::string_view name) {
  return engine::LayerMask::NameToLayer(name);
}

// Gives a unit model what content models carry: a body drawn with the model's shared material
// and the "{audio}" child with a source for some sound kinds.
void Dress(engine::GameObject* model, const std::shared_ptr<engine::Material>& shared) {
  // The body is created first and is therefore child 0, which StartStateByTeamAndKind relies on
  // when it checks that descendants change layer too.
  auto* body = engine::GameObject::Create("Body", model->transform());
  body->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(shared);
  auto* audio = engine::GameObject::Create("{audio}", model->transform());
  // Skill and SkillHit are left out on purpose of the list: the sound test uses them as kinds
  // without a source. Adding a kind here also changes the count of five registered sources.
  for (Kind kind : {Kind::Spawn, Kind::Attack, Kind::Hit, Kind::Move, Kind::Dead}) {
    auto* go = engine::GameObject::Create(game::AudioManager::SourceName(kind), audio->transform());
    go->AddComponent<engine::AudioSource>()->SetClip(
        engine::AudioClip::Create("tone", 1000, 1, 1000));
  }
}

// The members are initialised in the order they are written: d_ refers to a device inside world_,
// and the audio manager is created by hand once that device exists, since no match is loaded to
// bring one.
class UnitVisibilityTest : public ::testing::Test {
 protected:
  MatchWorld world_;
  match_harness::Device& d_ = world_.AddOffline();
  std::shared_ptr<engine::Material> shared_ = engine::Material::Create("Unit/Fog");
  game::AudioManager* audio_ =
      engine::GameObject::Create("AudioManager")->AddComponent<game::AudioManager>();

  // A unit made by hand (no match is loaded): the unit core's Init with a profile.
  template <class U>
  U* Make(Team team, const char* name, glm::vec3 at = {0, 0, 0}) {
    auto* go = engine::GameObject::Create(name);
    go->transform()->SetPosition(at);
    // The body and the sources have to be in place before Init: a Blue unit is expected to play
    // its spawn sound as soon as Make returns, without a frame being run.
    Dress(go, shared_);
    U* unit = go->AddComponent<U>();
    // Every kind of unit gets the same titan profile, so differences between them come from their
    // class and team, not from their stats.
    unit->Init(team, match_harness::TestTitanProfile(), nullptr, d_.client->AllocateViewId());
    return unit;
  }
  void Run(double seconds) { world_.Run(seconds); }
  // 0 is the unit's clear look and 1 is fully in the fog.
  static float Tint(game::BattleUnit* u) { return u->UnitMaterial()->GetFloat("_FogFactor"); }
};

TEST_F(UnitVisibilityTest, StartStateByTeamAndKind) {
  auto* blue = Make<PlainUnit>(Team::Blue, "Blue");
  auto* red = Make<PlainUnit>(Team::Red, "Red");
  auto* neutral = Make<PlainUnit>(Team::Neutral, "Neutral");
  auto* redTitan = Make<match_harness::TestTitan>(Team::Red, "Red Titan");

  EXPECT_TRUE(blue->IsVisible());
  EXPECT_EQ(blue->gameObject()->layer(), Layer("Default"));
  EXPECT_FLOAT_EQ(blue->AudioVolume(), 1.0f);
  EXPECT_TRUE(blue->GetAudio(Kind::Spawn)->isPlaying()) << "a Blue unit plays its spawn sound";

  // Neutral units are treated like Red ones: whatever is not Blue starts hidden.
  for (game::BattleUnit* hidden : std::vector<game::BattleUnit*>{red, neutral}) {
    EXPECT_FALSE(hidden->IsVisible());
    EXPECT_EQ(hidden->gameObject()->layer(), Layer("Invisible"));
    EXPECT_EQ(hidden->transform()->GetChild(0)->gameObject()->layer(), Layer("Invisible"))
        << "descendants too";
    EXPECT_FLOAT_EQ(hidden->GetAudio(Kind::Hit)->volume(), 0.0f);
    EXPECT_FALSE(hidden->GetAudio(Kind::Spawn)->isPlaying());
  }

  // The titan stays drawn and fades into the fog within its first second.
  EXPECT_FALSE(redTitan->IsVisible());
  EXPECT_EQ(redTitan->gameObject()->layer(), Layer("Default"));
  EXPECT_FLOAT_EQ(redTitan->UnitMaterial()->GetFloat("_FogDarkness"), 0.6f);
  EXPECT_FLOAT_EQ(redTitan->UnitMaterial()->GetFloat("_FogDesaturation"), 0.4f);
  // OutExpo follows 1 - 2^(-10t), which is about 0.97 at half of the one-second fade, hence the
  // bounds of 0.9 and 1.
  Run(0.5);
  EXPECT_GT(Tint(redTitan), 0.9f) << "OutExpo: most of the way at half time";
  EXPECT_LT(Tint(redTitan), 1.0f);
  // Together with the first half this makes 1.05 s, a little past the end of the fade, so that the
  // exact end value can be compared.
  Run(0.55);
  EXPECT_FLOAT_EQ(Tint(redTitan), 1.0f);
  EXPECT_FLOAT_EQ(redTitan->FogTint(), 1.0f);
  // Every unit tints its own copy: the model's shared material is never written.
  EXPECT_FALSE(shared_->HasProperty("_FogFactor"));
  EXPECT_NE(redTitan->UnitMaterial(), blue->UnitMaterial());
}

TEST_F(UnitVisibilityTest, VisibilityChangesRaiseOnceAndSwitchTheSoundAtOnce) {
  auto* red = Make<PlainUnit>(Team::Red, "Red");
  std::vector<bool> raised;
  red->OnVisibilityChanged.Add([&](game::BattleUnit*, bool v) { raised.push_back(v); });
  // Started while the unit is still hidden, to show below that visibility changes the volume and
  // leaves playback running.
  red->GetAudio(Kind::Move)->Play();
  red->SetVisible(true);
  // The repeated call must raise nothing, so the list still holds a single true.
  red->SetVisible(true);
  EXPECT_EQ(raised, std::vector<bool>{true});
  EXPECT_EQ(red->gameObject()->layer(), Layer("Default"));
  // No frame has been run since SetVisible, so the volumes must have changed within the call
  // itself.
  for (Kind kind : {Kind::Spawn, Kind::Attack, Kind::Hit, Kind::Move, Kind::Dead})
    EXPECT_FLOAT_EQ(red->GetAudio(kind)->volume(), 1.0f);
  red->SetVisible(false);
  EXPECT_EQ(raised, (std::vector<bool>{true, false}));
  EXPECT_FLOAT_EQ(red->AudioVolume(), 0.0f);
  EXPECT_TRUE(red->GetAudio(Kind::Move)->isPlaying()) << "a hidden unit plays on, unheard";
  EXPECT_EQ(audio_->UnitAudios(red).size(), 5u) << "every source found is registered";
}

TEST_F(UnitVisibilityTest, DefeatedUnitsFadeByTheirKind) {
  auto* minion = Make<PlainUnit>(Team::Red, "Minion");
  auto* titan = Make<match_harness::TestTitan>(Team::Red, "Titan");
  // Lets the titan's one-second starting fade finish, so it cannot be mistaken for a change caused
  // by the defeat.
  Run(1.1);
  for (game::BattleUnit* u : std::vector<game::BattleUnit*>{minion, titan})
    u->DoReceiveDamage(-1, 1e6f, false);
  // The defeat is checked after a short run rather than straight after the damage call.
  Run(0.1);
  ASSERT_FALSE(minion->IsAlive());
  ASSERT_FALSE(titan->IsAlive());
  EXPECT_TRUE(minion->GetAudio(Kind::Dead)->isPlaying());

  // Defeated while hidden, the minion is shown once seen (no longer on the hidden layer) ...
  minion->SetVisible(true);
  EXPECT_EQ(minion->gameObject()->layer(), Layer("Default"));
  EXPECT_FLOAT_EQ(Tint(minion), 0.0f);
  // ... and from then on hidden and shown by its tint.
  minion->SetVisible(false);
  // The minion stays on the drawn layer while its tint runs to 1; on the hidden layer the fade
  // could not be seen.
  Run(1.05);
  EXPECT_FLOAT_EQ(Tint(minion), 1.0f);
  EXPECT_EQ(minion->gameObject()->layer(), Layer("Default"));
  minion->SetVisible(true);
  // InExpo follows 2^(10(t-1)), about 0.03 at half time, so the tint has only dropped from 1 to
  // about 0.97 here.
  Run(0.5);
  EXPECT_GT(Tint(minion), 0.5f) << "InExpo: slow at first";
  Run(0.55);
  EXPECT_FLOAT_EQ(Tint(minion), 0.0f);

  // Remembered before the change and compared after more than a full fade, so a slow change would
  // be caught as well as a sudden one.
  const float titanTint = Tint(titan);
  titan->SetVisible(true);
  Run(1.05);
  EXPECT_FLOAT_EQ(Tint(titan), titanTint) << "a defeated titan keeps its look";
}

TEST_F(UnitVisibilityTest, SoundsPlayFromTheirSourcesAndMissingKindsAreSilent) {
  audio_->randomPitchAmplitude = 0.1f;
  auto* blue = Make<PlainUnit>(Team::Blue, "Blue");
  // The pitch is random, so a single play would prove little; each of the 50 must stay within 1
  // plus or minus the amplitude of 0.1.
  for (int i = 0; i < 50; ++i) {
    blue->PlayAudio(Kind::Attack, false, true);
    const float pitch = blue->GetAudio(Kind::Attack)->pitch();
    ASSERT_GE(pitch, 0.9f);
    ASSERT_LE(pitch, 1.1f);
  }
  // With looping on and random pitch off, the source must play at exactly 1.
  blue->PlayAudio(Kind::Move, true, false);
  EXPECT_TRUE(blue->GetAudio(Kind::Move)->loop());
  EXPECT_FLOAT_EQ(blue->GetAudio(Kind::Move)->pitch(), 1.0f);
  blue->StopAudio(Kind::Move);
  EXPECT_FALSE(blue->GetAudio(Kind::Move)->isPlaying());
  EXPECT_EQ(blue->GetAudio(Kind::Skill), nullptr);
  blue->PlayAudio(Kind::Skill, false, false);  // no source: nothing happens
  blue->StopAudio(Kind::SkillHit);
}

// The match's visibility pass: the fog drawn from the Blue units decides who else is shown.
TEST(UnitVisibilityPass, TheFogOfTheBlueUnitsShowsAndHidesTheOthers) {
  MatchWorld world;
  auto& d = world.AddOffline();
  ASSERT_TRUE(world.LoadAndPlay());
  auto spawn = [&](Team team, const char* code, glm::vec3 at) {
    game::MonsterController* c = d.manager->GetMonsterController(team, code);
    c->Spawn(d.Arena()->GetSpawnLocator(Side::Center, team), d.client->AllocateViewId(), 0.0f);
    // The monster is fetched only after a frame has followed Spawn. Its position is written after
    // that as well, replacing the place given by the spawn locator.
    world.Frame();
    c->GetMonster()->transform()->SetPosition(at);
    return c->GetMonster();
  };
  // The fog's square is centred between the titans.
  const glm::vec3 base(0, 0, 0);
  game::Monster* scout = spawn(Team::Blue, "01-000", base);
  game::Monster* near = spawn(Team::Red, "01-000", base + glm::vec3(3, 0, 0));
  // Another code than the near monster's, because controllers are looked up by team and code and
  // both monsters are Red.
  game::Monster* far = spawn(Team::Red, "01-001", base + glm::vec3(0, 0, 400));
  world.Frame();
  EXPECT_TRUE(scout->IsVisible());
  EXPECT_TRUE(near->IsVisible());
  EXPECT_TRUE(d.manager->SightFog()->QueryVisibility(*near));
  EXPECT_FALSE(far->IsVisible()) << "beyond the fog's square";
  // The same monster is now moved as far away as the other one, so only its distance can account
  // for the change.
  near->transform()->SetPosition(base + glm::vec3(0, 0, 400));
  world.Frame();
  EXPECT_FALSE(near->IsVisible());
  const int uploads = d.manager->SightFog()->texture()->uploadCount();
  // Half a second at 60 frames a second is 30 frames, and the fog texture is uploaded once in
  // each.
  world.Run(0.5);
  EXPECT_EQ(d.manager->SightFog()->texture()->uploadCount(), uploads + 30) << "one a frame";
}

}  // namespace
