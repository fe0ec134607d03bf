// backendd processes on one PostgreSQL database: 32 keep-alive clients spread over 1, 2 and 3
// instances, beside bare loops on 32 connections of the same database in the same run:
//  - write calls (BuyGoldWithGems, a fresh request id each): against the bare spend and ledger
//    row (the balance changed and its ledger row added, one transaction each), and
//    against the bare statements of the whole call (the player's lock, the request-id lookup,
//    both balance changes with their ledger rows, the stored answer);
//  - read calls (GetUserInventory): against the bare inventory and balance reads.
// The server is the one named by MONSTER_TEST_PG ("HOST:PORT", user postgres, as the tests use
// it); without it the benchmarks are skipped. Each run makes a database of its own and drops it.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <unistd.h>

#include <pqxx/pqxx>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <random>

#include "bench/backend/http_load.h"
#include "platform/backend/protocol/backend_models.h"
#include "server/backend/pg_storage.h"
#include "server/backend/sql_statements.h"
#include "tests/common/backendd_process.h"

namespace backend::bench {
namespace {

using protocol::Json;
namespace sql = server::sql;

constexpr int kMaxInstances = 3;

// "host=... port=... user=postgres" of the server to use; empty when none is named.
std::string ServerAddress() {
  const char* named = std::getenv("MONSTER_TEST_PG");
  if (named == nullptr || *named == '\0') return {};
  const std::string text = named;
  const auto colon = text.rfind(':');
  if (colon == std::string::npos) return "host=" + text + " user=postgres";
  return "host=" + text.substr(0, colon) + " port=" + text.substr(colon + 1) + " user=postgres";
}

// A database of its own on the server, dropped at the end.
class BenchDatabase {
 public:
  explicit BenchDatabase(std::string server) : server_(std::move(server)) {
    std::random_device device;
    name_ = "bench_" + std::to_string(::getpid()) + "_" + std::to_string(device() % 1000000);
    pqxx::connection admin(server_ + " dbname=postgres");
    pqxx::nontransaction(admin).exec("CREATE DATABASE " + name_);
  }
  ~BenchDatabase() {
    try {
      pqxx::connection admin(server_ + " dbname=postgres");
      pqxx::nontransaction(admin).exec("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
    } catch (const std::exception&) {
    }
  }
  std::string url() const { return server_ + " dbname=" + name_; }

 private:
  std::string server_;
  std::string name_;
};

struct Player {
  std::string playerId;
  std::string ticket;
};

// Three backendd on the database, sharing their keys; players logged in and funded.
class Cluster {
 public:
  explicit Cluster(const std::string& url) {
    std::random_device device;
    dir_ = std::filesystem::temp_directory_path() / ("backend-cluster-" + std::to_string(device()));
    std::filesystem::create_directories(dir_);
    const Json settings = {{"databaseUrl", url},
                           {"storageConnections", kClients},
                           {"threadPoolSize", kClients},
                           {"relayTokenKeyFile", (dir_ / "relay_token.key").string()},
                           {"storeReceiptKeyFile", (dir_ / "store_receipt.key").string()}};
    std::ofstream(dir_ / "cluster.json") << settings.dump();
    for (int i = 0; i < kMaxInstances; ++i) {
      instances_.push_back(std::make_unique<testing_support::BackenddProcess>(
          BACKENDD_PATH,
          testing_support::BackenddArgs(dir_ / std::to_string(i), BACKEND_CONTENT_DIR,
                                        {"--config", (dir_ / "cluster.json").string()})));
      if (instances_.back()->port() <= 0) error_ = instances_.back()->error();
    }
    auto def = server::DefaultPgStorageDef();
    def.connection = url;
    storage_ = std::make_unique<server::PgStorage>(def);
  }
  ~Cluster() {
    instances_.clear();
    std::error_code error;
    std::filesystem::remove_all(dir_, error);
  }
  const std::string& error() const { return error_; }
  int port(int instance) const { return instances_[instance]->port(); }

