// Three backendd processes on one PostgreSQL database, as they run behind a load balancer: the
// clients here spread their calls over the instances themselves. Whatever one instance wrote or
// issued, every other one must see and honour.
#include <httplib.h>

#include <array>
#include <atomic>
#include <fstream>
#include <latch>
#include <sstream>
#include <thread>

#include "platform/relay/protocol/relay_token.h"
#include "server/backend/pg_storage.h"
#include "tests/common/backendd_process.h"
#include "tests/common/run_command.h"
#include "tests/server/backend/backend_fixture.h"
#include "tests/server/backend/pg_server.h"

namespace backend::server::testing {
namespace {

using testing_support::BackenddArgs;
using testing_support::BackenddProcess;

constexpr int kInstances = 3;

struct Answer {
  int status = 0;  // 0: no answer (connection refused or dropped)
  Json data;       // "data" of a success, "error" of a failure
};

Answer Post(httplib::Client& client, const std::string& call, const Json& body,
            const std::string& ticket = "", const std::string& requestId = "") {
  httplib::Headers headers;
  if (!ticket.empty()) headers.emplace("X-Session-Ticket", ticket);
  if (!requestId.empty()) headers.emplace("X-Request-Id", requestId);
  auto r = client.Post("/api/" + call, headers, body.dump(), "application/json");
  if (!r) return {};
  const Json parsed = Json::parse(r->body, nullptr, false);
  return {r->status,
          parsed.is_object() ? parsed.value(r->status == 200 ? "data" : "error", Json()) : Json()};
}

const Json kGoldSmall = {
    {"itemId", "gold_small"}, {"virtualCurrency", "EC"}, {"price", 10}};  // 100 EC buy ten

class BackenddCluster : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_PG_SERVER();
    url_ = PgServer::Get().CreateDatabase();
    dir_ = MakeTempDir("cluster");
    // Every instance has a data folder of its own and shares the one set of keys. Few database
    // connections each, so that several of these tests at once stay within the server's limit.
    const Json settings = {{"storageConnections", 6},
                           {"relayTokenKeyFile", (dir_ / "keys" / "relay_token.key").string()},
                           {"storeReceiptKeyFile", (dir_ / "keys" / "store_receipt.key").string()},
                           {"publicBaseUrl", "http://game.test:8420"},
                           {"databaseUrl", url_}};
    std::ofstream(dir_ / "cluster.json") << settings.dump();
    // Started at once on an empty database and without keys: the first migrates and makes the
    // keys, the others wait for it and take them.
    std::vector<std::thread> starts;
    for (int i = 0; i < kInstances; ++i) {
      starts.emplace_back([this, i] {
        instances_[i] = std::make_unique<BackenddProcess>(
            BACKENDD_PATH,
            BackenddArgs(dir_ / ("instance-" + std::to_string(i)), BACKEND_CONTENT_DIR,
                         {"--config", (dir_ / "cluster.json").string()}));
      });
    }
    for (auto& start : starts) start.join();
    for (const auto& instance : instances_) ASSERT_GT(instance->port(), 0) << instance->error();
  }
  void TearDown() override {
    for (auto& instance : instances_) instance.reset();
    std::error_code error;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, error);
  }

  httplib::Client Client(int instance) const {
    httplib::Client client("127.0.0.1", instances_[instance]->port());
    client.set_read_timeout(10, 0);
    client.set_keep_alive(true);
    return client;
  }
  Answer Call(int instance, const std::string& call, const Json& body,
              const std::string& ticket = "", const std::string& requestId = "") const {
    auto client = Client(instance);
    return Post(client, call, body, ticket, requestId);
  }
  Session Login(int instance, const std::string& device) const {
    const auto answer = Call(instance, "LoginWithDeviceId", {{"deviceId", device}});
    EXPECT_EQ(answer.status, 200) << answer.data.dump();
    return {answer.data.value("playerId", ""), answer.data.value("sessionTicket", "")};
  }
  Json Inventory(int instance, const Session& s) const {
    const auto answer = Call(instance, "GetUserInventory", Json::object(), s.ticket);
    EXPECT_EQ(answer.status, 200) << answer.data.dump();
    return answer.data;
  }
  static int CountItems(const Json& inventory, const std::string& itemId) {
    int count = 0;
    for (const auto& item : inventory["inventory"]) count += item["itemId"] == itemId ? 1 : 0;
    return count;
  }
  // backendd --check on the shared database.
  void ExpectLedgerCheckPasses() const {
    const auto check =
        testing_support::RunCommand("timeout -s KILL 30 " + std::string(BACKENDD_PATH) +
                                        " --check --database-url '" + url_ + "'",
                                    dir_);
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    EXPECT_NE(check.out.find("ledger OK"), std::string::npos) << check.out;
  }
  std::unique_ptr<PgStorage> OpenDatabase() const {
    auto def = DefaultPgStorageDef();
    def.connection = url_;
    def.maxConnections = 2;
    return std::make_unique<PgStorage>(def);
  }

  std::string url_;
  std::filesystem::path dir_;
  std::array<std::unique_ptr<BackenddProcess>, kInstances> instances_;
};

