/*
 * Drives an Animator through a running engine in frames of 1/60 s and checks state changes,
 * triggers, clip events, layers, pausing, misuse and loading from disk. The fixture puts an
 * EventLog and the Animator on one object, so the clip events land in the log, and it gathers
 * error messages from the debug channel. A test sets parameters or calls Play, steps some frames,
 * then reads the state and the log. The timings are exact, so the number of frames stepped before
 * a check is part of what is tested.
 */
#include "engine/animation/animator.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/debug.h"
#include "engine/runtime/engine.h"

namespace {

using engine::Animator;

// Records the animation events it receives with the frame they came in.
class EventLog : public engine::Behaviour {
 public:
  // The frame is the engine's running count at delivery; a test subtracts the count it noted
  // itself to get the frames that passed.
  struct Entry {
    std::string method;
    int arg;
    std::uint64_t frame;
  };
  std::vector<Entry> entries;
  bool ReceiveMessage(std::string_view method, const engine::MessageArg& arg) override {
    // The result tells whether the message was taken; a name outside these three leaves no entry.
    if (method != "OnBeginAttack" && method != "OnAttack" && method != "OnStep") return false;
    entries.push_back({std::string(method), arg.AsInt(), engine::Time::frameCount()});
    return true;
  }
  int Count(std::string_view method) const {
    int n = 0;
    for (const Entry& e : entries) n += e.method == method;
    return n;
  }
};

// At 60 frames a second the Attack events at 0.25 s and 0.5 s fall on whole frames, 15 and 30.
// Leaving Attack takes both the exit time and a false Attack parameter, so clearing the bool does
// not cut the swing short. Upper starts with weight 0, and its one event sits at the very start of
// a 0.5 s loop.
const char* kController = R"({
  "parameters": [
    {"name": "AttackSpeed", "type": "float", "default": 1},
    {"name": "Attack", "type": "bool"},
    {"name": "Dead", "type": "trigger"},
    {"name": "Victory", "type": "trigger"},
    {"name": "MoveSpeed", "type": "float"},
    {"name": "Phase", "type": "int"}
  ],
  "layers": [
    {"name": "Base Layer", "defaultState": "Idle",
     "states": [
       {"name": "Idle", "clip": {"length": 1, "loop": true}},
       {"name": "Walk", "clip": {"length": 0.8, "loop": true}},
       {"name": "Attack", "speedParameter": "AttackSpeed", "tag": "attack",
        "clip": {"name": "attack", "length": 1, "loop": true,
                 "events": [{"time": 0.25, "function": "OnBeginAttack"},
                            {"time": 0.5, "function": "OnAttack", "int": 1}]}},
       {"name": "Dead", "clip": {"length": 2}},
       {"name": "Cheer", "clip": {"length": 1}}
     ],
     "transitions": [
       {"from": "Idle", "to": "Attack", "duration": 0.1,
        "conditions": [{"parameter": "Attack", "mode": "if"}]},
       {"from": "Attack", "to": "Idle", "hasExitTime": true, "exitTime": 1.0,
        "conditions": [{"parameter": "Attack", "mode": "ifNot"}]},
       {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "MoveSpeed", "mode": "greater", "threshold": 0.1}]},
       {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "MoveSpeed", "mode": "less", "threshold": 0.1}]},
       {"from": "Idle", "to": "Cheer", "conditions": [{"parameter": "Phase", "mode": "equals", "threshold": 3}]}
     ],
     "anyStateTransitions": [
       {"to": "Dead", "canTransitionToSelf": false, "conditions": [{"parameter": "Dead", "mode": "if"}]}
     ]},
    {"name": "Upper", "weight": 0,
     "states": [{"name": "Wave", "clip": {"length": 0.5, "loop": true,
                 "events": [{"time": 0, "function": "OnStep", "int": 7}]}}]}
  ]
})";

class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() {
    token_ = engine::Debug::OnMessage().Add(
        [this](const std::string& text, engine::LogType type, const engine::Object*) {
          if (type == engine::LogType::Error) errors.push_back(text);
        });
    auto* go = engine::GameObject::Create("Unit");
    log = go->AddComponent<EventLog>();
    animator = go->AddComponent<Animator>();
    // ASSERT macros return from the function and cannot be used in a constructor, so a failed load
    // is recorded here and the test body still runs.
    EXPECT_TRUE(animator->LoadController(kController, "unit.json"));
  }
  // The handler holds `this` and must not stay registered beyond the fixture. The destructor's
  // body runs before the members are destroyed, so errors still exists when the handler comes off.
  ~AnimatorTest() override { engine::Debug::OnMessage().Remove(token_); }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine_.Step(1.0f / 60.0f);
  }
  // During a blend this still answers with the state being left; the one being entered is read
  // through GetNextAnimatorStateInfo.
  bool In(std::string_view state, int layer = 0) const {
    return animator->GetCurrentAnimatorStateInfo(layer).IsName(state);
  }

  std::vector<std::string> errors;
  engine::Engine engine_{[] {
    engine::EngineDef d;
    d.persistentDataPath = ::testing::TempDir() + "/animation";
    d.assetsPath = ::testing::TempDir() + "/animation-assets";
    return d;
  }()};
  EventLog* log = nullptr;
  Animator* animator = nullptr;

 private:
  engine::EventToken token_ = 0;
};

