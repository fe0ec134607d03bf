/*
 * Runs coroutines on a host component and steps the engine frame by frame to see when each of them
 * resumes. Routines write into a shared log or counter, and the order and number of entries show
 * in which frame a step ran. Starting a routine runs it up to its first wait, so the first entries
 * are there before any frame. The tests also cover what ends a routine early: stopping it,
 * deactivating or destroying its object, or an exception that nobody catches.
 */
#include <gtest/gtest.h>

#include "tests/common/test_engine_def.h"

#include <stdexcept>

#include "engine/runtime/engine.h"

namespace {

using Log = std::vector<std::string>;

struct Host : engine::MonoBehaviour {};

class RoutineTest : public ::testing::Test {
 protected:
  // Declared before the engine and so destroyed after it: routines still waiting at the end of a
  // test hold references to the log. The host comes last because creating an object needs the
  // engine.
  Log log_;
  engine::Engine engine_{testing_support::TestEngineDef()};
  Host* host_ = engine::GameObject::Create("Host")->AddComponent<Host>();

  void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) engine_.Step(dt);
  }
};

// Holds the log by reference across the wait, so the log has to outlive the routine.
engine::Routine Waiter(Log& log, float seconds) {
  log.push_back("begin");
  co_await engine::WaitForSeconds{seconds};
  log.push_back("after");
}

TEST_F(RoutineTest, RunsToFirstWaitInsideStartThenResumesOnScaledTime) {
  host_->StartCoroutine(Waiter(log_, 1.0f));
  EXPECT_EQ(log_, (Log{"begin"}));
  Frames(9);  // 0.9 s
  EXPECT_EQ(log_, (Log{"begin"}));
  // Eleven frames make 1.1 s. The test steps past 1.0 instead of stopping on it, because ten
  // additions of 0.1f need not reach exactly 1.
  Frames(2);
  EXPECT_EQ(log_, (Log{"begin", "after"}));
}

TEST_F(RoutineTest, ScaledWaitStretchesWithTimeScaleRealtimeDoesNot) {
  engine::Time::SetTimeScale(0.5f);
  host_->StartCoroutine(Waiter(log_, 1.0f));
  auto real = [](Log& log) -> engine::Routine {
    co_await engine::WaitForSecondsRealtime{1.0f};
    log.push_back("real");
  };
  host_->StartCoroutine(real(log_));
  Frames(11);  // 1.1 s unscaled, 0.55 s scaled
  EXPECT_EQ(log_, (Log{"begin", "real"}));
  // After 21 frames the scaled time is 21 * 0.1 * 0.5 = 1.05 s, just past the wait of 1 s.
  Frames(10);
  EXPECT_EQ(log_, (Log{"begin", "real", "after"}));
}

TEST_F(RoutineTest, ZeroWaitAndNextFrameTakeOneFrame) {
  auto r = [](Log& log) -> engine::Routine {
    co_await engine::WaitForSeconds{0.0f};
    log.push_back("a");
    co_await engine::NextFrame{};
    log.push_back("b");
  };
  host_->StartCoroutine(r(log_));
  // Even a wait of zero seconds suspends, so nothing is logged before the first frame.
  EXPECT_TRUE(log_.empty());
  Frames(1);
  EXPECT_EQ(log_, (Log{"a"}));
  Frames(1);
  EXPECT_EQ(log_, (Log{"a", "b"}));
}

// A loop that waits zero seconds between its steps (a wave loop with interval 0) takes one
// step a frame, never spinning inside one frame.
TEST_F(RoutineTest, AZeroWaitLoopStepsOncePerFrame) {
  int steps = 0;
  auto loop = [](int& n) -> engine::Routine {
    while (true) {
      ++n;
      co_await engine::WaitForSeconds{0.0f};
    }
  };
  host_->StartCoroutine(loop(steps));
  EXPECT_EQ(steps, 1);
  Frames(3);
  // One step inside StartCoroutine and one in each of the 3 frames.
  EXPECT_EQ(steps, 4);
}

