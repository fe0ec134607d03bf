// The game's own match-making services, with the match controller in the scene and no backend
// connection: the manager then runs offline, and a finished match clears its state.
#include <gtest/gtest.h>

#include "game/battle/match/game_manager.h"
#include "game/battle/match/photon_manager.h"
#include "game/battle/match/relay_engine_service.h"
#include "tests/game/battle/match/match_test_support.h"

namespace {

TEST(GameMatchMakingServices, WithoutABackendTheStoredTokenServesAndTheMatchEndIsHeard) {
  engine::Engine engine(match_testing::DeviceEngineDef("services"));
  engine.prefs().SetString(game::PhotonManager::TokenPreference, "kept-token");
  auto* match = engine::GameObject::Create("Match")->AddComponent<game::GameManager>();
  auto* manager = engine::GameObject::Create("Photon")->AddComponent<game::PhotonManager>();
  manager->Load();
  ASSERT_TRUE(manager->IsLoaded());
  EXPECT_EQ(manager->photonToken, "kept-token");
  EXPECT_EQ(&manager->client(), &game::RelayEngineService::Client());

  // The computer match: the relay goes offline with a room of one.
  manager->services().LoadRegularAIGame();
  EXPECT_TRUE(manager->client().offlineMode());
  EXPECT_TRUE(manager->client().inRoom());
  manager->isBot = true;
  EXPECT_EQ(manager->GetPlayerByActorID(5), manager->LocalPlayer());

  match->FinishGame();
  EXPECT_FALSE(manager->isBot);
  EXPECT_FALSE(manager->client().offlineMode());
  engine.Step(1.0f / 60.0f);
}

}  // namespace
