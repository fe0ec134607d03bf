/*
 * Runs the small runtime helpers inside a live engine: instance lookup, delayed and repeated
 * calls, frame delays, hosted routines, pause and quit handling, and scene unloading. The fixture
 * creates the engine, collects console messages and tears both down again, so tests can count
 * messages as well as check state. Most tests trigger a helper, advance the engine by frames or
 * seconds and then look at counters. The last part reads field annotations through a visitor, as
 * an editing tool would.
 */
#include <gtest/gtest.h>

#include "engine/runtime/engine.h"
#include "game/foundation/controller.h"
#include "game/foundation/inspector_attributes.h"
#include "game/foundation/resource_names.h"
#include "game/foundation/runtime_helpers.h"
#include "game/foundation/scene_loader.h"
#include "game/foundation/singleton.h"
#include "game/ui/widgets/ui_pagination.h"
#include "tests/common/test_engine_def.h"

namespace {

// GetInstance creates an Overlay when the world has none, while for Probe it only finds one that
// was added to an object. The per-world test relies on that difference.
struct Overlay : game::Singleton<Overlay> {};
struct Probe : game::Controller<Probe> {
  void Init() override {}
};

class RuntimeHelpersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_ = std::make_unique<engine::Engine>(testing_support::TestEngineDef());
    token_ =
        engine::Debug::OnMessage().Add([this](const std::string& m, engine::LogType,
                                              const engine::Object*) { messages_.push_back(m); });
    engine::Debug::SetEcho(false);
  }
  void TearDown() override {
    engine::Debug::SetEcho(true);
    // The handler points at this fixture, so it has to come off before the fixture is gone.
    engine::Debug::OnMessage().Remove(token_);
    engine_.reset();
  }
  // Counts messages containing the text, not occurrences, so a message that holds it twice still
  // adds one.
  int Count(const std::string& needle) const {
    int n = 0;
    for (const auto& m : messages_) n += m.find(needle) != std::string::npos;
    return n;
  }
  std::unique_ptr<engine::Engine> engine_;
  std::vector<std::string> messages_;
  engine::EventToken token_ = 0;
};

TEST_F(RuntimeHelpersTest, SingletonIsFoundOrCreatedAndGoneAfterDestruction) {
  Overlay* made = Overlay::GetInstance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(Count("has been created in the scene"), 1);
  EXPECT_EQ(Overlay::GetInstance(), made);
  // The count staying at 1 shows that the second lookup found the existing instance.
  EXPECT_EQ(Count("has been created in the scene"), 1);
  EXPECT_EQ(made->gameObject()->scene(), engine_->world().persistentScene());
  engine::Object::Destroy(made->gameObject());
  // The destruction takes effect in this step. From then on GetInstance logs a message and returns
  // null, so late callers do not bring the object back.
  engine_->Step(0.016f);
  EXPECT_EQ(Overlay::GetInstance(), nullptr);
  EXPECT_EQ(Count("already destroyed on application quit"), 1);
  auto* placed = engine::GameObject::Create("Placed")->AddComponent<Overlay>();
  EXPECT_EQ(Overlay::GetInstance(), placed) << "a new instance clears the flag";
}

