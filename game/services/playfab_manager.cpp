/*
 * Brings the game online, or starts it from cached copies, and then serves as the gateway for
 * cloud functions. Load settles the configuration and starts the backend session before the stages
 * registered in Init run. The stages pass state forward through members: the connection check sets
 * is_offline_, login sets the player id, and InitPlayer sets the revision and tester flag that
 * SendAttempt reads. Data managers are made before the catalogue and player data are raised as
 * events. Each cloud call has its own CloudCall record, driven by RunCloudCall through SendAttempt
 * and HandleAnswer until the latter returns false.
 */
#include "game/services/playfab_manager.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "engine/core/file_io.h"
#include "engine/json/json_reader.h"
#include "engine/runtime/application.h"
#include "engine/runtime/player_prefs.h"
#include "engine/runtime/time.h"
#include "game/data/config.h"
#include "game/foundation/extensions/number_extensions.h"
#include "game/screens/overlays/ui_playfab_load_screen.h"
#include "game/services/backend_session.h"
#include "game/services/cloud_script_records.h"
#include "game/services/currency_manager.h"
#include "game/services/device_id.h"
#include "game/services/service_hooks.h"

namespace game {

namespace protocol = backend::protocol;

namespace {
// The casts to unsigned char matter: std::isspace is undefined for a negative char, which bytes
// outside ASCII can be.
std::string Trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
    text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    text.remove_suffix(1);
  return std::string(text);
}

// Accepts a whole decimal int or nothing: " 561 " gives 561, while "561a", an empty text and a
// number too large for int give nullopt. The trim is needed because std::from_chars does not skip
// leading spaces.
std::optional<int> ParseDecimal(std::string_view text) {
  const std::string t = Trimmed(text);
  int value = 0;
  auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  if (t.empty() || ec != std::errc{} || ptr != t.data() + t.size()) return std::nullopt;
  return value;
}

// Ignores case and outer spaces, so " True " is true; other spellings such as "1" give nullopt,
// which lets the caller keep its present value.
std::optional<bool> ParseBool(std::string_view text) {
  std::string t = Trimmed(text);
  std::transform(t.begin(), t.end(), t.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (t == "true") return true;
  if (t == "false") return false;
  return std::nullopt;
}

float RealtimeClock() {
  return static_cast<float>(engine::Time::realtimeSinceStartup());
}
}  // namespace

void PlayFabManager::Fields(engine::FieldVisitor& v) {
  GameController::Fields(v);
  v.Field("cloudScriptRevision", cloudScriptRevision);
  v.Field("offlineLoad", offlineLoad);
  v.Field("backendUrl", backendUrl);
}

// [SECTION] Set-up

void PlayFabManager::Init() {
  // Uses the scene's offlineLoad; ApplySettings calls it again if the configuration later switches
  // the setting on.
  PrepareOffline();
  SetLoadWeight(20);
  AddLoadStage([this](LoadStage& s) { CheckConnectionStage(s); }, 1);
  AddLoadStage([this](LoadStage& s) { LoginToPlayFab(s); }, 5);
  AddLoadStage([this](LoadStage& s) { InitPlayer(s); }, 1);
  AddLoadStage([this](LoadStage& s) { LoadDataManagers(s); }, 1);
  AddLoadStage([this](LoadStage& s) { LoadCatalogItems(s); }, 10);
  AddLoadStage([this](LoadStage& s) { LoadPlayerData(s); }, 20);
  InitCompleted();
}

void PlayFabManager::PrepareOffline() {
  if (!offlineLoad) return;
  offline_cache_path_ = engine::Application::persistentDataPath() + "/cache/";
  std::error_code ec;
  std::filesystem::create_directories(offline_cache_path_, ec);
  if (ec) LogError("The offline cache folder could not be made: " + ec.message());
  // Restores the id saved by an earlier login, so PlayerID has a value in an offline run too; a
  // successful login replaces it.
  player_id_ = engine::PlayerPrefs::GetString(PlayerIdPreference);
}

// The configuration is read by the time the loaders run: its vars override the scene values.
void PlayFabManager::ApplySettings() {
  // The overrides are applied once, so a second Load does not undo a value changed since.
  if (settings_applied_) return;
  settings_applied_ = true;
  if (Config* config = Config::GetInstance()) {
    if (config->HasVar("offline_load")) {
      const bool configured = config->Var("offline_load");
      // When both values are true, Init has already prepared the cache folder, so only a change
      // needs work here.
      if (configured != offlineLoad) {
        offlineLoad = configured;
        if (offlineLoad) PrepareOffline();
      }
    }
    if (config->HasVar("backend_url")) backendUrl = config->Var("backend_url").ToString();
  }
}

// A session that is already running is not restarted: a changed backendUrl has no effect on it,
// and the result tells whether its first start succeeded.
bool PlayFabManager::StartBackend() {
  BackendSession& session = BackendSession::Current();
  if (session.started()) return session.startError().empty();
  BackendSessionDef def = DefaultBackendSessionDef();
  def.backendUrl = backendUrl;
  return session.Start(def);
}

void PlayFabManager::Load() {
  // Must come before StartBackend, which copies backendUrl into the session definition.
  ApplySettings();
  StartBackend();
  GameController::Load();
}

// [SECTION] Stages

void PlayFabManager::CheckConnectionStage(LoadStage& stage) {
  LogInfo("Checking Internet Connection...");
  engine::Ref<PlayFabManager> self(this);
  // The stage is kept as a plain pointer and used once the answer arrives, so it must outlive the
  // request. The Ref guards the manager alone. The other stages follow the same pattern.
  LoadStage* s = &stage;
  CheckConnectionWithCause([self, s](bool hasConnection, const std::string& failure) {
    if (!self) return;
    if (hasConnection) {
      s->Complete();
    } else if (!self->offlineLoad) {
      // The address and the cause, so that a mistyped or stopped backend is told apart from a
      // device without network.
      self->LogError("Connection Unavailable. No answer from the backend at " + failure);
    } else {
      self->LogInfo("Connection Unvailable. Offline Load started.");
      // Set just here, and only with offlineLoad on. The login, InitPlayer, catalogue and player
      // data stages test it to avoid the backend.
      self->is_offline_ = true;
      s->Complete();
    }
  });
}

bool PlayFabManager::CheckForSupportedMobilePlatform() const {
  // The headless Linux build is this game's development and server-side player; it has a device
  // id of its own like the phones.
  switch (engine::Application::platform()) {
    case engine::RuntimePlatform::Android:
    case engine::RuntimePlatform::IPhonePlayer:
    case engine::RuntimePlatform::LinuxPlayer:
      return true;
    default:
      return false;
  }
}

// An empty result means that the platform has no usable id; LoginToPlayFab then stops before it
// sends a request.
std::string PlayFabManager::GetDeviceId() const {
  if (!CheckForSupportedMobilePlatform()) {
    LogError("Must be using android or ios platforms to use device id.");
    return {};
  }
  return DeviceId::Get();
}

void PlayFabManager::LoginToPlayFab(LoadStage& stage) {
  if (offlineLoad && is_offline_) {
    stage.Complete();
    return;
  }
  LogInfo("Login to PlayFab...");
  // Stored before the request goes out and cleared again if the login fails.
  android_id_ = GetDeviceId();
  if (android_id_.empty()) return;

  auto& client = BackendSession::Current().Client();
  protocol::LoginRequest request;
  request.deviceId = android_id_;
  request.titleId = backend::DefaultBackendClientDef().titleId;
  request.createAccount = true;
  request.getPlayerProfile = true;
  engine::Ref<PlayFabManager> self(this);
  LoadStage* s = &stage;
  client.LoginWithDeviceId(
      request,
      [self, s](const protocol::LoginResult& result) {
        if (!self) return;
        self->LogInfo("Logged to PlayFab.");
        self->player_id_ = result.playerId;
        // Saved for a later offline start, where PrepareOffline reads it back.
        if (self->offlineLoad) {
          engine::PlayerPrefs::SetString(PlayerIdPreference, result.playerId);
          engine::PlayerPrefs::Save();
        }
        s->Complete();
      },
      [self](const protocol::BackendError& error) {
        if (!self) return;
        self->android_id_.clear();
        if (error.code == protocol::BackendErrorCode::AccountNotFound)
          self->LogError("No account matches this device id.");
        else
          // A server that answers but is no backend of this game (or a broken one) is named
          // with what it said.
          self->LogError("Login failed at the backend " + BackendSession::Current().baseUrl() +
                         ": " + error.message);
      });
}

// Reads the title data, then the player's read-only data, and then runs InitPlayerQuery. The
// requests are nested because the cloud call needs both earlier answers: the first supplies the
// revision, the second tells whether the player is a tester.
void PlayFabManager::InitPlayer(LoadStage& stage) {
  if (offlineLoad && is_offline_) {
    stage.Complete();
    return;
  }
  auto& client = BackendSession::Current().Client();
  engine::Ref<PlayFabManager> self(this);
  LoadStage* s = &stage;
  protocol::TitleDataRequest titleRequest;
  titleRequest.keys = {"cloudScriptRevision"};
  client.GetTitleData(
      titleRequest,
      [self, s](const protocol::TitleDataResult& titleData) {
        if (!self) return;
        auto it = titleData.data.find("cloudScriptRevision");
        if (it == titleData.data.end()) {
          engine::Debug::LogError("The title data has no \"cloudScriptRevision\"");
          return;
        }
        // The minimum is a floor: "540" becomes 560 and "575" stays 575. A text that is no number
        // leaves the scene's revision in place.
        if (auto revision = ParseDecimal(it->second))
          self->cloudScriptRevision = std::max(*revision, CLOUDSCRIPT_MIN_VERSION);

        protocol::CombinedInfoRequest readOnly;
        readOnly.getUserReadOnlyData = true;
        BackendSession::Current().Client().GetPlayerCombinedInfo(
            readOnly,
            [self, s](const protocol::CombinedInfoResult& info) {
              if (!self) return;
              const auto& data = info.infoResultPayload.readOnlyData;
              // A missing or unreadable flag leaves is_tester_ as it was and does not stop the
              // stage.
              if (auto tester = data.find("tester"); tester != data.end())
                if (auto value = ParseBool(tester->second.value)) self->is_tester_ = *value;
              self->RunInitPlayer(s);
            },
            [](const protocol::BackendError& error) { engine::Debug::Log(error.message); });
      },
      [](const protocol::BackendError& error) { engine::Debug::Log(error.message); });
}

void PlayFabManager::RunInitPlayer(LoadStage* stage) {
  GameDebug::LogInfo(
      GameDebug::Tag::CloudScript,
      "Revision: " + (is_tester_ ? std::string("Live") : std::to_string(cloudScriptRevision)));
  engine::Ref<PlayFabManager> self(this);
  CallCloudScript(
      InitPlayerQuery{},
      [self, stage](const InitPlayerResult& result) {
        // Failures also reach this callback, as records, so validity must be tested before
        // TutorialStep is used.
        if (!self || !result.IsValid()) return;
        if (auto& tutorial = ServiceHooks::TutorialInit()) tutorial(result.TutorialStep);
        // The stage completes from the clock's callback, so CurrentTime has a server value before
        // the stage counts as done.
        self->SyncCurrentTime([stage] { stage->Complete(); });
      },
      true, false);
}

void PlayFabManager::LoadDataManagers(LoadStage& stage) {
  CreateDataManagers();
  stage.Complete();
}

// Makes and initialises the managers once, in load priority order. This has to happen before the
// catalogue and player data stages, whose events are the managers' source of data. The list holds
// plain pointers to instances obtained from the registered classes and does not own them.
void PlayFabManager::CreateDataManagers() {
  if (data_managers_made_) return;
  data_managers_made_ = true;
  for (auto& entry : OrderByLoadPriority(DataManagerClasses())) {
    GameDataManagerBase& manager = entry.instance();
    manager.Init();
    data_managers_.push_back(&manager);
  }
}

bool PlayFabManager::WriteCache(const char* file, const std::string& text) const {
  const std::filesystem::path path = std::filesystem::path(offline_cache_path_) / file;
  // Replaced whole and flushed before the rename: a crash never leaves a torn copy behind.
  std::string error;
  if (!engine::WriteFileAtomic(path.string(), text, &error)) {
    LogError("The offline copy " + path.string() + " could not be written: " + error);
    return false;
  }
  return true;
}

// Returns the bytes unchanged, hence the binary mode. Parsing is left to the caller, which also
// handles a damaged text.
std::optional<std::string> PlayFabManager::ReadCache(const char* file) const {
  const std::filesystem::path path = std::filesystem::path(offline_cache_path_) / file;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    LogError("The offline copy " + path.string() + " is missing");
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Both branches end in the same event, so listeners need not know whether the catalogue came from
// the backend or from the cache. The event is raised before the stage completes.
void PlayFabManager::LoadCatalogItems(LoadStage& stage) {
  if (offlineLoad && is_offline_) {
    auto text = ReadCache(CatalogCacheFile);
    if (!text) return;
    CatalogItems items;
    // Covers the parse and the conversion. On failure the partly filled items are dropped and no
    // event is raised.
    try {
      engine::ParseJsonBounded(*text).get_to(items);
    } catch (const protocol::Json::exception& e) {
      LogError(std::string("The offline copy ") + CatalogCacheFile +
               " could not be read: " + e.what());
      return;
    }
    OnCatalogDataLoaded.Raise(items);
    stage.Complete();
    return;
  }
  LogInfo("Retrieving Catalog Items...");
  engine::Ref<PlayFabManager> self(this);
  LoadStage* s = &stage;
  BackendSession::Current().Client().GetCatalogItems(
      {},
      [self, s](const protocol::CatalogResult& result) {
        if (!self) return;
        self->LogInfo("Catalog Items Retrieved.");
        self->OnCatalogDataLoaded.Raise(result.catalog);
        // The dump written here is what the offline branch parses, so the to_json and from_json of
        // the catalogue types must stay in step.
        if (self->offlineLoad)
          self->WriteCache(CatalogCacheFile, protocol::Json(result.catalog).dump());
        s->Complete();
      },
      [self](const protocol::BackendError& error) {
        if (self) self->LogError("GetCatalogItems Error: {0}", error.message);
      });
}

// Works like LoadCatalogItems, for the player's combined info. PlayerManager and other listeners
// see the sections requested here, so a new kind of player data needs its flag set below; the
// offline copy then carries it as well.
void PlayFabManager::LoadPlayerData(LoadStage& stage) {
  if (offlineLoad && is_offline_) {
    auto text = ReadCache(PlayerInfoCacheFile);
    if (!text) return;
    PlayerCombinedInfo info;
    try {
      engine::ParseJsonBounded(*text).get_to(info);
    } catch (const protocol::Json::exception& e) {
      LogError(std::string("The offline copy ") + PlayerInfoCacheFile +
               " could not be read: " + e.what());
      return;
    }
    OnPlayerDataLoaded.Raise(info);
    stage.Complete();
    return;
  }
  LogInfo("Retrieving Player Combined Info...");
  protocol::CombinedInfoRequest request;
  request.getUserAccountInfo = true;
  request.getUserInventory = true;
  request.getUserVirtualCurrency = true;
  request.getUserData = true;
  request.getUserReadOnlyData = true;
  request.getTitleData = true;
  request.getPlayerStatistics = true;
  engine::Ref<PlayFabManager> self(this);
  LoadStage* s = &stage;
  BackendSession::Current().Client().GetPlayerCombinedInfo(
      request,
      [self, s](const protocol::CombinedInfoResult& result) {
        if (!self) return;
        self->LogInfo("Player Combined Info Retrieved.");
        self->OnPlayerDataLoaded.Raise(result.infoResultPayload);
        if (self->offlineLoad)
          self->WriteCache(PlayerInfoCacheFile, protocol::Json(result.infoResultPayload).dump());
        s->Complete();
      },
      [self](const protocol::BackendError& error) {
        if (self) self->LogError("GetPlayerCombinedInfo Error: {0}", error.message);
      });
}

// [SECTION] Server clock and balances

double PlayFabManager::CurrentTime() const {
  // Real time passed since the last sync is added to the server's value: synced at 12.5 s with
  // 1700000000, a call at 20.0 s gives 1700000007.5. The sum is made in double because a float
  // near that size moves in steps of 128 seconds. Before the first sync the result is merely the
  // seconds since start-up.
  const float elapsed = RealtimeClock() - last_current_time_sync_;
  return last_current_time_value_ + static_cast<double>(elapsed);
}

DateTime PlayFabManager::CurrentDateTime() const {
  return DoubleExtensions::ToUnixDateTime(CurrentTime());
}

// The callback runs after a valid answer only; on failure the old clock values stay and the
// callback is not called.
void PlayFabManager::SyncCurrentTime(std::function<void()> callback) {
  engine::Ref<PlayFabManager> self(this);
  CallCloudScript(
      CurrentTimeQuery{},
      [self, callback = std::move(callback)](const CurrentTimeResult& result) {
        if (!self || !result.IsValid()) return;
        // The local reading and the server value form a pair and must change together, or
        // CurrentTime would jump.
        self->last_current_time_sync_ = RealtimeClock();
        self->last_current_time_value_ = result.Time;
        if (callback) callback();
      },
      true, false);
}

// Updates both balances or neither: if one code is missing from the answer, the currency manager
// is left alone. The callbacks capture nothing, as they reach the currency manager through its
// singleton.
void PlayFabManager::UpdateCurrencies() {
  protocol::CombinedInfoRequest request;
  request.getUserVirtualCurrency = true;
  BackendSession::Current().Client().GetPlayerCombinedInfo(
      request,
      [](const protocol::CombinedInfoResult& result) {
        const auto& balances = result.infoResultPayload.virtualCurrency;
        auto crystals = balances.find(CurrencyManager::ENERGY_CRYSTAL_CODE);
        auto gold = balances.find(CurrencyManager::MYSTICAL_RUNE_CODE);
        if (crystals == balances.end() || gold == balances.end()) {
          GameDebug::LogInfo(GameDebug::Tag::CloudScript, "Error getting player virtual currency");
          return;
        }
        CurrencyManager& currencies = CurrencyManager::GetInstance();
        currencies.UpdateCrystals(crystals->second);
        currencies.UpdateGold(gold->second);
      },
      [](const protocol::BackendError&) {
        GameDebug::LogInfo(GameDebug::Tag::CloudScript, "Error getting player virtual currency");
      });
}

// [SECTION] Cloud-function executor

struct PlayFabManager::CloudOutcome {
  // Set last by both callbacks, because RunCloudCall waits on it and HandleAnswer then reads the
  // other two fields.
  bool done = false;
  std::optional<protocol::CloudFunctionResult> success;
  std::optional<protocol::BackendError> error;
};

// The routine keeps no state of its own across its waits: everything lives in the call record,
// and the attempts' work is done by the plain functions below.
engine::Routine PlayFabManager::RunCloudCall(std::shared_ptr<CloudCall> call) {
  // One turn is one attempt. HandleAnswer sets repeat when it wants another, so the first attempt
  // goes out without a delay and later ones wait first.
  for (;;) {
    if (call->repeat) {
      GameDebug::LogInfo(GameDebug::Tag::CloudScript, "Retrying {0} Call in {1} seconds...",
                         call->query->FunctionName(), static_cast<int>(CLOUDSCRIPT_RETRY_DELAY));
      co_await engine::WaitForSeconds{CLOUDSCRIPT_RETRY_DELAY};
    }
    SendAttempt(*call);
    // A plain pointer is enough: the routine's own parameter keeps the record alive while it
    // waits.
    CloudCall* raw = call.get();
    co_await engine::WaitUntil{[raw] { return raw->outcome->done; }};
    if (!HandleAnswer(*call)) co_return;
  }
}

void PlayFabManager::SendAttempt(CloudCall& call) {
  // Counted down before sending, so HandleAnswer sees what remains: 2, 1 and 0 with retries, which
  // gives three attempts, or 0 at once without them.
  call.attemptsLeft -= 1;
  GameDebug::LogInfo(GameDebug::Tag::CloudScript, "Executing {0} ...", call.query->FunctionName());
  protocol::CloudFunctionRequest request = call.query->ToRequest();
  // Testers send no revision, and neither does a revision below 1; for everyone else the call is
  // pinned to the number found in InitPlayer.
  if (!is_tester_ && cloudScriptRevision >= 1) request.specificRevision = cloudScriptRevision;
  // A fresh record for each attempt, shared with the callbacks, so an answer that comes after the
  // call has been dropped still has valid memory to write to.
  auto outcome = std::make_shared<CloudOutcome>();
  call.outcome = outcome;
  auto& client = BackendSession::Current().Client();
  // A repeat after a lost answer keeps the request id, so the backend answers it with the first
  // outcome instead of running the function twice.
  if (call.requestId.empty()) call.requestId = client.NewRequestId();
  client.ExecuteCloudFunction(
      request,
      [outcome](const protocol::CloudFunctionResult& result) {
        outcome->success = result;
        outcome->done = true;
      },
      [outcome](const protocol::BackendError& error) {
        outcome->error = error;
        outcome->done = true;
      },
      call.requestId);
}

// Sorts an answer into three cases: the function succeeded, it ran but reported an error, or the
// request itself failed. The two failures repeat while attempts remain and otherwise end through
// finish with the error text. True asks RunCloudCall for another turn.
bool PlayFabManager::HandleAnswer(CloudCall& call) {
  const std::string name = call.query->FunctionName();
  const CloudOutcome& outcome = *call.outcome;
  if (outcome.success) {
    const auto& result = *outcome.success;
    GameDebug::LogInfo(GameDebug::Tag::CloudScript,
                       name + " Executed in " + fmt::format("{:.3f}", result.executionTimeSeconds) +
                           " secs. " + std::to_string(result.apiRequestsIssued) + " API calls. " +
                           std::to_string(result.memoryConsumedBytes) + " bytes consumed.");
    for (const auto& statement : result.logs) {
      std::string line = name + " Log: " + statement.message;
      if (!statement.data.is_null()) line += "\nData: " + statement.data.dump();
      GameDebug::LogInfo(GameDebug::Tag::CloudScript, line);
    }
    if (result.hasError) {
      GameDebug::LogError(
          GameDebug::Tag::CloudScript,
          name + " Error: " + result.error.error + "\nStackTrace: " + result.error.stackTrace);
      if (call.attemptsLeft >= 1) {
        call.repeat = true;
        // The function ran and refused: the next attempt is a new request.
        call.requestId.clear();
        return true;
      }
      if (call.finish) call.finish(nullptr, &result.error.error);
      return false;
    }
    // The request for the balances goes out before finish runs, but finish does not wait for it,
    // so the callback may still see the old balances.
    if (call.updateCurrencies) UpdateCurrencies();
    if (call.finish) {
      // A local value, so the pointer given to finish is valid during that call only.
      const Json answer = Json::parse(result.functionResult.dump());
      call.finish(&answer, nullptr);
    }
    return false;
  }

  // Copied, with an empty error as fallback, so the log and the callback below have an object to
  // read in either case.
  const protocol::BackendError error = outcome.error ? *outcome.error : protocol::BackendError{};
  // Taken down on every failed request, even when another attempt follows.
  UIPlayfabLoadScreen::Instance().Deactivate();
  std::string details;
  // One line for each key: "name" with the texts "too short" and "taken" becomes "name too short,
  // taken".
  for (const auto& [key, texts] : error.details) {
    details += key + " ";
    for (std::size_t i = 0; i < texts.size(); ++i) details += (i ? ", " : "") + texts[i];
    details += "\n";
  }
  GameDebug::LogError(GameDebug::Tag::CloudScript,
                      name + " Error: " + error.message + "\n | ErrorDetails: " + details);
  // Unlike the case of a function error, requestId is kept here, since the backend may have run
  // the function although its answer was lost.
  if (call.attemptsLeft >= 1) {
    call.repeat = true;
    return true;
  }
  if (call.finish) call.finish(nullptr, &error.message);
  return false;
}

}  // namespace game
