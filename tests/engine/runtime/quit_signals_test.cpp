/*
 * Raises real signals in the test process and follows them into the engine's frame loop, where the
 * quit callback and the saving of preferences are expected. The death test leaves no frame between
 * two signals and expects the second to kill the process.
 */
#include "engine/runtime/quit_signals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include "engine/core/game_object.h"
#include "engine/runtime/player_prefs.h"
#include "tests/common/test_engine_def.h"

namespace {

struct QuitRecorder : engine::Component {
  int* quits = nullptr;
  void OnApplicationQuit() override { ++*quits; }
};

// Each signal goes through the application's quit path: components hear it, the preferences
// reach their file, and a run stops after the frame that saw it.
TEST(QuitSignals, TermAndIntQuitThroughTheApplication) {
  for (int number : {SIGTERM, SIGINT}) {
    const auto dir = testing_support::TestDir();
    engine::EngineDef def;
    def.persistentDataPath = dir.string();
    engine::Engine engine(def);
    engine::QuitOnSignals(engine);
    int quits = 0;
    engine::GameObject::Create("Recorder")->AddComponent<QuitRecorder>()->quits = &quits;
    engine::PlayerPrefs::SetInt("unsaved", 7);
    engine.Run(2);

    std::raise(number);
    EXPECT_FALSE(engine.quitRequested()) << "the handler itself only raises a flag";
    const int before = engine.time().frameCount;
    // A hundred frames are asked for, so a count of before + 1 shows that the quit request cut the
    // run short.
    engine.Run(100);
    EXPECT_TRUE(engine.quitRequested()) << number;
    EXPECT_EQ(engine.time().frameCount, before + 1) << "the run stops after that frame";
    EXPECT_EQ(quits, 1);
    engine::PlayerPrefsStore reread((dir / "prefs.json").string());
    EXPECT_EQ(reread.GetInt("unsaved", 0), 7) << "the quit path saved the preferences";
  }
}

TEST(QuitSignalsDeathTest, ASecondSignalBeforeTheFrameEndsTheProcess) {
  // The block runs in a child process, so the signal ends that child and the test program carries
  // on to check how it died.
  EXPECT_EXIT(
      {
        engine::Engine engine(testing_support::TestEngineDef());
        engine::QuitOnSignals(engine);
        std::raise(SIGTERM);
        std::raise(SIGTERM);
      },
      testing::KilledBySignal(SIGTERM), "");
}

}  // namespace