TEST_F(AnimatorTest, TransitionsFollowParameters) {
  EXPECT_TRUE(In("Idle"));
  EXPECT_TRUE(In("Base Layer.Idle"));
  animator->SetBool("Attack", true);
  // One frame starts the blend without ending it: 0.1 s is six frames, and until they have passed
  // Idle stays the current state and Attack the next.
  Step();
  EXPECT_TRUE(animator->IsInTransition(0));
  EXPECT_TRUE(In("Idle"));
  EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Attack"));
  Step(6);  // the 0.1 s blend is over
  EXPECT_FALSE(animator->IsInTransition(0));
  ASSERT_TRUE(In("Attack"));
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsTag("attack"));
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).shortNameHash,
            Animator::StringToHash("Attack"));

  // Attack -> Idle waits for the end of the swing (exit time 1).
  Step(20);
  animator->SetBool("Attack", false);
  const float t = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
  // With the clip already near its end, the check that Attack outlasts the cleared bool would show
  // nothing.
  ASSERT_LT(t, 0.9f);
  // The clip lasts 1 s at speed 1, so the missing fraction times 60 is a number of frames, cut to
  // a whole one. With t at 0.42 that is 0.53 * 60 = 31.8, so 31 frames, ending near 0.94. The six
  // frames further down add 0.1 and pass the exit time of 1.
  Step(static_cast<int>((0.95f - t) * 60));
  EXPECT_TRUE(In("Attack"));
  Step(6);
  EXPECT_TRUE(In("Idle"));

  // Numbers: greater / less, equals.
  animator->SetFloat("MoveSpeed", 0.5f);
  // These transitions give no duration, so a single frame completes the switch, unlike Idle to
  // Attack above.
  Step();
  EXPECT_TRUE(In("Walk"));
  animator->SetFloat("MoveSpeed", 0.0f);
  Step();
  EXPECT_TRUE(In("Idle"));
  animator->SetInteger("Phase", 2);
  Step();
  EXPECT_TRUE(In("Idle"));
  animator->SetInteger("Phase", 3);
  Step();
  EXPECT_TRUE(In("Cheer"));
}

TEST_F(AnimatorTest, TriggersAreUsedUpByAnyStateTransitions) {
  animator->SetTrigger("Dead");
  // A trigger reads as true through GetBool from the moment it is set until a transition uses it
  // up.
  EXPECT_TRUE(animator->GetBool("Dead"));
  Step();
  EXPECT_TRUE(In("Dead"));
  EXPECT_FALSE(animator->GetBool("Dead"));  // consumed
  EXPECT_LT(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.05f);
  // Set again while dead: no transition to itself, so the trigger stays set. The new state's
  // clock starts on the frame after the transition.
  animator->SetTrigger("Dead");
  Step(30);
  EXPECT_TRUE(In("Dead"));
  EXPECT_TRUE(animator->GetBool("Dead"));
  // 30 frames are 0.5 s, a quarter of the 2 s clip, so 0.25 is expected. Had the trigger restarted
  // Dead, the clock would have gone back to the start.
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 30.0f / 60.0f / 2.0f, 1e-4f);
  animator->ResetTrigger("Dead");
  EXPECT_FALSE(animator->GetBool("Dead"));
}

TEST_F(AnimatorTest, ClipEventsFireOncePerLoopAtTheirTimes) {
  animator->SetBool("Attack", true);  // keeps the swing looping
  animator->Play("Attack");
  const std::uint64_t start = engine::Time::frameCount();
  Step(180);  // three passes of the 1 s clip
  // These two must be ASSERT: the loop below reads entries 0 to 5, which exist only if both counts
  // hold.
  ASSERT_EQ(log->Count("OnBeginAttack"), 3);
  ASSERT_EQ(log->Count("OnAttack"), 3);
  // Frame n advances the clip to n/60 s: 0.25 is reached on frame 15, 0.5 on frame 30.
  const std::uint64_t expected[] = {15, 30, 75, 90, 135, 150};
  for (std::size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(log->entries[i].frame - start, expected[i]);
    EXPECT_EQ(log->entries[i].method, i % 2 ? "OnAttack" : "OnBeginAttack");
  }
  EXPECT_EQ(log->entries[1].arg, 1);

  // The speed parameter doubles the pace; the animator's speed halves it back.
  log->entries.clear();
  animator->Play("Attack");
  animator->SetFloat("AttackSpeed", 2.0f);
  // At double pace the 1 s clip takes 0.5 s, which is also the length reported. One second then
  // holds two passes, with OnAttack at 0.25 s and 0.75 s.
  Step(60);
  EXPECT_EQ(log->Count("OnAttack"), 2);
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).length, 0.5f);
  log->entries.clear();
  animator->Play("Attack");
  animator->SetSpeed(0.5f);
  // 2 * 0.5 brings the pace back to 1, so 60 frames hold one pass and one OnAttack.
  Step(60);
  EXPECT_EQ(log->Count("OnAttack"), 1);

  // A single long step still raises every pass's events, in order.
  log->entries.clear();
  animator->SetSpeed(1.0f);
  animator->SetFloat("AttackSpeed", 1.0f);
  animator->Play("Attack");
  // Advance moves the animator without an engine frame. The 3 s cover three passes of the 1 s loop
  // at once, so looking at the final clip position alone would miss most of the events.
  animator->Advance(3.0f);
  EXPECT_EQ(log->Count("OnBeginAttack"), 3);
  EXPECT_EQ(log->Count("OnAttack"), 3);
}

