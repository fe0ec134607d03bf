#pragma once
// The game's connection to its backend, a start-up loader (weight 20) with six stages: check the
// connection, log the device in, pin the cloud-function revision and run "InitPlayer" with a
// server-clock sync, make the data managers, read the catalogue, read the player's combined data.
// The catalogue and the player data reach the data managers through two events, in the order
// the managers were made. It also keeps the server clock, re-reads the balances on request and
// runs every cloud function (CallCloudScript).
//
// With the offline setting on it keeps copies of the last catalogue and player data in
// "<persistent data>/cache/" ("catalog.json", "playerinfo.json") and the last player id in the
// preference "playerId"; when the connection check then fails it starts from those copies and
// IsOffline stays set for the run.
//
// The backend: the embedded one unless `backendUrl` (or the configuration var "backend_url")
// names a backendd address. The offline setting is the configuration var "offline_load" when
// the configuration has it, else the scene's `offlineLoad`.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "game/foundation/extensions/date_time.h"
#include "game/foundation/game_debug.h"
#include "game/services/cloud_script.h"
#include "game/services/game_data_manager.h"

namespace game {

class PlayFabManager : public GameController<PlayFabManager> {
 public:
  using CatalogDataDelegate = std::function<void(const CatalogItems& items)>;
  using PlayerDataDelegate = std::function<void(const PlayerCombinedInfo& info)>;

  static constexpr int CLOUDSCRIPT_MAX_RETRIES = 3;
  static constexpr float CLOUDSCRIPT_RETRY_DELAY = 2.0f;
  static constexpr int CLOUDSCRIPT_MIN_VERSION = 560;
  static constexpr const char* CatalogCacheFile = "catalog.json";
  static constexpr const char* PlayerInfoCacheFile = "playerinfo.json";
  static constexpr const char* PlayerIdPreference = "playerId";

  GameDebug::Tag DebugTag() const override { return GameDebug::Tag::Playfab; }

  // Scene settings.
  int cloudScriptRevision = 0;
  bool offlineLoad = false;
  std::string backendUrl;

  bool IsOffline() const { return is_offline_; }
  bool IsTester() const { return is_tester_; }
  const std::string& PlayerID() const { return player_id_; }
  const std::string& androidID() const { return android_id_; }
  const std::string& offlineCachePath() const { return offline_cache_path_; }
  const std::vector<GameDataManagerBase*>& dataManagers() const { return data_managers_; }

  // The server clock: Unix seconds, and the same as a UTC date-time.
  double CurrentTime() const;
  DateTime CurrentDateTime() const;
  void SyncCurrentTime(std::function<void()> callback);

  // Re-reads the two balances into the currency manager.
  void UpdateCurrencies();

  // Runs a cloud function: up to three attempts 2 s apart with retry (one without), a balance
  // refresh after a success when asked; the callback (may be empty) always gets a record.
  template <class Query>
  void CallCloudScript(Query query, std::function<void(const typename Query::Result&)> callback,
                       bool retry = true, bool updateCurrencies = false) {
    auto shared = std::make_shared<const Query>(std::move(query));
    auto call = std::make_shared<CloudCall>();
    call->query = shared;
    if (callback) {
      call->finish = [shared, callback = std::move(callback)](const Json* answer,
                                                              const std::string* error) {
        if (error)
          callback(shared->BuildError(*error));
        else
          callback(shared->BuildResponse(answer));
      };
    }
    call->attemptsLeft = retry ? CLOUDSCRIPT_MAX_RETRIES : 1;
    call->updateCurrencies = updateCurrencies;
    StartCoroutine(RunCloudCall(std::move(call)));
  }

  engine::Event<const CatalogItems&> OnCatalogDataLoaded;
  engine::Event<const PlayerCombinedInfo&> OnPlayerDataLoaded;

  void Init() override;
  void Load() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  struct CloudOutcome;
  struct CloudCall {
    std::shared_ptr<const CloudScriptQueryBase> query;
    std::function<void(const Json* answer, const std::string* error)> finish;
    int attemptsLeft = 1;
    bool repeat = false;
    bool updateCurrencies = false;
    std::string requestId;
    std::shared_ptr<CloudOutcome> outcome;
  };

  void ApplySettings();
  void PrepareOffline();
  bool StartBackend();

  void CheckConnectionStage(LoadStage& stage);
  void LoginToPlayFab(LoadStage& stage);
  void InitPlayer(LoadStage& stage);
  void LoadDataManagers(LoadStage& stage);
  void LoadCatalogItems(LoadStage& stage);
  void LoadPlayerData(LoadStage& stage);
  void RunInitPlayer(LoadStage* stage);
  void CreateDataManagers();

  bool CheckForSupportedMobilePlatform() const;
  std::string GetDeviceId() const;
  bool WriteCache(const char* file, const std::string& text) const;
  std::optional<std::string> ReadCache(const char* file) const;

  engine::Routine RunCloudCall(std::shared_ptr<CloudCall> call);
  void SendAttempt(CloudCall& call);
  // False when the call has ended (its callback has run).
  bool HandleAnswer(CloudCall& call);

  bool is_tester_ = false;
  bool is_offline_ = false;
  bool settings_applied_ = false;
  std::string android_id_;
  std::string player_id_;
  std::string offline_cache_path_;
  std::vector<GameDataManagerBase*> data_managers_;
  bool data_managers_made_ = false;
  float last_current_time_sync_ = 0.0f;
  double last_current_time_value_ = 0.0;
};

}  // namespace game