TEST_F(RoutineTest, AwaitingARoutineRunsItToItsEnd) {
  auto child = [](Log& log) -> engine::Routine {
    log.push_back("child-begin");
    co_await engine::NextFrame{};
    log.push_back("child-end");
  };
  auto parent = [&](Log& log) -> engine::Routine {
    log.push_back("parent-begin");
    co_await child(log);
    log.push_back("parent-end");
  };
  host_->StartCoroutine(parent(log_));
  EXPECT_EQ(log_, (Log{"parent-begin", "child-begin"}));
  Frames(1);
  // The child ends and the parent goes on within the same frame; returning to the awaiter costs no
  // extra frame.
  EXPECT_EQ(log_, (Log{"parent-begin", "child-begin", "child-end", "parent-end"}));
  // Finished routines, awaited ones included, are dropped from the count.
  EXPECT_EQ(engine_.routines().runningCount(), 0u);
}

TEST_F(RoutineTest, OwnershipDeactivationAndDestructionStopDisablingDoesNot) {
  auto loop = [](int& n) -> engine::Routine {
    for (;;) {
      ++n;
      co_await engine::NextFrame{};
    }
  };
  int n = 0;
  host_->StartCoroutine(loop(n));
  host_->SetEnabled(false);
  Frames(2);
  // One step at the start and two in the frames after the component was disabled.
  EXPECT_EQ(n, 3) << "disabling the component keeps its routines running";
  host_->gameObject()->SetActive(false);
  Frames(2);
  EXPECT_EQ(n, 3);
  // The object has to be active again before a new routine can start on it. The first loop was
  // ended, not paused, and does not come back: the count of running routines is zero at the end.
  host_->gameObject()->SetActive(true);
  host_->SetEnabled(true);
  int m = 0;
  host_->StartCoroutine(loop(m));
  engine::Object::Destroy(host_->gameObject());
  Frames(3);
  // One step at the start and one in the frame of the Destroy call; the other two frames add
  // nothing.
  EXPECT_EQ(m, 2) << "runs on through the frame of the Destroy call, then stops";
  EXPECT_EQ(engine_.routines().runningCount(), 0u);
}

TEST_F(RoutineTest, StopCoroutineAndRefusalOnInactiveObject) {
  int n = 0;
  auto loop = [](int& n) -> engine::Routine {
    for (;;) {
      ++n;
      co_await engine::NextFrame{};
    }
  };
  auto h = host_->StartCoroutine(loop(n));
  Frames(1);
  host_->StopCoroutine(h);
  Frames(2);
  // One step at the start and one in the single frame before the stop.
  EXPECT_EQ(n, 2);
  engine::Debug::SetEcho(false);
  auto* off = engine::GameObject::Create("Off");
  auto* offHost = off->AddComponent<Host>();
  off->SetActive(false);
  // On an inactive object StartCoroutine returns a handle that tests false.
  EXPECT_FALSE(offHost->StartCoroutine(loop(n)));
  engine::Debug::SetEcho(true);
}

TEST_F(RoutineTest, WaitUntilPollsOncePerFrameAndExceptionStopsOnlyThatRoutine) {
  bool flag = false;
  auto r = [](Log& log, bool& flag) -> engine::Routine {
    // The condition reads the caller's flag through a reference, so the change made between two
    // frames is seen at the next poll.
    co_await engine::WaitUntil{[&] { return flag; }};
    log.push_back("flag");
    throw std::runtime_error("boom");
  };
  engine::Debug::SetEcho(false);
  host_->StartCoroutine(r(log_, flag));
  Frames(3);
  EXPECT_TRUE(log_.empty());
  flag = true;
  Frames(1);
  EXPECT_EQ(log_, (Log{"flag"}));
  // The exception ended the routine without leaving Step, and the routine is no longer counted.
  EXPECT_EQ(engine_.routines().runningCount(), 0u);
  engine::Debug::SetEcho(true);
}

