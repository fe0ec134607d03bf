/*
 * Exercises the backend client from login to error handling, mostly against a real service on a
 * temporary SQLite database. A call goes from the client through a transport to the service, and
 * its answer is held until Poll() runs the callback, so tests call Drain() or Poll() before they
 * look at captured results. The parameterised tests repeat over three transports; the later ones
 * use a fixed answer, an unreachable port and the embedded backend. Wait loops stop after ten
 * seconds, which turns a lost answer into a failure instead of a hang.
 */
#include "platform/backend/backend_client.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>

#include "engine/net/web_request_system.h"
#include "platform/backend/embedded_backend.h"
#include "platform/backend/engine_web_transport.h"
#include "platform/backend/http_transport.h"
#include "platform/backend/in_process_transport.h"
#include "server/backend/backend_service.h"
#include "server/backend/http_server.h"
#include "server/backend/sqlite_storage.h"

namespace backend {
namespace {

using protocol::Json;

// Two random numbers in the name keep test processes that run side by side out of each other's
// folders. The caller removes the folder.
std::filesystem::path TempDir() {
  std::random_device device;
  auto dir = std::filesystem::temp_directory_path() /
             ("backend-client-" + std::to_string(device()) + std::to_string(device()));
  std::filesystem::create_directories(dir);
  return dir;
}

// Picks what SetUp() puts between client and service: the service itself in the same process, or
// an HTTP server reached through one of two transports.
enum class Transport { InProcess, Http, EngineWeb };

// The same client tests run over the in-process transport and over HTTP to a real server.
class BackendClientTest : public ::testing::TestWithParam<Transport> {
 protected:
  // Builds from the bottom up, since each layer is handed the one below it: storage, service,
  // server where needed, transport, client. A new folder per test means a new database, so the
  // counts and balances that tests expect don't depend on the order they run in.
  void SetUp() override {
    dir_ = TempDir();
    auto storageDef = server::DefaultSqliteStorageDef();
    storageDef.path = (dir_ / "backend.sqlite").string();
    storage_ = std::make_shared<server::SqliteStorage>(storageDef);
    auto def = server::DefaultBackendServiceDef();
    // The service takes its time from now_, so a test can expire a ticket by changing a number
    // instead of waiting.
    def.clock = [this] { return now_.load(); };
    def.relayTokenKey = "client-test-relay-key-0123456789abcdef";
    service_ = std::make_shared<server::BackendService>(
        storage_,
        std::make_shared<const server::SeedData>(server::SeedData::Load(BACKEND_CONTENT_DIR)), def);
    if (GetParam() == Transport::InProcess) {
      transport_ = std::make_shared<InProcessTransport>(service_);
    } else {
      auto httpDef = server::DefaultHttpServerDef();
      httpDef.threadPoolSize = 16;  // above the engine's keep-alive connections per host
      http_ = std::make_unique<server::HttpServer>(*service_, httpDef);
      http_->Start();
      if (GetParam() == Transport::Http) {
        HttpTransportDef transportDef;
        transportDef.baseUrl = http_->baseUrl();
        transport_ = std::make_shared<HttpTransport>(transportDef);
      } else {
        // The transport gets a plain pointer to this system, so web_ has to outlive transport_.
        web_ = std::make_unique<engine::WebRequestSystem>();
        transport_ = std::make_shared<EngineWebTransport>(
            EngineWebTransportDef{http_->baseUrl(), 10}, web_.get());
      }
    }
    client_ = std::make_unique<BackendClient>(transport_);
  }
  // Takes the layers down in the opposite order. The server was given a reference to the service
  // and the engine transport a raw pointer to web_, so each goes before the object it points to.
  // The folder is removed last, after the storage has been released.
  void TearDown() override {
    client_.reset();
    transport_.reset();
    web_.reset();
    http_.reset();
    service_.reset();
    storage_.reset();
    std::filesystem::remove_all(dir_);
  }

  // Delivers every answer; HTTP answers arrive from a worker, so wait for them (bounded).
  void Drain() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (client_->pendingCalls() > 0 && std::chrono::steady_clock::now() < deadline) {
      if (web_) web_->Poll();  // the engine's frame start
      client_->Poll();
      std::this_thread::yield();
    }
    client_->Poll();
    // A failed ASSERT returns from Drain() alone and the caller carries on, which is why Login()
    // checks its own flag as well.
    ASSERT_EQ(client_->pendingCalls(), 0u);
  }

