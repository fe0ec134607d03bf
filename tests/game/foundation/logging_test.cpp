/*
 * Checks what the logger records in memory and what it writes to its rotating files. A Run stands
 * for one start of the game: building it opens a log slot, and leaving its scope shuts the engine
 * down. Creating several over the same folder plays several starts in a row, with the index file
 * carrying the slot number from one to the next. Lines arrive through game code, engine entry
 * points, console messages and controllers, and all end up in the same list of entries.
 */
#include <gtest/gtest.h>

#include "tests/common/test_dir.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "engine/runtime/engine.h"
#include "game/foundation/game_debug.h"

namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& p) {
  // A file that cannot be opened gives an empty string, so a missing file and an empty one look
  // alike.
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class LoggingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing_support::TestDir("logs");
    // An index left by an earlier test would shift the first slot, so the folder starts out empty.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  // One run of the game: an engine with the logging loader.
  struct Run {
    std::unique_ptr<engine::Engine> engine;
    game::EngineLogManager* log = nullptr;
    explicit Run(const fs::path& dir) {
      engine::EngineDef d;
      // Set before the engine is built, since the log files are placed under this path.
      d.persistentDataPath = dir.string();
      engine = std::make_unique<engine::Engine>(d);
      auto* go = engine::GameObject::Create("Logging");
      log = go->AddComponent<game::EngineLogManager>();
      go->AddComponent<game::GameDebug>();
    }
  };
  fs::path dir_;
};

TEST_F(LoggingTest, SlotsRotateOverThreeRunsAndKeepThePreviousOnes) {
  // Four runs over three slots: runs 0, 1 and 2 fill slots 0, 1 and 2, and run 3 wraps round to
  // slot 0.
  for (int run = 0; run < 4; ++run) {
    Run r(dir_);
    game::GameDebug::LogInfo("run {0}", run);
  }
  EXPECT_EQ(Slurp(dir_ / "log.index"), "0");
  EXPECT_NE(Slurp(dir_ / "log.0.txt").find("- run 3"), std::string::npos);
  EXPECT_EQ(Slurp(dir_ / "log.0.txt").find("- run 0"), std::string::npos) << "the slot is emptied";
  EXPECT_NE(Slurp(dir_ / "log.1.txt").find("- run 1"), std::string::npos);
  EXPECT_NE(Slurp(dir_ / "log.2.txt").find("- run 2"), std::string::npos);
}

TEST_F(LoggingTest, FirstRunAndDamagedIndexStartAtSlotZero) {
  { Run r(dir_); }
  EXPECT_EQ(Slurp(dir_ / "log.index"), "0");
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // next run reads it. The index held 0, and an intact one would have moved on to 1; ending at 0
  // again shows that the damaged text was dropped.
  std::ofstream(dir_ / "log.index") << "garbage";
  { Run r(dir_); }
  EXPECT_EQ(Slurp(dir_ / "log.index"), "0");
}

TEST_F(LoggingTest, LineFormatTagsAndPlaceholders) {
  Run r(dir_);
  game::GameDebug::LogInfo(game::GameDebug::Tag::CloudScript,
                           "Error getting player virtual currency");
  // Without arguments the text is not treated as a format, so messages that happen to contain
  // braces come through unchanged.
  game::GameDebug::LogError("kept {0}");
  game::GameDebug::LogWarning("value {0}", 42);
  const auto& lines = game::EngineLogManager::logManager()->entries();
  ASSERT_EQ(lines.size(), 3u);
  // Level letter, tag, date and time with a four-digit last part, then the message. The time
  // varies, so its shape is matched and not its value.
  std::regex line(
      R"(I / \[CloudScript - \d\d/\d\d/\d{4} \d\d:\d\d:\d\d:\d{4}\] - Error getting player virtual currency)");
  EXPECT_TRUE(std::regex_match(lines[0], line)) << lines[0];
  EXPECT_NE(lines[1].find("E / [General - "), std::string::npos);
  EXPECT_NE(lines[1].find("] - kept {0}"), std::string::npos) << "no arguments: braces stay";
  EXPECT_NE(lines[2].find("W / [General"), std::string::npos);
  EXPECT_NE(lines[2].find("] - value 42"), std::string::npos);
  // Read while the run is still alive: each line must reach the file as it is logged, not at
  // shutdown.
  std::string file = Slurp(dir_ / "log.0.txt");
  EXPECT_EQ(file, lines[0] + "\n" + lines[1] + "\n" + lines[2] + "\n");
}

TEST_F(LoggingTest, EngineEntryPointsTakeAMessageWithArgumentsOrATagAndAMessage) {
  Run r(dir_);
  using game::EngineLogManager;
  engine::Debug::SetEcho(false);
  EngineLogManager::LogInfo("x {0}", "y");
  EngineLogManager::LogWarning("{0} of {1}", 1, 3);
  EngineLogManager::LogError("as is {0}");
  // The tag has a type of its own, which keeps a tagged message apart from a message followed by
  // an argument.
  EngineLogManager::LogInfo(EngineLogManager::LogTag{"UI"}, "tagged {0}", "z");
  EngineLogManager::LogError(EngineLogManager::LogTag{"Audio"}, "kept {0}");
  engine::Debug::SetEcho(true);
  const auto& lines = EngineLogManager::logManager()->entries();
  // Start and end of each line; the time in between is left out because it changes.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"I / [Engine - ", "] - x y"},
      {"W / [Engine - ", "] - 1 of 3"},
      {"E / [Engine - ", "] - as is {0}"},
      {"I / [UI - ", "] - tagged z"},
      {"E / [Audio - ", "] - kept {0}"}};
  ASSERT_EQ(lines.size(), expected.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Searching backwards from position 0 can match only there, so a result of 0 means the line
    // starts with this text.
    EXPECT_EQ(lines[i].rfind(expected[i].first, 0), 0u) << lines[i];
    EXPECT_TRUE(lines[i].ends_with(expected[i].second)) << lines[i];
  }
}

