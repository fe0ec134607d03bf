// Two game processes play one spawn, fight and defeat through relayd, started here on a
// loopback port chosen at run time. The device processes are this test program again, running
// the disabled test below with the relay's port and key in their environment.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/transform.h"
#include "game/battle/arena/arena_logic.h"
#include "tests/common/child_process.h"
#include "tests/common/match_harness.h"
#include "tests/common/test_dir.h"

namespace {

namespace fs = std::filesystem;
using game::Team;
using test_support::Clock;
using Side = game::SpawnLocator::SpawnSide;

TEST(MatchOverRelayd, TwoProcessesPlayTheSameSpawnFightAndDefeat) {
  const fs::path dir = testing_support::TestDir();
  auto relayd = test_support::StartRelaydChild(MONSTER_RELAYD_PATH, dir, "match-relayd-test-key");
  ASSERT_FALSE(relayd.port.empty()) << relayd.process->output;
  auto pair = test_support::RunDevicePair(relayd, "MatchOverRelayd.DISABLED_Device");
  ASSERT_TRUE(pair.aliceWaited) << pair.alice->output;
  auto& alice = pair.alice;
  auto& bob = pair.bob;
  EXPECT_EQ(pair.aliceExit, 0) << alice->output;
  EXPECT_EQ(pair.bobExit, 0) << bob->output;
  // Both saw Bob's monster fall to Alice's, once, and Alice's still standing.
  for (auto* d : {alice.get(), bob.get()}) {
    EXPECT_NE(d->output.find("DEFEATED 01-001 by 01-000"), std::string::npos) << d->output;
    EXPECT_EQ(d->output.find("DEFEATED 01-000"), std::string::npos) << d->output;
  }
  EXPECT_NE(alice->output.find("SEEN 01-001 Red"), std::string::npos) << alice->output;
  EXPECT_NE(bob->output.find("SEEN 01-000 Red"), std::string::npos) << bob->output;
}

// One device, run as a process by the test above (disabled, so it runs only there): Alice
// launches 01-000 on her left lane, Bob 01-001 on his right lane (the same strip); each walks
// its monster to the middle by hand, and each device hits the other's monster, Alice harder.
TEST(MatchOverRelayd, DISABLED_Device) {
  const char* port = std::getenv("MONSTER_MATCH_PORT");
  const char* user = std::getenv("MONSTER_MATCH_USER");
  const char* keyFile = std::getenv("MONSTER_MATCH_KEY_FILE");
  if (!port || !user || !keyFile) GTEST_SKIP() << "run by MatchOverRelayd tests only";
  std::string key;
  std::getline(std::ifstream(keyFile), key);
  const bool isAlice = std::string(user) == "alice";

  match_harness::RegisterHarnessTypes();
  match_harness::Device d({}, user, false);
  d.client->SetAuthValues(relay::testing::AuthFor(user, std::time(nullptr) + 3600, key));
  ASSERT_TRUE(d.client->Connect("127.0.0.1", static_cast<std::uint16_t>(std::atoi(port)), "1.0"));
  // The wire needs real time: frames are paced to the wall clock (bounded).
  auto runUntil = [&](auto done, double seconds) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && Clock::now() < end) {
      d.Step(1.0f / 60.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
  };
  ASSERT_TRUE(runUntil([&] { return d.client->inLobby(); }, 10));
  if (isAlice) {
    d.client->CreateRoom("", relay::RoomOptions{});
    ASSERT_TRUE(runUntil([&] { return d.client->inRoom(); }, 10));
    std::printf("WAITING\n");
    std::fflush(stdout);
  } else {
    d.client->JoinRandomRoom();
  }
  ASSERT_TRUE(runUntil(
      [&] {
        return d.client->inRoom() && d.client->currentRoom()->playerCount() == 2 &&
               d.client->timeSynchronized();
      },
      20));

  d.manager->Load();
  ASSERT_TRUE(runUntil([&] { return d.manager->Playing(); }, 20));
  const char* mine = isAlice ? "01-000" : "01-001";
  const char* theirs = isAlice ? "01-001" : "01-000";
  auto* own = d.manager->GetMonsterController(Team::Blue, mine);
  auto* other = d.manager->GetMonsterController(Team::Red, theirs);
  std::vector<std::string> defeats;
  auto watch = [&](game::MonsterController* c) {
    c->OnSpawnCompleted.Add([&defeats, c](game::Monster* m) {
      std::printf("SEEN %s %s\n", c->Code().c_str(), m->IsLocal() ? "Blue" : "Red");
      m->OnDefeated.Add([&defeats, c](game::BattleUnit*, game::BattleUnit* by) {
        auto* killer = dynamic_cast<game::Monster*>(by);
        std::printf("DEFEATED %s by %s\n", c->Code().c_str(),
                    killer && killer->Controller() ? killer->Controller()->Code().c_str() : "-");
        defeats.push_back(c->Code());
      });
    });
  };
  watch(own);
  watch(other);
  d.manager->SpawnMonster(
      own, d.Arena()->GetSpawnLocator(isAlice ? Side::Left : Side::Right, Team::Blue));
  ASSERT_TRUE(runUntil([&] { return own->GetMonster() && other->GetMonster(); }, 10));
  own->GetMonster()->transform()->SetPosition(isAlice ? glm::vec3(-8, 0, -2) : glm::vec3(8, 0, -3));
  // Each side hits the other's monster once it has chosen it as its target.
  const float hit = isAlice ? 60.0f : 20.0f;
  double nextHit = 0;
  const auto end = Clock::now() + std::chrono::seconds(20);
  while (defeats.empty() && Clock::now() < end) {
    game::Monster* me = own->GetMonster();
    game::Monster* them = other->GetMonster();
    const double now = d.client->networkTime();
    if (me && them && me->TargetUnit() == them && now >= nextHit) {
      them->ReceiveDamage(me, hit, false);
      nextHit = now + 0.25;
    }
    d.Step(1.0f / 60.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_FALSE(defeats.empty());
  // Stay a moment, so that a second defeat would show and the other device hears the last
  // calls before we leave.
  runUntil([] { return false; }, 1.0);
  std::fflush(stdout);
  d.client->Disconnect();
  d.Step(1.0f / 60.0f);
}

}  // namespace