// Two engines in one process (two devices of a test): each world has its own instances, and a
// world's instances and quitting flags go with it.
TEST_F(RuntimeHelpersTest, LookupsArePerWorld) {
  Overlay* first = Overlay::GetInstance();
  auto* probe = engine::GameObject::Create("Probe")->AddComponent<Probe>();
  EXPECT_EQ(Probe::GetInstance(), probe);
  auto host = game::HostCoroutine::me();
  {
    // Creating a second engine also makes it the current one, so the lookups below use its world
    // without a MakeCurrent call.
    engine::Engine other(testing_support::TestEngineDef());
    Overlay* second = Overlay::GetInstance();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->world(), &other.world());
    EXPECT_EQ(Probe::GetInstance(), nullptr) << "never created, and the other world's is not seen";
    EXPECT_NE(game::HostCoroutine::me(), host);
    engine::Object::Destroy(second->gameObject());
    other.Step(0.016f);
    EXPECT_TRUE(Overlay::ApplicationIsQuitting());
    EXPECT_EQ(Overlay::GetInstance(), nullptr);
    // Lookups follow the current engine, so from here they see the first world's instances and
    // flag again.
    engine_->MakeCurrent();
    EXPECT_FALSE(Overlay::ApplicationIsQuitting()) << "the other world's flag is its own";
    EXPECT_EQ(Overlay::GetInstance(), first);
    EXPECT_EQ(Probe::GetInstance(), probe);
    other.MakeCurrent();
  }
  // The world that went took its flag along: the next one creates on demand again.
  engine_.reset();
  engine_ = std::make_unique<engine::Engine>(testing_support::TestEngineDef());
  // Earlier messages are dropped so that the counts below cover the new world alone. The handler
  // from SetUp stays connected while the engine is replaced.
  messages_.clear();
  EXPECT_FALSE(Overlay::ApplicationIsQuitting());
  ASSERT_NE(Overlay::GetInstance(), nullptr);
  EXPECT_EQ(Count("already destroyed"), 0);
  EXPECT_EQ(Count("has been created in the scene"), 1);
}

TEST_F(RuntimeHelpersTest, DelayedCallsRunOnTheirComponent) {
  auto* host = engine::GameObject::Create("Host")->AddComponent<game::HostCoroutine>();
  int now = 0, later = 0, repeats = 0;
  game::BehaviourExtensions::InvokeAfterFrames(
      host, [&] { ++now; }, 0);
  EXPECT_EQ(now, 1) << "zero frames runs inside the call";
  game::BehaviourExtensions::InvokeAfterFrames(
      host, [&] { ++later; }, 2);
  // The first number is the delay before the first call and the second the gap between calls.
  auto rep = game::BehaviourExtensions::InvokeRepeating(
      host, [&] { ++repeats; }, 0.1f, 0.2f);
  engine_->Run(2);
  EXPECT_EQ(later, 1);
  engine_->RunFor(0.55);  // calls at 0.1, 0.3, 0.5
  EXPECT_EQ(repeats, 3);
  game::BehaviourExtensions::CancelInvoke(host, rep);
  // Another second would have brought about five more calls at 0.2 s apart, so the unchanged count
  // proves the cancel.
  engine_->RunFor(1.0);
  EXPECT_EQ(repeats, 3);
}

TEST_F(RuntimeHelpersTest, FrameDelayWithinItsBounds) {
  // With bounds 1 and 2 each call completes at once, so there is no waiting between completions.
  game::FrameDelay always(1, 2);
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(always.Completed());
  game::FrameDelay d;
  EXPECT_TRUE(d.Completed());
  // Starts at 1 to include the call that ends the loop, so calls is the number of Completed calls
  // up to and including the next true.
  int calls = 1;
  while (!d.Completed()) ++calls;
  EXPECT_GE(calls, 5);
  EXPECT_LE(calls, 9);
}

TEST_F(RuntimeHelpersTest, HostRoutinesAndPauseEvent) {
  int done = 0;
  // The counter is passed as a parameter because a coroutine keeps its parameters in its own
  // frame, whereas lambda captures live in the lambda object and must outlast the routine
  // separately.
  auto r = [](int& d) -> engine::Routine {
    co_await engine::WaitForSeconds{0.1f};
    ++d;
  };
  game::HostCoroutine::Start(r(done));
  engine_->RunFor(0.2);
  EXPECT_EQ(done, 1);
  std::vector<bool> pauses;
  auto token = game::ApplicationPauseHelper::OnPause().Add([&](bool p) { pauses.push_back(p); });
  engine_->SetPaused(true);
  engine_->SetPaused(false);
  game::ApplicationPauseHelper::OnPause().Remove(token);
  EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
}