  void Login() {
    bool done = false;
    client_->LoginWithDeviceId(
        {"client-device", "", true, true}, [&](const protocol::LoginResult&) { done = true; },
        [](const BackendError& e) { FAIL() << e.message; });
    Drain();
    ASSERT_TRUE(done);
  }

  // The error callback fails the test, so use this for calls that reach the function; a refusal by
  // the function itself comes back in the result. Giving the same id twice stands for sending one
  // call again.
  protocol::CloudFunctionResult Cloud(const std::string& name, const Json& args,
                                      std::string id = {}) {
    protocol::CloudFunctionResult result;
    client_->ExecuteCloudFunction(
        {name, args}, [&](const auto& r) { result = r; },
        [](const BackendError& e) { FAIL() << e.message; }, std::move(id));
    Drain();
    return result;
  }

  // The callback fills the local map by reference, so Drain() has to deliver the answer before the
  // map is returned.
  std::map<std::string, int> Balances() {
    std::map<std::string, int> balances;
    protocol::CombinedInfoRequest request;
    request.getUserVirtualCurrency = true;
    client_->GetPlayerCombinedInfo(
        request, [&](const auto& r) { balances = r.infoResultPayload.virtualCurrency; },
        [](const BackendError& e) { FAIL() << e.message; });
    Drain();
    return balances;
  }

