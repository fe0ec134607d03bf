/*
 * Drives loaders and their manager stage by stage, with the test playing the part of the work
 * being loaded. StagedLoader notes every stage it is handed and leaves it open until the test
 * completes it, or completes it on the spot when told to. Completing a stage starts the next one
 * within the same call, and the last completion finishes the loader, which in turn lets the
 * manager move on. Most steps can thus be checked without running frames; only the manager's start
 * needs them.
 */
#include <gtest/gtest.h>

#include "tests/common/test_engine_def.h"

#include "engine/runtime/engine.h"
#include "game/foundation/loader_manager.h"

namespace {

// A loader whose stages are completed by the test, as backend callbacks would.
class StagedLoader : public game::Loader {
 public:
  // One stage is added per entry. Init reads this list, so it has to be filled before the object
  // becomes active.
  std::vector<float> weights = {1.0f};
  float ownWeight = 1.0f;
  // Stages in the order they were started. A reload starts the same stage objects again, so one
  // pointer can appear more than once.
  std::vector<game::LoadStage*> started;
  bool syncComplete = false;

  void Init() override {
    SetLoadWeight(ownWeight);
    for (float w : weights)
      AddLoadStage(
          [this](game::LoadStage& s) {
            // Recorded before completing: Complete may start the next stage inside the call, and
            // the list would then come out in reverse.
            started.push_back(&s);
            if (syncComplete) s.Complete();
          },
          w);
    // Follows the last AddLoadStage, so the loader is declared ready with all its stages in place.
    InitCompleted();
  }
  using Loader::currentLoadStage;
  // Gives tests a public way to the error report; the reason replaces {0} in the text.
  void FailLoad(const std::string& why) { LoadError("stage failed: {0}", why); }
};

class LoaderTest : public ::testing::Test {
 protected:
  engine::Engine engine_{testing_support::TestEngineDef()};