TEST_F(RoutineTest, ExceptionsOfAwaitedRoutinesReachTheirAwaiter) {
  // A grandchild throws after a wait; the child does not catch, the parent does and goes on.
  auto grandchild = [](Log& log) -> engine::Routine {
    co_await engine::NextFrame{};
    log.push_back("grandchild throws");
    throw std::runtime_error("lost board");
  };
  // Captures live in the lambda object and not in the coroutine, so child and grandchild have to
  // stay in scope until the routines are done. As locals of the test they do.
  auto child = [grandchild](Log& log) -> engine::Routine {
    co_await grandchild(log);
    log.push_back("child went on");  // never reached
  };
  auto parent = [child](Log& log) -> engine::Routine {
    try {
      // The exception leaves grandchild in a later frame, passes through child, which ends without
      // its last entry, and arrives here at the await.
      co_await child(log);
    } catch (const std::runtime_error& e) {
      log.push_back(std::string("caught ") + e.what());
    }
    co_await engine::NextFrame{};
    log.push_back("parent done");
  };
  std::vector<std::string> errors;
  auto token = engine::Debug::OnMessage().Add(
      [&](const std::string& message, engine::LogType type, const engine::Object*) {
        if (type == engine::LogType::Error) errors.push_back(message);
      });
  host_->StartCoroutine(parent(log_));
  // The first frame brings the throw and the catch, the second ends the parent; the third is
  // spare.
  Frames(3);
  EXPECT_EQ(log_, (Log{"grandchild throws", "caught lost board", "parent done"}));
  EXPECT_TRUE(errors.empty()) << "a caught exception is not an error";

  // Thrown synchronously (before any wait) and caught by nobody: the outermost routine stops,
  // with one error naming the exception.
  log_.clear();
  auto thrower = []() -> engine::Routine {
    throw std::logic_error("at once");
    // Never reached, but the keyword makes this lambda a coroutine, so the exception is thrown
    // inside the routine and not by the plain call.
    co_return;
  };
  auto outer = [thrower](Log& log) -> engine::Routine {
    co_await thrower();
    log.push_back("outer went on");
  };
  engine::Debug::SetEcho(false);
  host_->StartCoroutine(outer(log_));
  Frames(1);
  engine::Debug::SetEcho(true);
  EXPECT_TRUE(log_.empty());
  // Ends the test when nothing was logged, since the next line reads errors[0].
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("at once"), std::string::npos);
  EXPECT_EQ(engine_.routines().runningCount(), 0u);
  // The listener refers to the local errors vector, while the engine lives on until the fixture is
  // destroyed, so it has to be removed before the test returns.
  engine::Debug::OnMessage().Remove(token);
}

TEST_F(RoutineTest, EndOfFrameRunsAfterLateUpdate) {
  struct Late : engine::MonoBehaviour {
    Log* log;
    void LateUpdate() override { log->push_back("late"); }
  };
  auto* late = engine::GameObject::Create("L")->AddComponent<Late>();
  // Set before the first frame, because LateUpdate uses the pointer without a check.
  late->log = &log_;
  Frames(1);
  // Drops the entry of the first frame, so the log holds exactly one frame's order.
  log_.clear();
  auto r = [](Log& log) -> engine::Routine {
    co_await engine::WaitForEndOfFrame{};
    log.push_back("eof");
  };
  host_->StartCoroutine(r(log_));
  Frames(1);
  EXPECT_EQ(log_, (Log{"late", "eof"}));
}

// Started through HostRoutines, the routine belongs to no object of the scene, so unloading the
// scene does not end it. Six frames make 0.6 s, past its wait of 0.5 s.
TEST_F(RoutineTest, HostRoutinesSurviveSceneUnload) {
  auto r = [](Log& log) -> engine::Routine {
    co_await engine::WaitForSeconds{0.5f};
    log.push_back("host");
  };
  engine::HostRoutines::Start(r(log_));
  engine_.world().UnloadScene(engine_.world().activeScene());
  Frames(6);
  EXPECT_EQ(log_, (Log{"host"}));
}

}  // namespace