TEST_F(BackenddCluster, APlayerMovesFreelyBetweenInstances) {
  const auto s = Login(0, "wanderer");
  const auto bought = Call(1, "PurchaseItem", kGoldSmall, s.ticket, "buy-1");
  ASSERT_EQ(bought.status, 200) << bought.data.dump();
  const auto inventory = Inventory(2, s);
  EXPECT_EQ(inventory["virtualCurrency"], (Json{{"EC", 90}, {"MR", 1100}}));
  EXPECT_EQ(CountItems(inventory, "gold_small"), 1);

  // A ticket from any instance holds on every one, and so does a second login's.
  const auto again = Login(2, "wanderer");
  EXPECT_EQ(again.playerId, s.playerId);
  for (int i = 0; i < kInstances; ++i) {
    for (const auto* ticket : {&s.ticket, &again.ticket}) {
      EXPECT_EQ(Inventory(i, {s.playerId, *ticket}), inventory) << "instance " << i;
    }
  }
  // The relay tokens of every instance are signed with the shared key.
  std::ifstream keyFile(dir_ / "keys" / "relay_token.key");
  std::string key;
  std::getline(keyFile, key);
  for (int i = 0; i < kInstances; ++i) {
    const auto token = Call(i, "GetRelayToken", Json::object(), s.ticket);
    ASSERT_EQ(token.status, 200) << token.data.dump();
    const auto claims =
        relay::protocol::VerifyToken(token.data["token"].get<std::string>(), key,
                                     token.data["expiresUnix"].get<long long>() - 1);
    ASSERT_TRUE(claims) << "instance " << i;
    EXPECT_EQ(claims->userId, s.playerId);
  }
}

// Each round sends one purchase with one request id to two instances at the same moment: one of
// them applies it, the other answers with the first answer.
TEST_F(BackenddCluster, TheSameRequestIdAtTwoInstancesAtOnceIsAppliedOnce) {
  const auto s = Login(0, "retrier");
  constexpr int kRounds = 6;
  for (int round = 0; round < kRounds; ++round) {
    std::array<Answer, 2> answers;
    std::latch go(2);
    std::vector<std::thread> senders;
    for (int k = 0; k < 2; ++k) {
      senders.emplace_back([&, k] {
        auto client = Client((round + k) % kInstances);
        go.arrive_and_wait();
        answers[k] =
            Post(client, "PurchaseItem", kGoldSmall, s.ticket, "twice-" + std::to_string(round));
      });
    }
    for (auto& sender : senders) sender.join();
    ASSERT_EQ(answers[0].status, 200) << answers[0].data.dump();
    EXPECT_EQ(answers[1].data, answers[0].data) << "round " << round;
  }
  const auto inventory = Inventory(2, s);
  EXPECT_EQ(inventory["virtualCurrency"]["EC"], 100 - 10 * kRounds);
  EXPECT_EQ(CountItems(inventory, "gold_small"), kRounds);
}

TEST_F(BackenddCluster, FortyPurchasesOverThreeInstancesGrantExactlyWhatTheBalanceCovers) {
  const auto s = Login(0, "big-spender");
  constexpr int kBuyers = 40;
  std::atomic<int> granted{0}, refused{0}, other{0};
  std::latch go(kBuyers);
  std::vector<std::thread> buyers;
  for (int i = 0; i < kBuyers; ++i) {
    buyers.emplace_back([&, i] {
      auto client = Client(i % kInstances);
      go.arrive_and_wait();
      const auto answer =
          Post(client, "PurchaseItem", kGoldSmall, s.ticket, "race-" + std::to_string(i));
      if (answer.status == 200) {
        ++granted;
      } else if (answer.status == 400 && answer.data.value("name", "") == "InsufficientFunds") {
        ++refused;
      } else {
        ++other;
      }
    });
  }
  for (auto& buyer : buyers) buyer.join();
  EXPECT_EQ(granted.load(), 10);
  EXPECT_EQ(refused.load(), 30);
  EXPECT_EQ(other.load(), 0);
  for (int i = 0; i < kInstances; ++i) {
    const auto inventory = Inventory(i, s);
    EXPECT_EQ(inventory["virtualCurrency"], (Json{{"EC", 0}, {"MR", 2000}})) << "instance " << i;
    EXPECT_EQ(CountItems(inventory, "gold_small"), 10) << "instance " << i;
  }
  ExpectLedgerCheckPasses();
}