  // A new account with crystals for the whole run.
  Player Login(const std::string& device) {
    httplib::Client client("127.0.0.1", port(0));
    auto answer = client.Post("/api/LoginWithDeviceId", Json{{"deviceId", device}}.dump(),
                              "application/json");
    const auto data = Json::parse(answer->body)["data"];
    Player player{data["playerId"], data["sessionTicket"]};
    auto tx = storage_->Begin(true);
    tx->ChangeBalance(player.playerId, "EC", 1'000'000'000, "bench", "", 0);
    tx->Commit();
    return player;
  }

 private:
  std::filesystem::path dir_;
  std::vector<std::unique_ptr<testing_support::BackenddProcess>> instances_;
  std::unique_ptr<server::PgStorage> storage_;
  std::string error_;
};

// [SECTION] Bare loops

// 32 connections, each running `step` on its own player in one transaction (a `Transaction`)
// after another until the deadline; transactions per second.
template <class Transaction = pqxx::work, class Step>
double BareLoop(const std::string& url, const std::vector<Player>& players, Step step) {
  std::vector<std::unique_ptr<pqxx::connection>> connections;
  for (size_t c = 0; c < players.size(); ++c)
    connections.push_back(std::make_unique<pqxx::connection>(url));
  std::atomic<long> done{0};
  const double seconds = LoadClock::Run(players.size(), [&](std::size_t c, LoadClock& clock) {
    const auto deadline = clock.Start();
    long request = 0;
    while (std::chrono::steady_clock::now() < deadline) {
      Transaction w(*connections[c]);
      step(w, players[c].playerId, "bare-" + std::to_string(c) + "-" + std::to_string(++request));
      w.commit();
      ++done;
    }
  });
  return static_cast<double>(done.load()) / seconds;
}

// One balance change with its ledger row, in the statement the storage uses.
void Change(pqxx::transaction_base& w, const std::string& player, const char* currency, int delta,
            const std::string& request) {
  w.exec_params1(sql::kPgChangeBalance.pg, player, currency, delta, "bench", request, 0);
}

void BareSpend(pqxx::transaction_base& w, const std::string& player, const std::string& request) {
  Change(w, player, "EC", -1, request);
}

void BareCall(pqxx::transaction_base& w, const std::string& player, const std::string& request) {
  w.exec_params("SELECT pg_advisory_xact_lock(hashtextextended($1, 0))", "player:" + player);
  w.exec_params(sql::kStoredAnswer.pg, player, request);
  Change(w, player, "EC", -1, request);
  Change(w, player, "MR", 10, request);
  w.exec_params(sql::kStoreAnswer.pg, player, request, "BuyGoldWithGems",
                R"({"functionName":"BuyGoldWithGems","functionResult":{"isSuccessful":true}})", 0);
}

// What GetUserInventory reads, outside a transaction as the storage reads.
void BareRead(pqxx::transaction_base& w, const std::string& player, const std::string&) {
  w.exec_params(sql::kPgInventory.pg, player);
  w.exec_params(sql::kBalances.pg, player);
}

// [SECTION] Benchmarks

struct Setup {
  std::optional<BenchDatabase> database;
  std::unique_ptr<Cluster> cluster;
  std::vector<Player> served;  // the clients of the instances
  std::vector<Player> bare;    // the bare loops' players
};

// Nothing when there is no server or the cluster does not start (the state says why).
std::unique_ptr<Setup> MakeSetup(benchmark::State& state) {
  const std::string server = ServerAddress();
  if (server.empty()) {
    state.SkipWithError("set MONSTER_TEST_PG=HOST:PORT to a PostgreSQL server");
    return nullptr;
  }
  auto setup = std::make_unique<Setup>();
  setup->database.emplace(server);
  setup->cluster = std::make_unique<Cluster>(setup->database->url());
  if (!setup->cluster->error().empty()) {
    state.SkipWithError(setup->cluster->error().c_str());
    return nullptr;
  }
  for (int c = 0; c < kClients; ++c) {
    setup->served.push_back(setup->cluster->Login("served-" + std::to_string(c)));
    setup->bare.push_back(setup->cluster->Login("bare-" + std::to_string(c)));
  }
  return setup;
}

// The clients' requests, client c on instance c % instances.
std::vector<RequestSpec> Specs(const Setup& setup, int instances, const std::string& call,
                               const Json& body, bool writes) {
  std::vector<RequestSpec> specs;
  for (int c = 0; c < kClients; ++c) {
    const auto& player = setup.served[c];
    specs.push_back({"/api/" + call,
                     {{"X-Session-Ticket", player.ticket}},
                     body.dump(),
                     setup.cluster->port(c % instances),
                     writes ? "i" + std::to_string(instances) + "-" : ""});
  }
  return specs;
}

void ReportInstances(benchmark::State& state, const std::vector<LoadResult>& results, double bare) {
  static const char* const names[] = {"one", "two", "three"};
  for (size_t i = 0; i < results.size(); ++i) {
    state.counters[std::string(names[i]) + "_rps"] = results[i].requestsPerSecond;
    state.counters[std::string(names[i]) + "_p99_ms"] = results[i].p99Ms;
    state.counters["errors"] += static_cast<double>(results[i].errors);
  }
  state.counters["three_vs_bare"] = results.back().requestsPerSecond / bare;
}

void BM_Cluster32ClientsWriteCall(benchmark::State& state) {
  auto setup = MakeSetup(state);
  if (!setup) return;
  const Json body = {{"functionName", "BuyGoldWithGems"}, {"functionParameter", {{"gold", 10}}}};
  for (auto _ : state) {
    const double bareSpend = BareLoop(setup->database->url(), setup->bare, BareSpend);
    const double bareCall = BareLoop(setup->database->url(), setup->bare, BareCall);
    std::vector<LoadResult> results;
    for (int n = 1; n <= kMaxInstances; ++n)
      results.push_back(RunLoad(0, Specs(*setup, n, "ExecuteCloudFunction", body, true)));
    state.SetIterationTime(1);
    state.counters["bare_spend_tps"] = bareSpend;
    state.counters["bare_call_tps"] = bareCall;
    ReportInstances(state, results, bareSpend);
    state.counters["three_vs_bare_call"] = results.back().requestsPerSecond / bareCall;
  }
}

void BM_Cluster32ClientsReadCall(benchmark::State& state) {
  auto setup = MakeSetup(state);
  if (!setup) return;
  for (auto _ : state) {
    const double bareRead =
        BareLoop<pqxx::nontransaction>(setup->database->url(), setup->bare, BareRead);
    std::vector<LoadResult> results;
    for (int n = 1; n <= kMaxInstances; ++n)
      results.push_back(RunLoad(0, Specs(*setup, n, "GetUserInventory", Json::object(), false)));
    state.SetIterationTime(1);
    state.counters["bare_read_tps"] = bareRead;
    ReportInstances(state, results, bareRead);
  }
}

BENCHMARK(BM_Cluster32ClientsWriteCall)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_Cluster32ClientsReadCall)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
}  // namespace backend::bench

BENCHMARK_MAIN();