  std::filesystem::path dir_;
  // Atomic because server threads can read the clock through the service while the test thread
  // changes it.
  std::atomic<double> now_{1'800'000'000.0};
  std::shared_ptr<server::SqliteStorage> storage_;
  std::shared_ptr<server::BackendService> service_;
  std::unique_ptr<server::HttpServer> http_;
  std::unique_ptr<engine::WebRequestSystem> web_;
  std::shared_ptr<protocol::BackendTransport> transport_;
  std::unique_ptr<BackendClient> client_;
};

// The check before Drain() matters most for the in-process transport, where no network delay would
// hide a callback that ran during the call itself.
TEST_P(BackendClientTest, CallbacksRunOnlyInsidePoll) {
  bool called = false;
  client_->LoginWithDeviceId(
      {"client-device", "", true, true},
      [&](const protocol::LoginResult& r) {
        called = true;
        EXPECT_FALSE(r.playerId.empty());
        // The database is new for this test, so the login has to create the player.
        EXPECT_TRUE(r.newlyCreated);
      },
      nullptr);
  EXPECT_FALSE(called);
  Drain();
  EXPECT_TRUE(called);
  EXPECT_TRUE(client_->isLoggedIn());
}

// Five requests are pending together and one Drain() delivers them all. The callbacks write to
// locals by reference, so those locals are declared in this scope and read after Drain().
TEST_P(BackendClientTest, ReadsTheGameDataRecords) {
  Login();
  protocol::TitleDataResult title;
  client_->GetTitleData(
      {{"cloudScriptRevision"}}, [&](const auto& r) { title = r; }, nullptr);
  protocol::CatalogResult catalog;
  client_->GetCatalogItems(
      {}, [&](const auto& r) { catalog = r; }, nullptr);
  protocol::CombinedInfoResult info;
  protocol::CombinedInfoRequest all;
  all.getUserAccountInfo = all.getUserInventory = all.getUserVirtualCurrency = all.getUserData =
      all.getUserReadOnlyData = all.getTitleData = all.getPlayerStatistics = true;
  client_->GetPlayerCombinedInfo(
      all, [&](const auto& r) { info = r; }, nullptr);
  protocol::LeaderboardResult top;
  client_->GetLeaderboard(
      {"LeaguePoints", 0, 10}, [&](const auto& r) { top = r; }, nullptr);
  protocol::RelayTokenResult relay;
  client_->GetRelayToken(
      {"arena"}, [&](const auto& r) { relay = r; }, nullptr);
  Drain();
  EXPECT_EQ(title.data.at("cloudScriptRevision"), "600");
  EXPECT_EQ(catalog.catalog.size(), 29u);
  const auto& payload = info.infoResultPayload;
  EXPECT_EQ(payload.accountInfo.playerId, client_->playerId());
  EXPECT_EQ(payload.inventory.size(), 7u);  // a titan and six monsters
  EXPECT_EQ(payload.virtualCurrency.at("MR"), 1000);
  EXPECT_TRUE(payload.readOnlyData.contains("selection"));
  EXPECT_TRUE(payload.titleData.contains("battleParams"));
  EXPECT_EQ(payload.playerStatistics.size(), 3u);
  // The new database holds a single player, so the board has one row: the caller.
  ASSERT_EQ(top.leaderboard.size(), 1u);
  EXPECT_EQ(top.leaderboard[0].playerId, client_->playerId());
  EXPECT_FALSE(relay.token.empty());
}

TEST_P(BackendClientTest, CloudFunctionAnswersErrorsAndSafeRetries) {
  Login();
  auto bought = Cloud("BuyGoldWithGems", {{"gold", 100}}, "retry-1");
  EXPECT_FALSE(bought.hasError);
  EXPECT_EQ(bought.functionResult["isSuccessful"], true);
  auto again = Cloud("BuyGoldWithGems", {{"gold", 100}}, "retry-1");  // answer lost, sent again
  EXPECT_EQ(again.functionResult, bought.functionResult);
  // Equal results alone wouldn't prove that the purchase ran once, but the balance does: 1000 +
  // 100 = 1100 MR, where a second run would have given 1200.
  EXPECT_EQ(Balances(), (std::map<std::string, int>{{"EC", 90}, {"MR", 1100}}));

  // Bad arguments are refused within the function, so the answer goes to the success callback with
  // hasError set. The unknown name further down fails the call as a whole and goes to the error
  // callback.
  auto refused = Cloud("BuyGoldWithGems", {{"gold", "lots"}});
  EXPECT_TRUE(refused.hasError);
  EXPECT_EQ(refused.error.error, "InvalidArguments");

  BackendError error;
  client_->ExecuteCloudFunction({"NoSuchFunction"}, nullptr,
                                [&](const BackendError& e) { error = e; });
  Drain();
  EXPECT_EQ(error.code, BackendErrorCode::UnknownFunction);
  EXPECT_FALSE(error.message.empty());
}

TEST_P(BackendClientTest, RefusedTicketLogsInAgainAndRepeatsTheCallOnce) {
  Login();
  // Two days, or 172800 s, pass on the service's clock in one step. The client isn't told, so it
  // learns of the expiry from the refusal, logs in again and repeats the request, and the caller
  // sees just the account.
  now_ = now_ + 2 * 24 * 3600;  // the ticket has expired
  protocol::AccountInfoResult account;
  client_->GetAccountInfo([&](const auto& r) { account = r; },
                          [](const BackendError& e) { FAIL() << e.message; });
  Drain();
  EXPECT_EQ(account.accountInfo.playerId, client_->playerId());

  // Without a login to repeat, the refusal reaches the caller.
  BackendClient fresh(transport_);
  BackendError error;
  fresh.GetAccountInfo(nullptr, [&](const BackendError& e) { error = e; });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Drain() watches client_, so this second client needs its own loop. web_ is polled here too, or
  // answers over the engine transport wouldn't arrive.
  while (fresh.pendingCalls() > 0 && std::chrono::steady_clock::now() < deadline) {
    if (web_) web_->Poll();
    fresh.Poll();
  }
  fresh.Poll();
  EXPECT_EQ(error.code, BackendErrorCode::InvalidSessionTicket);
}

INSTANTIATE_TEST_SUITE_P(Transports, BackendClientTest,
                         ::testing::Values(Transport::InProcess, Transport::Http,
                                           Transport::EngineWeb),
                         [](const auto& info) {
                           // The returned name ends the test's name, as in
                           // Transports/BackendClientTest.CallbacksRunOnlyInsidePoll/InProcess, so
                           // it may hold only letters, digits and underscores.
                           switch (info.param) {
                             case Transport::InProcess:
                               return "InProcess";
                             case Transport::Http:
                               return "Http";
                             case Transport::EngineWeb:
                               return "EngineWeb";
                           }
                           return "Unknown";
                         });

// Answers every call with one fixed body.
class CannedTransport : public protocol::BackendTransport {
 public:
  explicit CannedTransport(std::string body) : body_(std::move(body)) {}
  // Calls done before returning, so the answer is already there when the client's call comes back
  // and a single Poll() delivers it.
  void Send(protocol::TransportRequest, Completion done) override { done({200, body_, {}}); }

