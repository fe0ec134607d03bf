/*
 * Runs audio sources, mixers, clip lists and clip-file headers against a real Engine and checks
 * playback positions, computed gains, load states and error texts rather than audible output. The
 * AudioTest fixture builds an engine on folders of its own, MakeSource and LoadMixer supply a
 * source and a mixer with known numbers, and Run moves engine time on in steps of 0.125 s.
 * ErrorCounter listens to the debug log while it is in scope, which lets tests count warnings.
 * Tests that look things up by name first write the JSON or WAV files under a resource root, then
 * query.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/assets/resources.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_components.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/debug.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/runtime/engine.h"
#include "engine/serial/object_tree.h"

using engine::AudioClip;
using engine::AudioMixer;
using engine::AudioSource;

namespace {

// Numbers here are relied on throughout the tests. The tree holds five groups; Cutoff belongs to
// no group and is missing from UI, so it starts at its default of 5000; Quiet lists no values at
// all, which makes it a return to the defaults.
constexpr const char* kMixer = R"({
  "groups": [{"name": "Master", "children": [
      {"name": "Music"},
      {"name": "Effects", "children": [{"name": "Units"}, {"name": "Arena"}]}]}],
  "exposed": [{"name": "MusicVolume", "default": 0, "group": "Master/Music"},
              {"name": "EffectsVolume", "default": -80, "group": "Master/Effects"},
              {"name": "Cutoff", "default": 5000}],
  "snapshots": [{"name": "UI", "values": {"MusicVolume": 0, "EffectsVolume": -80}},
                {"name": "Battle", "values": {"MusicVolume": -10, "EffectsVolume": 0, "Cutoff": 1000}},
                {"name": "Quiet"}],
  "startSnapshot": "UI"})";

// Counts log messages of any type but Log for as long as it lives. Declare it just before the
// calls of interest, because earlier messages are not seen.
class ErrorCounter {
 public:
  ErrorCounter() {
    token_ = engine::Debug::OnMessage().Add(
        [this](const std::string& m, engine::LogType t, const engine::Object*) {
          if (t != engine::LogType::Log) {
            ++count;
            last = m;
          }
        });
  }
  // The callback holds a raw pointer to this object, so it has to be removed before the object
  // goes. Copying is disabled for the same reason: a copy would share the token and remove the
  // original's callback when destroyed.
  ~ErrorCounter() { engine::Debug::OnMessage().Remove(token_); }
  ErrorCounter(const ErrorCounter&) = delete;
  ErrorCounter& operator=(const ErrorCounter&) = delete;
  int count = 0;
  std::string last;

 private:
  engine::EventToken token_ = 0;
};

class AudioTest : public ::testing::Test {
 protected:
  // Folders of their own per test, so tests running side by side never share files.
  static engine::EngineDef Def() {
    // GoogleTest sets the current test before it constructs the fixture, so the name is already
    // available while engine_ is being initialised.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string base = ::testing::TempDir() + "/audio_" + info->name();
    // Clears what an earlier run left behind, so that old clip lists or mixers can't satisfy a
    // lookup.
    std::filesystem::remove_all(base);
    engine::EngineDef d;
    d.persistentDataPath = base + "/data";
    d.assetsPath = base + "/assets";
    return d;
  }
  // Def() runs as part of this initialiser, so the folder is emptied before the engine is
  // constructed.
  engine::Engine engine_{Def()};

  AudioSource* MakeSource(float clipSeconds, bool loop = false) {
    auto* go = engine::GameObject::Create("Sound");
    auto* s = go->AddComponent<AudioSource>();
    // At 1000 Hz a sample is one millisecond: 2.0 s becomes 2000 samples. Fractions of a
    // millisecond are cut off by the cast.
    s->SetClip(AudioClip::Create("clip", static_cast<std::int64_t>(clipSeconds * 1000), 1, 1000));
    s->SetLoop(loop);
    return s;
  }
  void Run(double seconds) {
    // Rounds to the nearest whole number of steps, so 0.625 s is five steps. A step of 1/8 s is
    // exact in binary, which keeps the summed times free of drift; pass multiples of it.
    for (int i = 0; i < static_cast<int>(seconds / 0.125 + 0.5); ++i) engine_.Step(0.125f);
  }
  AudioMixer* LoadMixer() {
    std::string error;
    auto m = AudioMixer::FromJson("Main", kMixer, "Main.json", &error);
    // ASSERT_NE can't be used here, because it returns without a value and this method returns a
    // pointer.
    EXPECT_NE(m, nullptr) << error;
    return engine::AudioSystem::Get().AddMixer(std::move(m));
  }
};

// A RIFF/WAVE file of 16-bit PCM with `dataBytes` of silence.
std::vector<std::uint8_t> MakeWav(std::uint16_t channels, std::uint32_t frequency,
                                  std::uint32_t dataBytes) {
  // Builds the plain 44-byte header followed by the data, with multi-byte numbers stored low byte
  // first as RIFF requires.
  std::vector<std::uint8_t> wav;
  auto put = [&](const char* four) {
    for (int i = 0; i < 4; ++i) wav.push_back(static_cast<std::uint8_t>(four[i]));
  };
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) wav.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](std::uint16_t v) {
    wav.push_back(static_cast<std::uint8_t>(v));
    wav.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  put("RIFF");
  // The RIFF size leaves out its own eight leading bytes: 4 for WAVE, 24 for the format chunk and
  // 8 for the data chunk's header make 36, plus the data.
  u32(36 + dataBytes);
  put("WAVE");
  put("fmt ");
  u32(16);
  u16(1);
  u16(channels);
  u32(frequency);
  // Bytes per second, at two bytes per sample: 8000 Hz stereo gives 32000.
  u32(frequency * channels * 2);
  u16(static_cast<std::uint16_t>(channels * 2));
  u16(16);
  put("data");
  u32(dataBytes);
  // New elements are zero, which is silence in signed 16-bit PCM.
  wav.resize(wav.size() + dataBytes);
  return wav;
}

TEST_F(AudioTest, SourceTimeAdvancesWithPitchAndEndsAfterTheClip) {
  AudioSource* s = MakeSource(2.0f);
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  Run(0.5);
  EXPECT_NEAR(s->time(), 0.5f, 1e-4f);
  s->SetPitch(2.0f);
  Run(0.5);
  // Half a second at normal pitch plus half a second at pitch 2 makes 0.5 + 1.0.
  EXPECT_NEAR(s->time(), 1.5f, 1e-4f);
  // Sound ignores the time scale.
  engine::Time::SetTimeScale(0.0f);
  Run(0.125);
  EXPECT_NEAR(s->time(), 1.75f, 1e-4f);
  // Another 0.25 s at pitch 2 would reach 2.25 s, past the 2 s clip. Playback ends and the
  // position goes back to zero instead of staying at the end.
  Run(0.25);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->time(), 0.0f);
}

TEST_F(AudioTest, LoopingSourceWrapsAndDelayedPlayWaits) {
  AudioSource* looped = MakeSource(1.0f, true);
  looped->Play();
  Run(2.5);
  EXPECT_TRUE(looped->isPlaying());
  // 2.5 s on a clip of 1 s wraps twice and leaves 0.5 s.
  EXPECT_NEAR(looped->time(), 0.5f, 1e-4f);

  AudioSource* delayed = MakeSource(1.0f);
  delayed->PlayDelayed(0.75f);
  Run(0.5);
  // A source counts as playing while it still waits out its delay, although its position stays at
  // zero.
  EXPECT_TRUE(delayed->isPlaying());
  EXPECT_EQ(delayed->time(), 0.0f);
  Run(0.5);
  // One second has passed, of which 0.75 s was delay.
  EXPECT_NEAR(delayed->time(), 0.25f, 1e-4f);
  Run(1.0);
  EXPECT_FALSE(delayed->isPlaying());
}

TEST_F(AudioTest, PauseOneShotsAndStop) {
  AudioSource* s = MakeSource(2.0f);
  s->Play();
  Run(0.5);
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  Run(1.0);
  EXPECT_NEAR(s->time(), 0.5f, 1e-4f);
  s->UnPause();
  EXPECT_TRUE(s->isPlaying());
  s->Stop();

  // A one-shot plays beside the main clip and ends after its own length.
  s->PlayOneShot(AudioClip::Create("hit", 500, 1, 1000));
  // The main clip was stopped above, so the one-shot alone keeps isPlaying true.
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(s->oneShotCount(), 1);
  // Five steps, the first whole number of steps past the 0.5 s clip with a margin.
  Run(0.625);
  EXPECT_FALSE(s->isPlaying());
  s->PlayOneShot(AudioClip::Create("hit", 500, 1, 1000));
  // Stop drops running one-shots as well as the main clip.
  s->Stop();
  EXPECT_EQ(s->oneShotCount(), 0);

  // While the listener is paused nothing advances.
  s->Play();
  // The pause is global to listeners, not a state of this source, so it must be lifted again
  // before the position can move.
  engine::AudioListener::SetPause(true);
  Run(1.0);
  EXPECT_EQ(s->time(), 0.0f);
  engine::AudioListener::SetPause(false);
  Run(0.25);
  EXPECT_NEAR(s->time(), 0.25f, 1e-4f);
}

TEST_F(AudioTest, DisabledSourcesRefuseToPlayAndDeactivationStops) {
  AudioSource* s = MakeSource(2.0f);
  ErrorCounter warnings;
  s->SetEnabled(false);
  // Playing while disabled is refused with a warning and isn't remembered; the start further down
  // comes from the enabling itself.
  s->Play();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(warnings.count, 1);
  s->SetEnabled(true);  // playOnAwake is on by default
  EXPECT_TRUE(s->isPlaying());
  s->gameObject()->SetActive(false);
  EXPECT_FALSE(s->isPlaying());
  // With the flag off, reactivating the object must not restart the sound that deactivation
  // stopped.
  s->SetPlayOnAwake(false);
  s->gameObject()->SetActive(true);
  EXPECT_FALSE(s->isPlaying());
  s->SetClip(nullptr);
  s->Play();
  EXPECT_FALSE(s->isPlaying());
  // The counter is cumulative: one warning for the disabled source and one for the missing clip.
  // Switching the object off and on added none.
  EXPECT_EQ(warnings.count, 2);
}

TEST_F(AudioTest, SnapshotTransitionBlendsExposedParametersOnEngineTime) {
  AudioMixer* mixer = LoadMixer();
  // Starts at a value other than the expected 0, so a GetFloat that succeeded without writing
  // would be noticed.
  float v = 1;
  ASSERT_TRUE(mixer->GetFloat("MusicVolume", v));
  EXPECT_EQ(v, 0.0f);
  // The blend is linear in the stored values, decibels included. Halfway through the 2 s,
  // MusicVolume has gone from 0 to -5, EffectsVolume from -80 to -40 and Cutoff from 5000 to 3000.
  mixer->FindSnapshot("Battle")->TransitionTo(2.0f);
  EXPECT_TRUE(mixer->inTransition());
  Run(1.0);
  mixer->GetFloat("MusicVolume", v);
  EXPECT_NEAR(v, -5.0f, 1e-3f);
  mixer->GetFloat("EffectsVolume", v);
  EXPECT_NEAR(v, -40.0f, 1e-3f);
  mixer->GetFloat("Cutoff", v);
  EXPECT_NEAR(v, 3000.0f, 1e-2f);
  // 2.5 s in total overshoots the 2 s transition, so the values must rest on the target and not
  // run beyond it.
  Run(1.5);
  mixer->GetFloat("MusicVolume", v);
  EXPECT_FLOAT_EQ(v, -10.0f);
  EXPECT_FALSE(mixer->inTransition());

  // A snapshot that lists nothing returns parameters to their defaults; 0 s is immediate.
  mixer->FindSnapshot("Quiet")->TransitionTo(0.0f);
  // Read without a step in between, since a transition of zero length applies at once.
  mixer->GetFloat("EffectsVolume", v);
  EXPECT_EQ(v, -80.0f);

  // Normal mixers follow scaled time: a zero time scale holds a transition.
  mixer->FindSnapshot("Battle")->TransitionTo(1.0f);
  // Quiet has put MusicVolume back to 0, so a value still at 0 after the steps shows that the
  // transition stood still.
  engine::Time::SetTimeScale(0.0f);
  Run(0.5);
  mixer->GetFloat("MusicVolume", v);
  EXPECT_EQ(v, 0.0f);
  mixer->SetUpdateMode(engine::AudioMixerUpdateMode::UnscaledTime);
  // The half second spent at time scale zero doesn't count afterwards: 0.5 s of a 1 s transition
  // is half of the way to -10.
  Run(0.5);
  mixer->GetFloat("MusicVolume", v);
  EXPECT_NEAR(v, -5.0f, 1e-3f);
}

TEST_F(AudioTest, SetFloatOverridesSnapshotsUntilCleared) {
  AudioMixer* mixer = LoadMixer();
  EXPECT_TRUE(mixer->SetFloat("MusicVolume", -3.0f));
  mixer->FindSnapshot("Battle")->TransitionTo(1.0f);
  Run(1.0);
  float v = 0;
  mixer->GetFloat("MusicVolume", v);
  // The override hides the snapshot's value but doesn't stop the transition beneath it, which is
  // why clearing it below shows -10 and not the starting 0.
  EXPECT_EQ(v, -3.0f);
  EXPECT_TRUE(mixer->ClearFloat("MusicVolume"));
  mixer->GetFloat("MusicVolume", v);
  EXPECT_EQ(v, -10.0f);
  ErrorCounter warnings;
  EXPECT_FALSE(mixer->SetFloat("Nope", 1.0f));
  EXPECT_FALSE(mixer->GetFloat("Nope", v));
  // Both calls with the unknown name fail, yet the pair logs a single warning.
  EXPECT_EQ(warnings.count, 1);
}

TEST_F(AudioTest, GroupsByPathNameAndSubPath) {
  AudioMixer* mixer = LoadMixer();
  // A group can be found by its bare name as well as by its full path.
  engine::AudioMixerGroup* units = mixer->FindGroup("Units");
  ASSERT_NE(units, nullptr);
  EXPECT_EQ(units->path(), "Master/Effects/Units");
  EXPECT_EQ(units->parent(), mixer->FindGroup("Master/Effects"));
  // Matching works on paths, so a group brings its descendants along: Master gives the whole tree
  // of five, Effects gives itself, Units and Arena.
  EXPECT_EQ(mixer->FindMatchingGroups("Master").size(), 5u);
  EXPECT_EQ(mixer->FindMatchingGroups("Effects").size(), 3u);
  // The lookup across mixers takes the mixer's name as the first path segment.
  EXPECT_EQ(engine::AudioMixers::FindGroup("Main/Master/Effects/Arena"), mixer->FindGroup("Arena"));

  // A source's loudness runs through its group chain: Effects at -80 dB is silent, at 0 full.
  AudioSource* s = MakeSource(5.0f);
  s->SetOutputAudioMixerGroup(units);
  s->SetVolume(0.5f);
  s->Play();
  // The source plays into Units, but the volume sits on its parent Effects, which the start
  // snapshot holds at -80 dB. That is a gain of 0.0001, times the volume of 0.5 gives 0.00005.
  EXPECT_LT(s->EffectiveVolume({0, 0, 0}), 1e-4f);
  mixer->SetFloat("EffectsVolume", -20.0f);
  // -20 dB is a gain of 0.1, times the volume of 0.5.
  EXPECT_NEAR(s->EffectiveVolume({0, 0, 0}), 0.05f, 1e-4f);
  // Positional sound falls off with distance by its spatial blend.
  mixer->SetFloat("EffectsVolume", 0.0f);
  s->SetRolloffMode(engine::AudioRolloffMode::Linear);
  s->SetMinDistance(1.0f);
  s->SetMaxDistance(11.0f);
  s->SetSpatialBlend(1.0f);
  // The source is at the origin. Linear rolloff from 1 to 11 gives 1 - 5/10 = 0.5 at distance 6,
  // times the volume of 0.5.
  EXPECT_NEAR(s->EffectiveVolume({6, 0, 0}), 0.25f, 1e-4f);
  s->SetSpatialBlend(0.5f);
  // Half blend averages the flat gain of 1 with the distance gain of 0.5: 0.75, times the volume
  // of 0.5.
  EXPECT_NEAR(s->EffectiveVolume({6, 0, 0}), 0.375f, 1e-4f);
  s->SetMute(true);
  EXPECT_EQ(s->EffectiveVolume({0, 0, 0}), 0.0f);
}

TEST_F(AudioTest, BrokenMixerDocumentsNameTheField) {
  struct Case {
    const char* text;
    const char* field;
  };
  // The expected texts are paths into the document, with array indexes, so an author can find the
  // faulty value. They cover empty names, references to undeclared groups, parameters and
  // snapshots, and lists that must not be empty.
  const Case cases[] = {
      {"[", "not a JSON document"},
      {R"({"groups": [], "snapshots": [{"name": "A"}]})", "groups"},
      {R"({"groups": [{"name": "M", "children": [{"name": ""}]}], "snapshots": [{"name": "A"}]})",
       "groups[0].children[0].name"},
      {R"({"groups": [{"name": "M"}], "exposed": [{"name": "V", "group": "Nope"}], "snapshots": [{"name": "A"}]})",
       "exposed[0].group"},
      {R"({"groups": [{"name": "M"}], "snapshots": [{"name": "A", "values": {"V": 1}}]})",
       "snapshots[0].values.V"},
      {R"({"groups": [{"name": "M"}], "snapshots": []})", "snapshots"},
      {R"({"groups": [{"name": "M"}], "snapshots": [{"name": "A"}], "startSnapshot": "B"})",
       "startSnapshot"},
  };
  for (const Case& c : cases) {
    std::string error;
    // The third argument only labels the errors here: no file of that name is written, and the
    // text comes from the case.
    EXPECT_EQ(AudioMixer::FromJson("M", c.text, "audio/mixers/M.json", &error), nullptr) << c.text;
    EXPECT_NE(error.find("audio/mixers/M.json: "), std::string::npos) << error;
    EXPECT_NE(error.find(c.field), std::string::npos) << error;
  }
}

TEST_F(AudioTest, ClipsAndMixersLoadByNameFromAssets) {
  const auto audio = std::filesystem::path(engine_.def().assetsPath) / "audio";
  std::filesystem::create_directories(audio / "mixers");
  // A clip's length may be given in seconds or as samples with a frequency: 22050 samples at 22050
  // Hz last one second.
  std::ofstream(audio / "clips.json") << R"([{"name": "music", "length": 90.5, "channels": 2},
                                            {"name": "hit", "samples": 22050, "frequency": 22050}])";
  std::ofstream(audio / "mixers" / "Main.json") << kMixer;
  auto music = engine::AudioClips::Find("music");
  ASSERT_NE(music, nullptr);
  EXPECT_FLOAT_EQ(music->length(), 90.5f);
  EXPECT_EQ(music->channels(), 2);
  EXPECT_FLOAT_EQ(engine::AudioClips::Find("hit")->length(), 1.0f);
  ASSERT_NE(engine::AudioMixers::Load("Main"), nullptr);
  // Once loaded, the mixer already aims at the document's startSnapshot.
  EXPECT_EQ(engine::AudioMixers::Load("Main")->targetSnapshot()->name(), "UI");

  ErrorCounter errors;
  EXPECT_EQ(engine::AudioClips::Find("nope"), nullptr);
  EXPECT_EQ(engine::AudioClips::Find("nope"), nullptr);
  EXPECT_EQ(engine::AudioMixers::Load("../Main"), nullptr);
  EXPECT_EQ(engine::AudioMixers::Load("Other"), nullptr);
  // Four lookups fail but three messages are expected: the name asked for twice is reported once.
  // The mixer name with a parent step is refused although Main.json itself exists.
  EXPECT_EQ(errors.count, 3);

  // A bundle root added later brings its own clip list.
  const auto bundle = std::filesystem::path(engine_.def().persistentDataPath) / "bundle";
  std::filesystem::create_directories(bundle / "audio");
  std::ofstream(bundle / "audio" / "clips.json") << R"([{"name": "roar", "length": 2}])";
  // The clip list of the first root has already been used by now, so lookups have to pick up the
  // new root without losing the clips known before.
  engine::Resources::Database().AddRoot(bundle.string());
  ASSERT_NE(engine::AudioClips::Find("roar"), nullptr);
  EXPECT_NE(engine::AudioClips::Find("music"), nullptr);

  // A list may name clip files beside it: their headers give the lengths. Names that would
  // leave the list's folder are refused.
  const auto second = std::filesystem::path(engine_.def().persistentDataPath) / "bundle2";
  std::filesystem::create_directories(second / "audio");
  {
    // 8000 bytes of 16-bit mono are 4000 samples, half a second at 8000 Hz.
    const std::vector<std::uint8_t> wav = MakeWav(1, 8000, 8000);
    // The temporary stream is closed at the end of the statement, so the data is on disk before
    // the root is added.
    std::ofstream(second / "audio" / "thud.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
  }
  std::ofstream(second / "audio" / "clips.json") << R"([{"name": "thud", "file": "thud.wav"}])";
  engine::Resources::Database().AddRoot(second.string());
  ASSERT_NE(engine::AudioClips::Find("thud"), nullptr);
  EXPECT_FLOAT_EQ(engine::AudioClips::Find("thud")->length(), 0.5f);
  // Stands in for reading the disk and always reports a missing file, so a parse error shows
  // whether the name check or the reader refused the entry.
  const engine::ClipFileReader none = [](const std::string&, std::string* why) {
    *why = "missing";
    return std::optional<std::string>();
  };
  // Covers a parent step, a subfolder, the parent folder itself and an empty name. The error must
  // be about the name and not the reader's own.
  for (const char* file : {"../clips.json", "sub/a.wav", "..", ""}) {
    std::string why;
    const std::string doc = std::string(R"([{"name": "a", "file": ")") + file + "\"}]";
    EXPECT_FALSE(engine::ParseClipList(doc, "clips.json", &why, none)) << file;
    EXPECT_NE(why.find("no plain file name"), std::string::npos) << why;
  }
  std::string why;
  // A plain name passes the check, so this time the reader's reason has to appear in the error.
  EXPECT_FALSE(
      engine::ParseClipList(R"([{"name": "a", "file": "a.wav"}])", "clips.json", &why, none));
  EXPECT_NE(why.find("cannot be read: missing"), std::string::npos) << why;

  std::string error;
  EXPECT_FALSE(engine::ParseClipList(R"([{"name": "a", "length": -1}])", "clips.json", &error));
  EXPECT_NE(error.find("[0].length"), std::string::npos) << error;
  // With neither a length nor a file there is nothing to take a duration from, so the entry is
  // refused instead of becoming a clip of zero length.
  EXPECT_FALSE(engine::ParseClipList(R"([{"name": "a"}])", "clips.json", &error));
  EXPECT_NE(error.find("needs a length"), std::string::npos) << error;
}

TEST_F(AudioTest, WavHeaderGivesTheClipLength) {
  // 16-bit stereo at 8000 Hz with 16000 bytes of data: 4000 frames, half a second.
  std::vector<std::uint8_t> wav = MakeWav(2, 8000, 16000);
  auto clip = AudioClip::FromWav("voice", wav);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->frequency(), 8000);
  EXPECT_FLOAT_EQ(clip->length(), 0.5f);
  // A truncated download counts only the data that arrived.
  wav.resize(wav.size() - 8000);
  EXPECT_FLOAT_EQ(AudioClip::FromWav("voice", wav)->length(), 0.25f);
  std::string error;
  // Right magic but nothing after it: input shorter than a header must give null and an error.
  EXPECT_EQ(AudioClip::FromWav("bad", std::vector<std::uint8_t>{'R', 'I', 'F', 'F'}, &error),
            nullptr);
  EXPECT_NE(error.find("RIFF/WAVE"), std::string::npos);
}

TEST_F(AudioTest, TemplateSourcesResolveClipAndOutputGroupByName) {
  engine::RegisterAudioComponents();
  const auto audio = std::filesystem::path(engine_.def().assetsPath) / "audio";
  std::filesystem::create_directories(audio / "mixers");
  std::ofstream(audio / "clips.json") << R"([{"name": "spawn", "length": 1.25}])";
  std::ofstream(audio / "mixers" / "Main.json") << kMixer;
  // The output names mixer, then group path, and both are resolved while loading. The spatialBlend
  // of 3 is out of range on purpose, for the clamping check below.
  const auto doc = nlohmann::json::parse(R"({"name": "{audio_spawn}", "components": [
      {"type": "AudioSource", "clip": "spawn", "output": "Main/Master/Effects/Units", "loop": true,
       "spatialBlend": 3, "rolloffMode": 1, "maxDistance": 40, "volume": 0.5}]})");
  auto load = engine::LoadObjectTree(engine::World::Require(), doc, "unit.json");
  // The error list is tested for emptiness first, because front() on an empty one is undefined.
  ASSERT_TRUE(load) << (load.errors.empty() ? "" : load.errors.front());
  engine::GameObject* go = engine::World::Require().Instantiate(load.root);
  auto* s = go->GetComponent<AudioSource>();
  ASSERT_NE(s->clip(), nullptr);
  EXPECT_FLOAT_EQ(s->clip()->length(), 1.25f);
  ASSERT_NE(s->outputAudioMixerGroup(), nullptr);
  EXPECT_EQ(s->outputAudioMixerGroup()->path(), "Master/Effects/Units");
  EXPECT_EQ(s->spatialBlend(), 1.0f);  // clamped
  EXPECT_EQ(s->rolloffMode(), engine::AudioRolloffMode::Linear);
  EXPECT_TRUE(s->isPlaying());  // playOnAwake
  Run(2.0);
  EXPECT_TRUE(s->isPlaying());
  // Two seconds into a looping clip of 1.25 s leaves 0.75 s, counted from the instantiation that
  // started it.
  EXPECT_NEAR(s->time(), 0.75f, 1e-3f);
  const auto saved = engine::SaveObjectTree(go);
  // The saved list has the source at index 1, although the template listed it alone. The output is
  // written back as the name it was loaded from, mixer included.
  EXPECT_EQ(saved["components"][1]["output"], "Main/Master/Effects/Units");
}

TEST_F(AudioTest, DownloadedMp3AndOggClipsFillInPlace) {
  // Ten MPEG-1 layer III frames, 128 kbit/s, 44.1 kHz, joint stereo: 417 bytes and 1152 samples
  // each, after an ID3v2 tag of 5 bytes.
  std::vector<std::uint8_t> mp3{'I', 'D', '3', 4, 0, 0, 0, 0, 0, 5, 1, 2, 3, 4, 5};
  for (int i = 0; i < 10; ++i) {
    const std::uint8_t header[] = {0xff, 0xfb, 0x90, 0x40};
    mp3.insert(mp3.end(), header, header + 4);
    // The four header bytes and 413 zero bytes make up the 417 bytes of a frame. A different
    // length would put the next header where a frame walker doesn't look for it.
    mp3.resize(mp3.size() + 413);
  }
  // The clip exists before its data does, so a holder can keep it while loading; LoadAudioData
  // then fills this same object.
  auto clip = AudioClip::CreateLoading("theme.mp3");
  EXPECT_EQ(clip->loadState(), engine::AudioDataLoadState::Loading);
  ASSERT_TRUE(clip->LoadAudioData(mp3));
  EXPECT_EQ(clip->loadState(), engine::AudioDataLoadState::Loaded);
  // Ten frames of 1152 samples, counted per channel; the tag in front adds nothing.
  EXPECT_EQ(clip->samples(), 11520);
  EXPECT_EQ(clip->frequency(), 44100);
  EXPECT_EQ(clip->channels(), 2);

  // Ogg Vorbis: an identification page (mono, 48 kHz) and a last page at granule 72000.
  std::vector<std::uint8_t> ogg;
  // Appends one Ogg page with its granule position stored low byte first. The body goes in as a
  // single segment, so it must stay under 255 bytes: that value would mean the packet continues in
  // another segment.
  auto page = [&](std::uint64_t granule, const std::vector<std::uint8_t>& body) {
    const std::uint8_t head[] = {'O', 'g', 'g', 'S', 0, 0};
    ogg.insert(ogg.end(), head, head + 6);
    for (int i = 0; i < 8; ++i) ogg.push_back(static_cast<std::uint8_t>(granule >> (8 * i)));
    ogg.resize(ogg.size() + 12);  // serial, sequence, checksum
    ogg.push_back(1);
    ogg.push_back(static_cast<std::uint8_t>(body.size()));
    ogg.insert(ogg.end(), body.begin(), body.end());
  };
  // Packet type 1 and the codec name, four bytes of version, one channel, then the rate low byte
  // first: 0x0000BB80 is 48000. The resize below pads it to the 30 bytes of an identification
  // header.
  std::vector<std::uint8_t> ident{1, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0, 1, 0x80, 0xbb, 0, 0};
  ident.resize(30);
  page(0, ident);
  // The zero-filled body carries no audio; the length comes from the granule position, 72000 /
  // 48000 = 1.5 s.
  page(72000, std::vector<std::uint8_t>(20, 0));
  auto vorbis = AudioClip::FromBytes("wind.ogg", ogg);
  ASSERT_NE(vorbis, nullptr);
  EXPECT_EQ(vorbis->channels(), 1);
  EXPECT_FLOAT_EQ(vorbis->length(), 1.5f);

  // Bytes of no known kind fail the clip, which keeps no length.
  std::string error;
  auto broken = AudioClip::CreateLoading("broken.mp3");
  // Text such as an error page can arrive in place of audio. The state must turn to Failed instead
  // of staying at Loading, and the error names the clip.
  EXPECT_FALSE(
      broken->LoadAudioData(std::vector<std::uint8_t>{'<', 'h', 't', 'm', 'l', '>'}, &error));
  EXPECT_EQ(broken->loadState(), engine::AudioDataLoadState::Failed);
  EXPECT_EQ(broken->length(), 0.0f);
  EXPECT_NE(error.find("broken.mp3"), std::string::npos) << error;
}

}  // namespace

TEST_F(AudioTest, CustomRolloffFollowsItsCurveOverTheMaxDistance) {
  AudioSource* s = MakeSource(5.0f);
  s->SetMaxDistance(20.0f);
  s->SetMinDistance(5.0f);
  s->SetRolloffMode(engine::AudioRolloffMode::Custom);
  // Between the distances 5 and 20, 12.5 is halfway, hence 0.5.
  EXPECT_FLOAT_EQ(s->RolloffGain(12.5f), 0.5f) << "no curve: linear from the min distance";
  // The curve is read at distance divided by the max distance, so 10 of 20 units reads it at 0.5
  // and gives 0.6.
  s->SetCustomRolloffCurve(engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.2f));
  // The min distance no longer matters once a curve is set: 2 units is inside it, yet the gain is
  // already 0.92. Beyond the max distance the curve's end value of 0.2 holds.
  struct Case {
    float distance, gain;
  } cases[] = {{0.0f, 1.0f}, {2.0f, 0.92f}, {10.0f, 0.6f}, {20.0f, 0.2f}, {40.0f, 0.2f}};
  for (const Case& c : cases) EXPECT_NEAR(s->RolloffGain(c.distance), c.gain, 1e-5f) << c.distance;
  // Full 3D at 10 units from the listener: half the curve's way down.
  s->SetSpatialBlend(1.0f);
  s->Play();
  // The volume is still at its default and no mixer group is set, so the result equals the bare
  // rolloff gain. The listener is placed relative to the source, which keeps the distance at 10
  // wherever the source stands.
  EXPECT_NEAR(s->EffectiveVolume(s->transform()->position() + glm::vec3(10, 0, 0)), 0.6f, 1e-5f);
}
