/*
 * Runs a BackendService inside the test process and hands it requests as JSON text through Handle,
 * so no socket is involved. SetUp makes a folder and calls OpenService, which gets its storage
 * from the virtual MakeStorage and builds the service on it and the shared seed. Call sends one
 * request, Cloud unwraps the nested answer of ExecuteCloudFunction, and readers such as Balances
 * use the Session that Login returns. SetStat, Grant and PutReadOnly go past the service and write
 * to storage_ directly.
 */
#pragma once
// A backend service on a fresh SQLite file with the game's seed content and a clock the test
// moves by hand.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "server/backend/backend_service.h"
#include "server/backend/seed_data.h"
#include "server/backend/sqlite_storage.h"

namespace backend::server::testing {

using Json = nlohmann::json;

// Random numbers in the name keep test processes that run side by side out of each other's
// folders; create_directories accepts a folder that already exists.
inline std::filesystem::path MakeTempDir(const std::string& tag) {
  std::random_device device;
  auto dir = std::filesystem::temp_directory_path() /
             ("backend-" + tag + "-" + std::to_string(device()) + std::to_string(device()));
  std::filesystem::create_directories(dir);
  return dir;
}

// Loaded on first use and then shared for the life of the process; being const, it cannot carry
// changes from one test to the next.
inline std::shared_ptr<const SeedData> GameSeed() {
  static auto seed = std::make_shared<const SeedData>(SeedData::Load(BACKEND_CONTENT_DIR));
  return seed;
}

struct Session {
  std::string playerId;
  std::string ticket;
};

struct CloudAnswer {
  int status = 0;
  Json result;        // the function's result (null when it answered nothing)
  std::string error;  // the function's error name, empty on success
  Json raw;
};

class BackendFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTempDir("svc");
    OpenService();
  }
  void TearDown() override {
    // The service goes first because it was handed the storage, and both go before the folder with
    // the database is removed.
    service_.reset();
    storage_.reset();
    std::error_code error;
    std::filesystem::remove_all(dir_, error);
  }

  // The storage under test; SQLite on a file in the test's folder unless a fixture says otherwise.
  virtual std::shared_ptr<Storage> MakeStorage() {
    auto def = DefaultSqliteStorageDef();
    def.path = (dir_ / "backend.sqlite").string();
    return std::make_shared<SqliteStorage>(def);
  }

  // (Re)opens storage and service on the same database, as a restart of backendd does.
  void OpenService() {
    service_.reset();
    storage_.reset();
    storage_ = MakeStorage();
    auto serviceDef = DefaultBackendServiceDef();
    // The clock reads now_ through this, so the service must not outlive the fixture. now_ is
    // atomic because a test may call the service from several threads.
    serviceDef.clock = [this] { return now_.load(); };
    serviceDef.randomSeed = 7;
    serviceDef.contentFilesDir = dir_ / "files";
    serviceDef.publicBaseUrl = "http://127.0.0.1:9";
    serviceDef.relayTokenKey = relayKey_;
    serviceDef.storeReceiptKey = storeReceiptKey_;
    service_ = std::make_shared<BackendService>(storage_, GameSeed(), serviceDef);
  }

  std::pair<int, Json> Call(const std::string& call, const Json& body, const std::string& ticket,
                            const std::string& requestId = {}) {
    auto response = service_->Handle({call, body.dump(), ticket, requestId});
    return {response.status, Json::parse(response.body)};
  }

  Session Login(const std::string& deviceId) {
    auto [status, body] = Call("LoginWithDeviceId", {{"deviceId", deviceId}}, "");
    // EXPECT rather than ASSERT, which works only in functions that return void.
    EXPECT_EQ(status, 200) << body.dump();
    return {body["data"]["playerId"], body["data"]["sessionTicket"]};
  }

  CloudAnswer Cloud(const Session& s, const std::string& function, const Json& args,
                    const std::string& requestId = {}) {
    auto [status, body] =
        Call("ExecuteCloudFunction", {{"functionName", function}, {"functionParameter", args}},
             s.ticket, requestId);
    // On a status other than 200 result stays null and error stays empty, so an empty error alone
    // does not prove success.
    CloudAnswer answer;
    answer.status = status;
    answer.raw = body;
    if (status == 200) {
      answer.result = body["data"]["functionResult"];
      if (body["data"]["hasError"].get<bool>()) answer.error = body["data"]["error"]["error"];
    }
    return answer;
  }

  std::map<std::string, int> Balances(const Session& s) {
    auto [status, body] =
        Call("GetPlayerCombinedInfo", {{"getUserVirtualCurrency", true}}, s.ticket);
    EXPECT_EQ(status, 200);
    return body["data"]["infoResultPayload"]["virtualCurrency"].get<std::map<std::string, int>>();
  }

  Json ReadOnly(const Session& s, const std::string& key) {
    auto [status, body] = Call("GetUserReadOnlyData", {{"keys", {key}}}, s.ticket);
    EXPECT_EQ(status, 200);
    // The value is JSON text inside the JSON answer, hence the second parse. For a missing key get
    // throws on the null.
    return Json::parse(body["data"]["data"][key]["value"].get<std::string>());
  }

  int Statistic(const Session& s, const std::string& name) {
    auto [status, body] = Call("GetPlayerStatistics", {{"statisticNames", {name}}}, s.ticket);
    EXPECT_EQ(status, 200);
    for (const auto& stat : body["data"]["statistics"]) {
      if (stat["statisticName"] == name) return stat["value"];
    }
    // -1 tells a statistic that is not listed from one that stands at 0.
    return -1;
  }

  void ExpectLedgerSound() {
    auto mismatches = service_->CheckLedger();
    EXPECT_TRUE(mismatches.empty()) << mismatches.size() << " balances disagree with the ledger";
  }

  // Direct access for setting up states the game would reach only slowly.
  void SetStat(const Session& s, const std::string& name, int value) {
    auto tx = storage_->Begin(true);
    tx->SetStatistic(s.playerId, name, value);
    tx->Commit();
  }
  void Grant(const Session& s, const std::string& code, int amount) {
    auto tx = storage_->Begin(true);
    // A negative amount takes money away. On failure ASSERT leaves this helper before Commit, but
    // the calling test goes on.
    ASSERT_TRUE(tx->ChangeBalance(s.playerId, code, amount, "test", "", 0));
    tx->Commit();
  }
  void PutReadOnly(const Session& s, const std::string& key, const Json& value) {
    auto tx = storage_->Begin(true);
    tx->PutData(s.playerId, DataScope::ReadOnly, key, value.dump(), 0);
    tx->Commit();
  }

  std::filesystem::path dir_;
  std::atomic<double> now_{1'800'000'000.0};
  std::string relayKey_ = "test-relay-key-0123456789abcdef0123456789";
  std::string storeReceiptKey_ = "test-store-receipt-key-0123456789abcdef";
  std::shared_ptr<Storage> storage_;
  std::shared_ptr<BackendService> service_;
};

}  // namespace backend::server::testing