TEST_F(BackenddCluster, LeaderboardsAndContentReadTheSameOnEveryInstance) {
  std::vector<Session> players;
  for (int i = 0; i < 12; ++i)
    players.push_back(Login(i % kInstances, "board-" + std::to_string(i)));
  {
    auto database = OpenDatabase();
    auto tx = database->Begin(true);
    for (int i = 0; i < 12; ++i)
      tx->SetStatistic(players[i].playerId, "LeaguePoints", (i * 7) % 5 * 10);  // ties too
    tx->Commit();
  }
  const Json board = {{"statisticName", "LeaguePoints"}, {"startPosition", 0}, {"maxResults", 100}};
  const Json around = {{"statisticName", "LeaguePoints"}, {"maxResults", 5}};
  const Json download = {{"key", "media/locale/texts.xml"}};
  struct Read {
    std::string call;
    Json body;
  };
  const std::vector<Read> reads = {{"GetLeaderboard", board},
                                   {"GetLeaderboardAroundPlayer", around},
                                   {"GetCatalogItems", Json::object()},
                                   {"GetTitleData", Json::object()},
                                   {"GetContentDownloadUrl", download}};
  std::vector<Json> first;
  std::string firstFile;
  for (int i = 0; i < kInstances; ++i) {
    for (size_t r = 0; r < reads.size(); ++r) {
      const auto answer = Call(i, reads[r].call, reads[r].body, players[5].ticket);
      ASSERT_EQ(answer.status, 200) << reads[r].call << ": " << answer.data.dump();
      if (i == 0) {
        first.push_back(answer.data);
      } else {
        EXPECT_EQ(answer.data, first[r]) << reads[r].call << " on instance " << i;
      }
    }
    auto client = Client(i);
    auto file = client.Get("/content/media/locale/texts.xml");
    ASSERT_TRUE(file && file->status == 200) << "instance " << i;
    if (i == 0) firstFile = file->body;
    EXPECT_EQ(file->body, firstFile) << "instance " << i;
  }
  EXPECT_EQ(first[0]["leaderboard"].size(), 12u);
  EXPECT_EQ(first[1]["leaderboard"].size(), 5u);
  EXPECT_EQ(first[4]["url"], "http://game.test:8420/content/media/locale/texts.xml");
}

// Clients buy gold as fast as they can; a client whose instance stops answering sends the same
// request (same request id) to the next one, as it would behind a load balancer. One instance is
// killed once a sixth of the load is through. Every purchase ends up applied exactly once:
// nothing acknowledged by the dead instance is lost, nothing sent again is applied twice.
TEST_F(BackenddCluster, AnInstanceKilledUnderLoadLosesNoAcknowledgedRequest) {
  constexpr int kClients = 12;
  constexpr int kPurchases = 30;  // one crystal each, of the 100 an account starts with
  const Json buy = {{"functionName", "BuyGoldWithGems"}, {"functionParameter", {{"gold", 10}}}};
  std::vector<Session> players;
  for (int c = 0; c < kClients; ++c)
    players.push_back(Login(c % kInstances, "load-" + std::to_string(c)));

  std::atomic<int> acknowledged{0}, afterKill{0};
  std::atomic<bool> killed{false};
  std::vector<std::vector<std::string>> acknowledgedIds(kClients);
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c) {
    clients.emplace_back([&, c] {
      std::vector<httplib::Client> connections;
      for (int i = 0; i < kInstances; ++i) connections.push_back(Client(i));
      int target = c % kInstances;
      for (int k = 0; k < kPurchases; ++k) {
        const std::string id = "load-" + std::to_string(c) + "-" + std::to_string(k);
        Answer answer;
        for (int attempt = 0; attempt < 2 * kInstances; ++attempt) {
          answer = Post(connections[target], "ExecuteCloudFunction", buy, players[c].ticket, id);
          if (answer.status != 0 && answer.status < 500) break;
          target = (target + 1) % kInstances;
        }
        if (answer.status == 200 && answer.data["functionResult"]["isSuccessful"] == true) {
          ++acknowledged;
          if (killed) ++afterKill;
          acknowledgedIds[c].push_back(id);
        } else {
          ADD_FAILURE() << id << " answered " << answer.status << " " << answer.data.dump();
        }
        target = (target + 1) % kInstances;
      }
    });
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (acknowledged < kClients * kPurchases / 6 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  instances_[0]->Kill();
  killed = true;
  for (auto& client : clients) client.join();

  EXPECT_EQ(acknowledged.load(), kClients * kPurchases);
  EXPECT_GT(afterKill.load(), 0) << "the load was over before the kill";
  auto database = OpenDatabase();
  auto tx = database->Begin(false);
  for (int c = 0; c < kClients; ++c) {
    EXPECT_EQ(Inventory(1 + c % 2, players[c])["virtualCurrency"],
              (Json{{"EC", 100 - kPurchases}, {"MR", 1000 + 10 * kPurchases}}))
        << "client " << c;
    for (const auto& id : acknowledgedIds[c])
      EXPECT_TRUE(tx->GetStoredAnswer(players[c].playerId, id)) << id << " left no answer";
  }
  // The survivors still serve.
  for (int i = 1; i < kInstances; ++i) {
    auto client = Client(i);
    auto health = client.Get("/health");
    EXPECT_TRUE(health && health->status == 200) << "instance " << i;
  }
  ExpectLedgerCheckPasses();
}

}  // namespace
}  // namespace backend::server::testing