TEST_F(RuntimeHelpersTest, AutoDestroyAndQuitOnBack) {
  auto* a = engine::GameObject::Create("A");
  // Inactive while the field is set, so the component does not wake with another value of when.
  a->SetActive(false);
  a->AddComponent<game::AutoDestroy>()->when = game::AutoDestroy::WHEN::ON_UPDATE;
  a->SetActive(true);
  // The Ref turns false once the object is destroyed, which the raw pointer a cannot show.
  engine::Ref<engine::GameObject> ref(a);
  engine_->Step(0.016f);
  EXPECT_FALSE(ref);
  engine::GameObject::Create("Q")->AddComponent<game::QuitOnEscapeOrBack>();
  engine_->input().InjectKey(engine::KeyCode::Escape, true);
  engine_->Step(0.016f);
  // The key press only raises a request that the engine's owner can read; the test process carries
  // on.
  EXPECT_TRUE(engine_->quitRequested());
}

TEST_F(RuntimeHelpersTest, SceneUnloadRaisesOnlyItsStart) {
  auto* loader = game::SceneLoader::GetInstance();
  int started = 0, completed = 0;
  loader->OnLevelUnloadStarted.Add([&](game::SceneLoader*) { ++started; });
  loader->OnLevelLoadCompleted.Add([&](game::SceneLoader*) { ++completed; });
  // Unloading raises the start event but not the load-completed one, so a listener cannot use the
  // latter to learn that an unload has ended.
  loader->UnloadLevel("Main");
  engine_->Step(0.016f);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(loader->currentLoadingLevelName(), "");
}

// A tool-side visitor that reads the annotations a component gives its fields.
struct AnnotationReader : engine::NullFieldVisitor {
  std::vector<std::string> labels;
  std::vector<std::string> readOnly;
  bool nextReadOnly = false;
  // An annotation arrives before the field it describes. A label is stored right away, while a
  // read-only mark is remembered until the next int field supplies the name.
  void Annotate(const engine::FieldAnnotation& a) override {
    if (auto* r = dynamic_cast<const game::RenameAttribute*>(&a)) labels.push_back(r->label);
    if (dynamic_cast<const game::ReadOnlyAttribute*>(&a)) nextReadOnly = true;
  }
  void Field(std::string_view name, int&) override {
    if (nextReadOnly) readOnly.emplace_back(name);
    // Cleared after use so that the mark applies to a single field and does not spread to the ones
    // that follow.
    nextReadOnly = false;
  }
  using engine::NullFieldVisitor::Field;
};

TEST(InspectorAttributes, AnnotationsReachToolVisitorsAndKeepTheirValues) {
  std::string path;
  AnnotationReader reader;
  reader.Annotate(game::RenameAttribute("Data"));
  // dataPath is a string, so this goes to the base visitor's overload, and only the label noted
  // beforehand is recorded.
  reader.Field("dataPath", path);
  EXPECT_EQ(reader.labels, (std::vector<std::string>{"Data"}));
  const game::PreviewTextureAttribute preview(600, 50);
  // The first argument is multiplied by 10,000,000, so 600 becomes 6,000,000,000, which no longer
  // fits in 32 bits.
  EXPECT_EQ(preview.expire, 6'000'000'000LL);
  EXPECT_FALSE(preview.www);
  EXPECT_FALSE(preview.cached);
  // The pagination shows its current page to tools without letting them edit it.
  engine::Engine engine;
  auto* pagination = engine::GameObject::Create("Pages")->AddComponent<game::UIPagination>();
  AnnotationReader fields;
  pagination->Fields(fields);
  // The list collects names of int fields alone, since that is the overload the reader replaces.
  EXPECT_EQ(fields.readOnly, (std::vector<std::string>{"currentPage"}));
  game::AngleAttribute angle(0, 90, "deg");
  // Knob size and value display were not passed to the constructor, so these are its defaults.
  EXPECT_EQ(angle.knobSize, 32.0f);
  EXPECT_TRUE(angle.showValue);
  EXPECT_EQ(game::R::Layer::UI3DView, "UI 3D View");
  EXPECT_EQ(game::R::Tag::BlueTeam, "Blue Team");
  EXPECT_EQ(game::R::Var::ui_anim_time, "ui_anim_time");
}

}  // namespace
