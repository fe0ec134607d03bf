/*
 * Loads the player's display name and three read-only records at start-up, and reads the records
 * again whenever LoadData is called. ReadDataFromServer chains three backend calls, each started
 * from the answer to the one before: account info, the incubator check, then the read-only data.
 * LoadData parses into locals and moves all three records in before it raises OnDataLoaded, so
 * listeners read matching data through the getters. The success callbacks hold a Ref to the
 * manager and test it before touching a member, because an answer can arrive after the manager is
 * gone.
 */
#include "game/services/player_data_manager.h"

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "game/services/backend_session.h"
#include "game/services/cloud_script_records.h"
#include "game/services/playfab_manager.h"

namespace game {

namespace {
// Reads one read-only record; false (with the reader's error on the console) when it is missing
// or does not fit.
template <class T>
bool ReadRecord(const std::map<std::string, backend::protocol::UserDataRecord>& data,
                const std::string& key, T& out) {
  auto it = data.find(key);
  if (it == data.end()) {
    engine::Debug::LogError("[PlayerDataInitializer] The read-only data has no \"" + key + "\"");
    return false;
  }
  std::string error;
  auto json = ParseJson(it->second.value, &error);
  if (json) {
    try {
      // Filled as a local and moved out after from_json succeeds, so a record that does not fit
      // leaves the caller's value untouched. A Json exception falls through to the same log line
      // as a parse error.
      T record;
      from_json(*json, record);
      out = std::move(record);
      return true;
    } catch (const Json::exception& e) {
      error = e.what();
    }
  }
  engine::Debug::LogError("[PlayerDataInitializer] \"" + key + "\" could not be read: " + error);
  return false;
}
}  // namespace

void PlayerDataManager::Init() {
  SetLoadWeight(5);
  AddLoadStage([this](LoadStage& stage) { ReadDataFromServer(stage); }, 5);
  InitCompleted();
}

void PlayerDataManager::ReadDataFromServer(LoadStage& stage) {
  // One item for each answer: the account info advances the first, LoadData the second on behalf
  // of the incubator check, and a good set of records completes the stage.
  stage.SetItems(3);
  PlayFabManager* backendConnection = PlayFabManager::GetInstance();
  if (backendConnection && backendConnection->IsOffline()) return;
  engine::Ref<PlayerDataManager> self(this);
  LoadStage* stagePtr = &stage;
  BackendSession::Current().Client().GetAccountInfo(
      [self, stagePtr](const backend::protocol::AccountInfoResult& result) {
        if (!self) return;
        self->UpdateDisplayName(result.accountInfo.titleInfo.displayName);
        stagePtr->Advance();
        PlayFabManager* connection = PlayFabManager::GetInstance();
        if (!connection) return;
        // The result is not looked at: a failed check also arrives as a record, so the player's
        // records are read either way.
        connection->CallCloudScript(
            CheckIncubatorsStateQuery{},
            [self, stagePtr](const CheckIncubatorStateResult&) {
              if (self) self->LoadData(stagePtr);
            },
            true, false);
      },
      [](const backend::protocol::BackendError& error) {
        engine::Debug::LogError(
            "Playfab Error: " + std::string(backend::protocol::BackendErrorName(error.code)) +
            " | " + error.message);
      });
}

void PlayerDataManager::LoadData(LoadStage* stage) {
  if (stage) stage->Advance();
  PlayFabManager* backendConnection = PlayFabManager::GetInstance();
  if (backendConnection && backendConnection->IsOffline()) return;
  engine::Ref<PlayerDataManager> self(this);
  BackendSession::Current().Client().GetUserReadOnlyData(
      {},
      [self, stage](const backend::protocol::ReadOnlyDataResult& result) {
        if (!self) return;
        // The chain of tests below stops at the first bad record, so the log names one key even
        // when several are broken.
        PlayerData::SelectionData selection;
        PlayerData::IncubatorsData incubators;
        PlayerData::MonstersCollectionData monsters;
        // All three or none: a broken record keeps the previous ones and raises nothing.
        if (!ReadRecord(result.data, "selection", selection) ||
            !ReadRecord(result.data, "incubators", incubators) ||
            !ReadRecord(result.data, "monsters", monsters))
          return;
        self->selection_ = std::move(selection);
        self->incubators_ = std::move(incubators);
        self->monsters_ = std::move(monsters);
        self->OnDataLoaded.Raise();
        // Null on a reload outside start-up, where there is no progress to report.
        if (stage) stage->Complete();
      },
      [](const backend::protocol::BackendError& error) {
        engine::Debug::LogError("[PlayerDataInitializer] GetUserReadOnlyData Error: " +
                                error.message);
      });
}

void PlayerDataManager::UpdateDisplayName(const std::string& name) {
  // An empty name is neither stored nor announced; display_name_ keeps its value until a later
  // call brings a real name.
  if (name.empty()) {
    auto* canvas = engine::GameObject::Find("UI/UI Canvas");
    auto* screen = engine::Resources::Load(NameInputTemplate);
    if (canvas && screen) {
      engine::GameObject* copy = engine::Instantiate(screen, canvas->transform());
      // The player must choose a name: the screen cannot be closed.
      if (auto* close = copy->transform()->Find("CloseButton"))
        close->gameObject()->SetActive(false);
    }
    return;
  }
  display_name_ = name;
  OnDisplayNameUpdated.Raise(name);
}

}  // namespace game