 private:
  std::string body_;
};

TEST(BackendClientAnswers, AFloatingNumberThatFitsNoFieldMakesTheAnswerUnreadable) {
  // The records' integer members are read by a plain cast, undefined for these numbers.
  struct Case {
    std::string price;
    bool read;
  };
  // 1e39 is too large even for a float, -1.5 is negative and has a fraction, and 4294967296.0 is
  // 2^32, one more than a 32-bit unsigned integer can hold. 25.0 is written as a floating number
  // but is whole and in range, so it reads as 25.
  const Case cases[] = {
      {"1e39", false}, {"-1.5", false}, {"4294967296.0", false}, {"25", true}, {"25.0", true}};
  for (const auto& c : cases) {
    // The price goes in as text, so the parser meets the exact spelling and 25 and 25.0 stay
    // different kinds of number.
    const std::string body = R"({"code": 200, "data": {"catalog": [{"itemId": "a", )"
                             R"("virtualCurrencyPrices": {"GO": )" +
                             c.price + "}}]}}";
    BackendClient client(std::make_shared<CannedTransport>(body));
    std::optional<protocol::CatalogResult> result;
    BackendError error;
    client.GetCatalogItems(
        {}, [&](const protocol::CatalogResult& r) { result = r; },
        [&](const BackendError& e) { error = e; });
    client.Poll();
    EXPECT_EQ(result.has_value(), c.read) << c.price << ": " << error.message;
    if (c.read) {
      ASSERT_EQ(result->catalog.size(), 1u);
      EXPECT_EQ(result->catalog[0].virtualCurrencyPrices.at("GO"), 25u);
    } else {
      // A body that can't be read counts as a server error even though the transport reported 200.
      EXPECT_EQ(error.code, BackendErrorCode::ServerError) << c.price;
    }
  }
}

TEST(HttpTransport, UnreachableServerIsAConnectionError) {
  // A port that was free a moment ago: bound, never listened on, closed.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // Zero-filled, so the port is 0 and bind() picks a free one; getsockname() then writes the
  // chosen port back into this structure.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  HttpTransportDef def;
  def.baseUrl = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
  // Both timeouts end well inside the loop's ten seconds, so even a connection that hangs is
  // reported by the transport before the loop gives up.
  def.connectTimeoutSeconds = 1;
  def.readTimeoutSeconds = 2;
  BackendClient client(std::make_shared<HttpTransport>(def));
  BackendError error;
  client.GetTitleData({}, nullptr, [&](const BackendError& e) { error = e; });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (client.pendingCalls() > 0 && std::chrono::steady_clock::now() < deadline) client.Poll();
  client.Poll();
  EXPECT_EQ(error.code, BackendErrorCode::ConnectionError);
}

TEST(EmbeddedBackend, StartsFromDefaultsAndServesDownloadsOnLoopback) {
  const auto dir = TempDir();
  {
    EmbeddedBackendDef def;
    def.dataDir = dir / "data";
    def.contentDir = BACKEND_CONTENT_DIR;
    // Declared in an inner scope so that the backend is destroyed before its data folder is
    // removed.
    EmbeddedBackend embedded(def);
    ASSERT_FALSE(embedded.baseUrl().empty());
    httplib::Client http(embedded.baseUrl());
    auto health = http.Get("/health");
    // The result is empty when no response came, so it is tested before the status is read through
    // it.
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    BackendClient client(embedded.transport());
    std::string playerId;
    client.LoginWithDeviceId(
        {"embedded"}, [&](const auto& r) { playerId = r.playerId; }, nullptr);
    // There is no wait loop here: the test relies on this transport having its answer ready by the
    // first Poll().
    client.Poll();
    EXPECT_FALSE(playerId.empty());
    // The locale document is downloaded from the address the backend hands out.
    std::string url;
    client.GetContentDownloadUrl(
        {"media/locale/texts.xml", false}, [&](const auto& r) { url = r.url; }, nullptr);
    client.Poll();
    // rfind with start 0 can match at position 0 alone, which makes this a prefix test. The substr
    // call that follows depends on it to cut off the base address and leave the path.
    ASSERT_EQ(url.rfind(embedded.baseUrl(), 0), 0u) << url;
    auto document = http.Get(url.substr(embedded.baseUrl().size()).c_str());
    ASSERT_TRUE(document);
    EXPECT_EQ(document->status, 200);
    EXPECT_NE(document->body.find("<culture>es-ES</culture>"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dir / "data" / "relay_token.key"));
    // Masks the mode down to the read bit for other users, which must be clear on the key file.
    EXPECT_EQ(std::filesystem::status(dir / "data" / "relay_token.key").permissions() &
                  std::filesystem::perms::others_read,
              std::filesystem::perms::none);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace backend