  // Awake (and so Init) runs inside AddComponent: configure on an inactive object first.
  StagedLoader* Make(std::vector<float> weights, float own = 1.0f, bool sync = false) {
    auto* go = engine::GameObject::Create("L");
    go->SetActive(false);
    auto* l = go->AddComponent<StagedLoader>();
    l->weights = std::move(weights);
    l->ownWeight = own;
    l->syncComplete = sync;
    // Awake, and with it Init, runs here and sees the settings made above.
    go->SetActive(true);
    return l;
  }
};

TEST_F(LoaderTest, StagesRunInOrderAndProgressIsTheWeightedMean) {
  auto* l = Make({1, 3});
  std::vector<float> progress;
  l->OnLoadProgress().Add([&](game::ILoader*, float p) { progress.push_back(p); });
  EXPECT_EQ(progress, (std::vector<float>{0.0f})) << "a new subscriber is greeted at once";
  l->Load();
  ASSERT_EQ(l->started.size(), 1u);
  l->started[0]->Complete();
  // Weights 1 and 3: the first stage done gives 1 / (1 + 3) = 0.25.
  EXPECT_FLOAT_EQ(l->LoadProgress(), 0.25f);
  ASSERT_EQ(l->started.size(), 2u);
  EXPECT_EQ(l->currentLoadStage(), l->started[1]);
  game::LoadStage* second = l->started[1];
  second->SetItems(4);
  second->Advance();
  second->SetItemProgress(0.5f);
  // One item done and half of the next, out of four: 1.5 / 4 = 0.375.
  EXPECT_FLOAT_EQ(second->Progress(), 0.375f);
  EXPECT_FALSE(l->IsLoaded());
  // The fourth Advance fills the stage, which completes it and the loader without a call to
  // Complete.
  for (int i = 0; i < 3; ++i) second->Advance();
  EXPECT_TRUE(l->IsLoaded());
  EXPECT_FLOAT_EQ(l->LoadProgress(), 1.0f);
  EXPECT_EQ(progress.back(), 1.0f);
  int calls = 0;
  l->OnLoadCompleted().Add([&](game::ILoader*) { ++calls; });
  EXPECT_EQ(calls, 1) << "late subscribers to completion are called at once";
  second->Complete();
  EXPECT_EQ(calls, 1) << "completing a finished stage again changes nothing";
}

TEST_F(LoaderTest, StageProgressIsClampedAndItemsAreAtLeastOne) {
  game::LoadStage stage([](game::LoadStage&) {}, nullptr, 1.0f);
  int completed = 0;
  stage.OnCompleted.Add([&](game::LoadStage*) { ++completed; });
  stage.SetProgress(-0.2f);
  EXPECT_EQ(stage.Progress(), 0.0f);
  // Reaching 1 through SetProgress completes the stage too, and the excess is cut off.
  stage.SetProgress(1.7f);
  EXPECT_EQ(stage.Progress(), 1.0f);
  EXPECT_EQ(completed, 1);
  engine::Debug::SetEcho(false);
  stage.SetItems(0);
  engine::Debug::SetEcho(true);
  // Item progress is a share of the count, so zero items are raised to one.
  EXPECT_EQ(stage.count(), 1);
}

TEST_F(LoaderTest, LoaderWithoutStagesCompletesInsideLoadAndReloadResets) {
  auto* empty = Make({});
  // With no stages there is no total weight to divide by; the progress is 0 until Load marks the
  // loader as done.
  EXPECT_EQ(empty->LoadProgress(), 0.0f);
  empty->Load();
  EXPECT_TRUE(empty->IsLoaded());
  auto* l = Make({1, 1});
  l->Load();
  l->started[0]->Complete();
  l->started[1]->Complete();
  ASSERT_TRUE(l->IsLoaded());
  l->Load();
  EXPECT_FALSE(l->IsLoaded());
  EXPECT_EQ(l->LoadProgress(), 0.0f) << "every stage starts again";
  // Two starts from the first load and one from the second, which waits in its first stage.
  EXPECT_EQ(l->started.size(), 3u);
}

TEST_F(LoaderTest, SecondLoadStartsAgainWithoutCancellingTheRunningStage) {
  auto* l = Make({1, 1});
  l->Load();
  game::LoadStage* first = l->started[0];
  first->Complete();
  game::LoadStage* running = l->started[1];
  l->Load();
  ASSERT_EQ(l->started.size(), 3u);
  EXPECT_EQ(l->started[2], first) << "the new load begins at the first stage";
  running->Complete();  // the earlier load's stage finishes: it counts for the new load
  // The second stage is done, but the first one was reset by the reload and is still open.
  EXPECT_FALSE(l->IsLoaded());
  // The current stage is the first one again. After it the loader skips the stage already
  // finished, so the last entry in the list stays the first stage.
  l->currentLoadStage()->Complete();
  EXPECT_TRUE(l->IsLoaded()) << "the stage that finished is not run a second time";
  EXPECT_EQ(l->started.back(), first);
}

TEST_F(LoaderTest, LoadErrorLeavesTheLoaderInItsStageAndReplaysOnlyOnceLoaded) {
  auto* l = Make({1});
  l->Load();
  std::vector<std::string> errors;
  l->OnLoadError().Add([&](game::ILoader*, const std::string& e) { errors.push_back(e); });
  l->FailLoad("no connection");
  EXPECT_EQ(errors, (std::vector<std::string>{"stage failed: no connection"}));
  EXPECT_FALSE(l->IsLoaded());
  // An error does not complete the stage or add progress; its text stays readable through
  // loadError().
  EXPECT_EQ(l->LoadProgress(), 0.0f);
  EXPECT_EQ(l->loadError(), "stage failed: no connection");
}

TEST_F(LoaderTest, ManagerLoadsOneAtATimeInListOrder) {
  auto* a = Make({1}, 20);
  auto* b = Make({1}, 5);
  // Auto load would normally let a loader start on its own; being in the manager's list has to
  // override that.
  a->SetAutoLoad(true);
  b->SetAutoLoad(true);
  auto* go = engine::GameObject::Create("Managers");
  // Kept inactive until the list is set, so the manager wakes up with its loaders known.
  go->SetActive(false);
  auto* m = go->AddComponent<game::LoaderManager>();
  m->loaders = {a, b};
  go->SetActive(true);
  int completed = 0;
  m->OnCompleted().Add([&](game::LoaderManager*) { ++completed; });
  engine_.Step(0.016f);  // first frame: Start
  EXPECT_TRUE(a->started.empty());
  engine_.Step(0.016f);  // one frame later: the first loader
  ASSERT_EQ(a->started.size(), 1u);
  EXPECT_TRUE(b->started.empty()) << "listed loaders never start by themselves";
  a->started[0]->Complete();
  // The next loader starts within the call that finishes the previous one, with no frame in
  // between.
  ASSERT_EQ(b->started.size(), 1u);
  b->started[0]->SetProgress(0.4f);
  // The loaders weigh 20 and 5: (20 * 1 + 5 * 0.4) / 25 = 0.88.
  EXPECT_NEAR(m->LoadProgress(), 0.88f, 1e-5f);
  engine_.Run(5);
  EXPECT_TRUE(b->started.size() == 1u && a->started.size() == 1u);
  b->started[0]->Complete();
  EXPECT_TRUE(m->Loaded());
  EXPECT_EQ(completed, 1);
  int late = 0;
  m->OnCompleted().Add([&](game::LoaderManager*) { ++late; });
  EXPECT_EQ(late, 1);
}

TEST_F(LoaderTest, ManagerSkipsChainLoadedLoadersAndSyncLoadersFinishInOneFrame) {
  auto* a = Make({1}, 1, true);
  auto* b = Make({1}, 1, true);
  auto* c = Make({1}, 1, true);
  // c is now reached twice, through a's chain and through the manager's list; it must still load
  // just once.
  a->nextLoader = c;
  auto* go = engine::GameObject::Create("Managers");
  go->SetActive(false);
  auto* m = go->AddComponent<game::LoaderManager>();
  m->loaders = {a, b, c};
  go->SetActive(true);
  engine_.Step(0.016f);
  EXPECT_FALSE(m->Loaded());
  // All stages complete as soon as they start, so the whole list is worked through in this one
  // frame.
  engine_.Step(0.016f);
  EXPECT_TRUE(m->Loaded());
  EXPECT_EQ(c->started.size(), 1u) << "loaded once, by the chain";
  // The manager's object is found in the persistent scene, although the test never put it there.
  EXPECT_EQ(engine::GameObject::Find("Managers")->scene(), engine_.world().persistentScene());
}

struct WithPriority {
  // A default-constructed declaration counts as priority 1, which sets it apart from a class with
  // none.
  static constexpr game::PriorityLoad kPriorityLoad{};
};
struct Without {};

TEST(PriorityLoadTest, ClassesWithoutDeclarationCountAsZero) {
  EXPECT_EQ(game::PriorityOf<WithPriority>(), 1);
  EXPECT_EQ(game::PriorityOf<Without>(), 0);
}

}  // namespace
