#pragma once
// The start-up scene's service part, built in code: a loader manager over the logging loader,
// the backend connection, the update check and the player-data loader, and the UI canvas the
// overlays go under.
#include <functional>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/battle/match/game_manager.h"
#include "game/foundation/game_debug.h"
#include "game/foundation/loader_manager.h"
#include "game/services/player_data_manager.h"
#include "game/services/playfab_manager.h"
#include "game/services/update_game_checker.h"

namespace services_test {

struct ServicesScene {
  game::LoaderManager* manager = nullptr;
  game::PlayFabManager* backend = nullptr;
  game::UpdateGameChecker* updateCheck = nullptr;
  game::PlayerDataManager* playerData = nullptr;

  bool Loaded() const { return manager && manager->Loaded(); }
};

// `configure` sets the backend connection's scene values before it wakes.
inline ServicesScene MakeServicesScene(
    const std::function<void(game::PlayFabManager&)>& configure = {},
    const std::string& applicationVersion = "1.0.0") {
  ServicesScene scene;
  auto* ui = engine::GameObject::Create("UI");
  auto* canvas = engine::GameObject::Create("UI Canvas", ui->transform());
  canvas->AddComponent<engine::RectTransform>();
  canvas->AddComponent<engine::Canvas>();

  auto* root = engine::GameObject::Create("Managers");
  root->SetActive(false);
  auto* logging = engine::GameObject::Create("Logging", root->transform());
  auto* debug = logging->AddComponent<game::GameDebug>();
  auto* backend = engine::GameObject::Create("Backend", root->transform());
  scene.backend = backend->AddComponent<game::PlayFabManager>();
  if (configure) configure(*scene.backend);
  auto* check = engine::GameObject::Create("UpdateChecker", root->transform());
  scene.updateCheck = check->AddComponent<game::UpdateGameChecker>();
  scene.updateCheck->applicationVersion = applicationVersion;
  auto* data = engine::GameObject::Create("PlayerData", root->transform());
  scene.playerData = data->AddComponent<game::PlayerDataManager>();
  engine::GameObject::Create("Match", root->transform())->AddComponent<game::GameManager>();
  scene.manager = root->AddComponent<game::LoaderManager>();
  scene.manager->loaders = {debug, scene.backend, scene.updateCheck, scene.playerData};
  root->SetActive(true);
  return scene;
}

}  // namespace services_test