TEST_F(LoggingTest, ConsoleMessagesAreCapturedOnceWithTheEngineTag) {
  Run r(dir_);
  int echoes = 0;
  auto token = engine::Debug::OnMessage().Add(
      [&](const std::string&, engine::LogType, const engine::Object*) { ++echoes; });
  engine::Debug::SetEcho(false);
  engine::Debug::LogWarning("disk nearly full");
  engine::Debug::LogException("boom", "at Foo()");
  // Assertions reach the console listeners but leave no log entry.
  engine::Debug::LogAssertion("ignored");
  game::GameDebug::LogInfo("from code");
  engine::Debug::SetEcho(true);
  // The callback refers to a local counter, so it has to be gone before the test returns.
  engine::Debug::OnMessage().Remove(token);
  const auto& lines = game::EngineLogManager::logManager()->entries();
  // The warning, the exception and the code line. The last one is also echoed to the console, and
  // capturing that echo would add a fourth entry.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].rfind("W / [Engine - ", 0), 0u);
  // The stack trace follows the exception's message on a new line within the same entry.
  EXPECT_NE(lines[1].find("] - boom\nat Foo()"), std::string::npos);
  EXPECT_EQ(lines[2].rfind("I / [General", 0), 0u);
  EXPECT_EQ(echoes, 4) << "three console writes and one echo of the code line, none repeated";
}

TEST_F(LoggingTest, UnwritableFolderKeepsTheGameGoing) {
  if (::geteuid() == 0) {
    // Root ignores folder rights: use a path under a regular file instead.
    std::ofstream(dir_ / "file") << "x";
    Run r(dir_ / "file" / "sub");
    engine::Debug::SetEcho(false);
    game::GameDebug::LogInfo("still here");
    engine::Debug::SetEcho(true);
    EXPECT_FALSE(game::EngineLogManager::logManager()->writable());
    // The line is still kept in memory when no file can be written.
    EXPECT_EQ(game::EngineLogManager::logManager()->entries().size(), 1u);
    return;
  }
  fs::create_directories(dir_ / "ro");
  ::chmod((dir_ / "ro").c_str(), 0500);
  // Mode 0500 lets the owner list and enter the folder but not create files in it. The rights are
  // given back at the end so the folder can be cleared later.
  Run r(dir_ / "ro");
  game::GameDebug::LogInfo("still here");
  EXPECT_FALSE(game::EngineLogManager::logManager()->writable());
  ::chmod((dir_ / "ro").c_str(), 0700);
}

// Declares no tag, so its lines appear under General.
struct Plain : game::GameController<Plain> {
  void Init() override { InitCompleted(); }
};
struct Backendish : game::GameController<Backendish> {
  // Overriding this is all it takes to move a controller's lines to another tag.
  game::GameDebug::Tag DebugTag() const override { return game::GameDebug::Tag::Playfab; }
  void Init() override { InitCompleted(); }
};

TEST_F(LoggingTest, ControllersLogUnderTheirTagAndAreFoundOnce) {
  Run r(dir_);
  auto* a = engine::GameObject::Create("A")->AddComponent<Plain>();
  // A second instance on purpose: the lookup below has to settle on one and log a caution.
  engine::GameObject::Create("B")->AddComponent<Plain>();
  auto* b = engine::GameObject::Create("C")->AddComponent<Backendish>();
  EXPECT_EQ(Plain::GetInstance(), a);
  a->LogInfo("plain");
  b->LogError("Connection Unavailable.");
  // A reference to the live list, so later lines show up in it too.
  const auto& lines = game::EngineLogManager::logManager()->entries();
  int cautions = 0;
  for (const auto& l : lines)
    cautions += l.find("Caution! There are many instances") != std::string::npos;
  EXPECT_EQ(cautions, 1);
  // Answered from the cached instance. Another caution here would push the two controller lines
  // away from the end, where they are checked next.
  EXPECT_EQ(Plain::GetInstance(), a);
  EXPECT_NE(lines[lines.size() - 2].find("[General - "), std::string::npos);
  EXPECT_EQ(lines.back().rfind("E / [Playfab - ", 0), 0u);
  EXPECT_NE(lines.back().find("] - Connection Unavailable."), std::string::npos);
  engine::Object::Destroy(a->gameObject());
  // The frame lets the destruction take effect; the search can then find the instance on B.
  r.engine->Step(0.016f);
  EXPECT_NE(Plain::GetInstance(), nullptr) << "searches again once the cached one is gone";
}

}  // namespace