TEST_F(AnimatorTest, LayersRaiseEventsOnlyWithWeight) {
  // One second is two passes of Upper's loop, but at weight 0 neither may be heard.
  Step(60);
  EXPECT_EQ(log->Count("OnStep"), 0);
  animator->SetLayerWeight(animator->GetLayerIndex("Upper"), 1.0f);
  Step(60);  // the 0.5 s loop starts twice in a second; its event is at time 0
  EXPECT_EQ(log->Count("OnStep"), 2);
  EXPECT_EQ(log->entries.back().arg, 7);
}

TEST_F(AnimatorTest, DisabledOrPausedAnimatorsHoldTheirState) {
  animator->Play("Attack");
  animator->SetEnabled(false);
  Step(60);
  // Compared with exactly 0, because not even one frame may move the clip.
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
  EXPECT_TRUE(log->entries.empty());
  animator->SetEnabled(true);
  // The animator is enabled again, so from here on it is the clock that holds it: at scale 0 a
  // frame adds no scaled time.
  engine_.time().timeScale = 0.0f;
  Step(60);
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
  animator->SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
  // Unscaled time ignores the scale of 0: 30 frames are 0.5 s, half of the 1 s clip.
  Step(30);
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4f);
}

TEST_F(AnimatorTest, MisuseIsReportedOnceAndChangesNothing) {
  animator->SetBool("Attack", true);
  // Ten frames outlast the six of the blend, so Attack is the current state before the misuse
  // begins.
  Step(10);
  ASSERT_TRUE(In("Attack"));
  const float t = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;

  // A broken document: one error, the old controller and state stay.
  EXPECT_FALSE(animator->LoadController(
      R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "hasExitTime": true}]})",
      "broken.json"));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("broken.json"), std::string::npos);
  EXPECT_NE(errors[0].find("unknown state 'B'"), std::string::npos);
  EXPECT_TRUE(In("Attack"));
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, t);
  EXPECT_TRUE(animator->GetBool("Attack"));

  // Unknown names at run time: one error each, however often they are used.
  errors.clear();
  animator->SetFloat("Nope", 1.0f);
  animator->SetFloat("Nope", 2.0f);
  EXPECT_EQ(animator->GetFloat("Nope"), 0.0f);
  animator->Play("Flying");
  animator->Play("Flying");
  animator->SetFloat("Attack", 1.0f);  // a bool, not a float
  // Six calls give three errors: one for Nope, shared by its two setters and the getter, one for
  // Flying, and one for using the bool Attack as a float.
  EXPECT_EQ(errors.size(), 3u);
  EXPECT_TRUE(In("Attack"));
  EXPECT_TRUE(animator->GetBool("Attack"));
}

TEST_F(AnimatorTest, ControllersLoadFromTheAssetsFolder) {
  const std::filesystem::path dir = engine_.def().assetsPath + "/Animators";
  std::filesystem::create_directories(dir);
  // The unnamed stream closes at the end of the statement, so the file is complete before an
  // animator reads it.
  std::ofstream(dir / "Unit.json") << kController;

  auto* go = engine::GameObject::Create("Loaded");
  // The object is inactive while the component is added and given its path, so the component first
  // wakes with the path in place.
  go->SetActive(false);
  auto* a = go->AddComponent<Animator>();
  a->SetControllerPath("Animators/Unit.json");
  go->SetActive(true);
  ASSERT_TRUE(a->runtimeAnimatorController());
  EXPECT_EQ(a->parameterCount(), 6);

  // Clones share the controller and start from its defaults.
  a->SetBool("Attack", true);
  auto* clone = engine::Instantiate(go, nullptr, false);
  auto* b = clone->GetComponent<Animator>();
  EXPECT_EQ(b->runtimeAnimatorController(), a->runtimeAnimatorController());
  EXPECT_FALSE(b->GetBool("Attack"));

  // A path that climbs out of the assets folder, an absolute one, and one with no file behind it:
  // each must leave the animator without a controller and give exactly one error.
  const char* bad[] = {"../outside.json", "/etc/passwd", "Animators/Missing.json"};
  for (const char* path : bad) {
    SCOPED_TRACE(path);
    errors.clear();
    auto* other = engine::GameObject::Create("Bad");
    other->SetActive(false);
    auto* c = other->AddComponent<Animator>();
    c->SetControllerPath(path);
    other->SetActive(true);
    EXPECT_FALSE(c->runtimeAnimatorController());
    EXPECT_EQ(errors.size(), 1u);
  }
}

}  // namespace
