/*
 * Drives the backend over loopback sockets, first through HTTP servers running inside the test
 * process and then through a separate backendd process. The in-process tests build on the service
 * the fixture provides, and several start another server on that same service with limits of their
 * own. Complete requests mostly go through httplib, while raw connections play peers that stall,
 * idle or trickle their headers. The process tests are tied together by a data folder: they fill
 * or alter its database, then let backendd --check judge the ledger by its exit status.
 */
#include <httplib.h>
#include <sqlite3.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "server/backend/http_server.h"
#include "tests/common/backendd_process.h"
#include "tests/common/raw_connection.h"
#include "tests/server/backend/backend_fixture.h"

namespace backend::server::testing {
namespace {

using testing_support::RawConnection;

// Keeps one server running for the length of each test. It is built on the fixture's service, so
// it is created after the base SetUp and must be gone before the base TearDown.
class HttpServerTest : public BackendFixture {
 protected:
  void SetUp() override {
    BackendFixture::SetUp();
    auto def = DefaultHttpServerDef();
    def.threadPoolSize = 8;
    // Small enough that a test can pass the limit with a body of about 10 KB.
    def.maxBodyBytes = 4096;
    server_ = std::make_unique<HttpServer>(*service_, def);
    // Start returns the port it listens on; the clients, and the test that provokes a port clash,
    // take it from here.
    port_ = server_->Start();
  }
  void TearDown() override {
    server_.reset();
    BackendFixture::TearDown();
  }
  // Gives each caller a client with its own connection. The five second read timeout turns a
  // server that never answers into an empty result, which the ASSERT_TRUE checks catch, instead of
  // a test that hangs.
  httplib::Client Client() {
    httplib::Client client("127.0.0.1", port_);
    client.set_tcp_nodelay(true);
    client.set_read_timeout(5, 0);
    return client;
  }
  std::unique_ptr<HttpServer> server_;
  int port_ = 0;
};

TEST_F(HttpServerTest, ServesCallsHealthAndContent) {
  auto client = Client();
  auto health = client.Get("/health");
  ASSERT_TRUE(health);
  EXPECT_EQ(health->status, 200);
  auto login =
      client.Post("/api/LoginWithDeviceId", R"({"deviceId":"http-dev"})", "application/json");
  ASSERT_TRUE(login);
  EXPECT_EQ(login->status, 200);
  const std::string ticket = Json::parse(login->body)["data"]["sessionTicket"];
  auto title = client.Post("/api/GetTitleData", {{"X-Session-Ticket", ticket}},
                           R"({"keys":["lastVersion"]})", "application/json");
  ASSERT_TRUE(title);
  // The value is itself JSON text, so the string holds the quote marks as well: seven characters,
  // not five.
  EXPECT_EQ(Json::parse(title->body)["data"]["data"]["lastVersion"], "\"1.0.0\"");

  std::filesystem::create_directories(dir_ / "files" / "media");
  // The temporary stream is closed at the end of this statement, so the content is on disk before
  // the request below. The server is already running by now, so it has to find files that appear
  // after its start.
  std::ofstream(dir_ / "files" / "media" / "a.xml") << "<a/>";
  auto file = client.Get("/content/media/a.xml");
  ASSERT_TRUE(file);
  EXPECT_EQ(file->status, 200);
  EXPECT_EQ(file->body, "<a/>");
  // From files/media two steps up lead to dir_, outside the content folder that served a.xml. The
  // answer must be a plain 404, not a file from there.
  auto escape = client.Get("/content/media/../../backend.sqlite");
  ASSERT_TRUE(escape);
  EXPECT_EQ(escape->status, 404);
}

TEST_F(HttpServerTest, OversizedBodyIsRefusedWithAnErrorRecord) {
  auto client = Client();
  // 10000 letters plus 15 characters of JSON around them make 10015 bytes, well over the 4096
  // allowed by SetUp. The refusal must still arrive as a readable response with a JSON error, not
  // as a dropped connection.
  const std::string body = "{\"deviceId\":\"" + std::string(10000, 'x') + "\"}";
  auto response = client.Post("/api/LoginWithDeviceId", body, "application/json");
  ASSERT_TRUE(response);
  EXPECT_EQ(response->status, 413);
  EXPECT_EQ(Json::parse(response->body)["error"]["code"], 1009);
  auto unknown = client.Post("/api/../etc", "{}", "application/json");
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->status, 404);
}

// [SECTION] Connections that hold nothing: slow senders, idle clients, caps, the port

HttpServerDef TightDef() {
  auto def = DefaultHttpServerDef();
  // The test below opens 280 silent or stalled connections against these four workers. If a
  // waiting connection occupied a worker, its /health request would find none free.
  def.threadPoolSize = 4;
  def.headerTimeoutMs = 300;
  def.idleTimeoutMs = 300;
  return def;
}

// 80 clients stuck half-way through their headers and 200 that never send: none of them holds a
// thread, /health still answers, and every one of them is closed once its bound has passed.
TEST_F(HttpServerTest, SlowSendersAndIdleClientsHoldNothingAndAreClosed) {
  HttpServer server(*service_, TightDef());
  const int port = server.Start();
  std::vector<std::unique_ptr<RawConnection>> slow, idle;
  for (int i = 0; i < 80; ++i) {
    slow.push_back(std::make_unique<RawConnection>(port));
    // The blank line that ends the headers is left out, so the server never has a complete request
    // to answer.
    slow.back()->Send("GET /health HTTP/1.1\r\nHost: x\r\n");
  }
  for (int i = 0; i < 200; ++i) idle.push_back(std::make_unique<RawConnection>(port));
  httplib::Client client("127.0.0.1", port);
  // Shorter than the waits below, so a /health request stuck behind the stalled connections fails
  // here.
  client.set_read_timeout(2, 0);
  auto health = client.Get("/health");
  ASSERT_TRUE(health);
  EXPECT_EQ(health->status, 200);
  for (auto* group : {&slow, &idle}) {
    for (auto& connection : *group) {
      // Checked first so that a connection that was never made cannot pass for one the server
      // closed.
      ASSERT_TRUE(connection->connected());
      // Five seconds is slack for a loaded machine; the bound itself is 300 ms. The connections
      // time out side by side, so the later ones in the loop have usually been closed by the time
      // they are looked at.
      EXPECT_TRUE(connection->ClosedByServerWithin(5000));
    }
  }
  EXPECT_GT(server.stats().timedOutConnections, 0u);
}

TEST_F(HttpServerTest, ConnectionsPastTheCapOfAnAddressAreClosedAtOnce) {
  auto def = DefaultHttpServerDef();
  def.maxConnectionsPerAddress = 3;
  HttpServer server(*service_, def);
  const int port = server.Start();
  std::vector<std::unique_ptr<RawConnection>> held;
  for (int i = 0; i < 3; ++i) held.push_back(std::make_unique<RawConnection>(port));
  RawConnection extra(port);
  EXPECT_TRUE(extra.ClosedByServerWithin(5000));
  // Exactly one refusal also shows that none of the three held connections was turned away.
  EXPECT_EQ(server.stats().refusedConnections, 1u);
  held.pop_back();  // a slot comes free again once the server has seen the close
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // The server learns of the close in its own time. Connecting before the count has dropped from 3
  // to 2 could get the new connection refused as a fourth; the deadline keeps a count that never
  // drops from looping forever.
  while (server.stats().openConnections > 2 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::yield();
  RawConnection again(port);
  again.Send("GET /health HTTP/1.1\r\nHost: x\r\n\r\n");
  // Still being open after 300 ms is the sign of acceptance, since a connection past the cap is
  // closed at once.
  EXPECT_FALSE(again.ClosedByServerWithin(300));
}

TEST_F(HttpServerTest, ASecondServerOnTheSamePortFailsWithAddressInUse) {
  auto def = DefaultHttpServerDef();
  // The fixture's server_ is listening on this port for the whole test, so the clash is certain.
  def.port = port_;
  HttpServer second(*service_, def);
  try {
    second.Start();
    // Reached only if Start returns without throwing.
    FAIL() << "a second server listened on a port in use";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("address in use"), std::string::npos) << error.what();
  }
}

// A header trickling in byte by byte is still cut off at its deadline (a read does not renew it).
TEST_F(HttpServerTest, HeaderDeadlineIsNotRenewedByEachRead) {
  HttpServer server(*service_, TightDef());
  RawConnection slow(server.Start());
  slow.Send("GET /health HTTP/1.1\r\n");
  bool closed = false;
  // Each round adds a header line and waits up to 50 ms, so a fixed 300 ms deadline closes the
  // connection after roughly six rounds. If each read renewed the deadline, gaps of 50 ms would
  // never reach it and all 40 rounds, about two seconds, would pass with the connection open.
  for (int i = 0; i < 40 && !closed; ++i) {
    slow.Send("X-A: b\r\n");
    closed = slow.ClosedByServerWithin(50);
  }
  EXPECT_TRUE(closed);
}

// 32 keep-alive clients at once, reads and spends mixed: every request is answered, none fails,
// and the ledger still adds up. Bounded in count; speed is measured by the benchmarks.
TEST_F(HttpServerTest, ThirtyTwoKeepAliveClientsAreAllServed) {
  auto def = DefaultHttpServerDef();
  def.threadPoolSize = 40;  // above the client count: each keep-alive connection holds a worker
  HttpServer wide(*service_, def);
  const int port = wide.Start();
  constexpr int kClients = 32;
  constexpr int kRequests = 40;
  std::vector<Session> sessions;
  // All logins are done before the first thread starts; from then on the threads only read the
  // vector, so it needs no lock.
  for (int c = 0; c < kClients; ++c) sessions.push_back(Login("load-" + std::to_string(c)));
  std::atomic<int> answered{0}, failed{0};
  std::vector<std::thread> threads;
  for (int c = 0; c < kClients; ++c) {
    threads.emplace_back([&, c] {
      httplib::Client client("127.0.0.1", port);
      client.set_tcp_nodelay(true);
      client.set_keep_alive(true);
      client.set_read_timeout(10, 0);
      for (int i = 0; i < kRequests; ++i) {
        // Requests 0, 4, ... 36 spend, which makes 10 of the 40 for each client.
        const bool spend = i % 4 == 0;
        const Json body = {{"functionName", spend ? "BuyGoldWithGems" : "InitPlayer"},
                           {"functionParameter", spend ? Json{{"gold", 10}} : Json::object()}};
        const httplib::Headers headers = {
            {"X-Session-Ticket", sessions[static_cast<size_t>(c)].ticket},
            {"X-Request-Id", "load-" + std::to_string(c) + "-" + std::to_string(i)}};
        // An empty result is caught first, before the response is dereferenced. A 200 alone is not
        // enough, because a failed function call is reported in hasError inside the body.
        auto ok = [](const httplib::Result& r) {
          return r && r->status == 200 && !Json::parse(r->body)["data"]["hasError"].get<bool>();
        };
        auto response =
            client.Post("/api/ExecuteCloudFunction", headers, body.dump(), "application/json");
        // A connection dropped under a loaded machine is repeated once with the same request id,
        // as the game's client does: the server must answer it without applying it twice.
        if (!response)
          response =
              client.Post("/api/ExecuteCloudFunction", headers, body.dump(), "application/json");
        if (ok(response)) {
          ++answered;
        } else {
          ++failed;
          ADD_FAILURE() << "request " << c << "-" << i << ": "
                        << (response ? std::to_string(response->status) + " " + response->body
                                     : httplib::to_string(response.error()));
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(answered.load(), kClients * kRequests);
  EXPECT_EQ(failed.load(), 0);
  // Each spend buys 10 gold for one crystal, so 100 - 40 / 4 leaves 90. A repeated request that
  // was applied twice would leave less.
  EXPECT_EQ(Balances(sessions[0]).at("EC"), 100 - kRequests / 4);
  ExpectLedgerSound();
}

// [SECTION] Crash test: SIGKILL backendd in the middle of a load and start it again.

testing_support::BackenddProcess StartBackendd(const std::filesystem::path& dataDir) {
  // The first start and the restart both go through here, so they differ only in what the data
  // folder holds.
  return testing_support::BackenddProcess(
      BACKENDD_PATH,
      testing_support::BackenddArgs(dataDir, BACKEND_CONTENT_DIR, {"--threads", "16"}));
}

// Runs the ledger check as a process of its own and returns what std::system gives. Callers
// compare it only with zero, because a failure is an encoded wait status and not the plain exit
// code.
int RunCheck(const std::filesystem::path& dataDir) {
  const std::string command =
      std::string(BACKENDD_PATH) + " --check --data-dir '" + dataDir.string() + "' > /dev/null";
  return std::system(command.c_str());
}

TEST(BackenddCrash, AnsweredRequestsSurviveSigkill) {
  const auto dataDir = MakeTempDir("crash");
  auto process = StartBackendd(dataDir);
  ASSERT_GT(process.port(), 0) << process.error();

  constexpr int kPlayers = 4;
  constexpr int kMaxPerPlayer = 60;  // bounded: each buy costs 1 of the 100 start crystals
  std::atomic<int> answered{0};
  std::vector<std::string> tickets(kPlayers);
  // Each thread writes only the element of its own player, and the main thread reads them after
  // the joins, so plain ints are enough.
  std::vector<int> succeeded(kPlayers, 0);
  for (int p = 0; p < kPlayers; ++p) {
    httplib::Client client("127.0.0.1", process.port());
    auto login =
        client.Post("/api/LoginWithDeviceId", "{\"deviceId\":\"crash-" + std::to_string(p) + "\"}",
                    "application/json");
    ASSERT_TRUE(login && login->status == 200);
    tickets[static_cast<size_t>(p)] = Json::parse(login->body)["data"]["sessionTicket"];
  }
  std::vector<std::thread> load;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (int p = 0; p < kPlayers; ++p) {
    load.emplace_back([&, p] {
      httplib::Client client("127.0.0.1", process.port());
      client.set_tcp_nodelay(true);
      client.set_read_timeout(2, 0);
      for (int i = 0; i < kMaxPerPlayer && std::chrono::steady_clock::now() < deadline; ++i) {
        const Json body = {{"functionName", "BuyGoldWithGems"},
                           {"functionParameter", {{"gold", 10}}}};
        auto response =
            client.Post("/api/ExecuteCloudFunction",
                        {{"X-Session-Ticket", tickets[static_cast<size_t>(p)]},
                         {"X-Request-Id", "crash-" + std::to_string(p) + "-" + std::to_string(i)}},
                        body.dump(), "application/json");
        if (!response) return;  // the server is gone
        if (response->status == 200 &&
            Json::parse(response->body)["data"]["functionResult"]["isSuccessful"] == true) {
          // Counted only once the answer has been read, so this number is a lower bound on what
          // the database must hold after the kill.
          ++succeeded[static_cast<size_t>(p)];
        }
        ++answered;
      }
    });
  }
  // Waits for 80 of at most 240 answers (4 players, 60 each), which leaves plenty of load for the
  // kill to land in.
  while (answered.load() < 80 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Must come before the joins: the threads stop when their requests fail, and joining first would
  // let the load run to its end.
  process.Kill();
  for (auto& thread : load) thread.join();
  ASSERT_GE(answered.load(), 80);

  // Runs before the restart, on the files just as the killed process left them.
  EXPECT_EQ(RunCheck(dataDir), 0) << "ledger check after the crash";
  auto restarted = StartBackendd(dataDir);
  ASSERT_GT(restarted.port(), 0) << restarted.error();
  httplib::Client client("127.0.0.1", restarted.port());
  for (int p = 0; p < kPlayers; ++p) {
    auto login =
        client.Post("/api/LoginWithDeviceId", "{\"deviceId\":\"crash-" + std::to_string(p) + "\"}",
                    "application/json");
    ASSERT_TRUE(login && login->status == 200);
    const std::string ticket = Json::parse(login->body)["data"]["sessionTicket"];
    auto info = client.Post("/api/GetPlayerCombinedInfo", {{"X-Session-Ticket", ticket}},
                            R"({"getUserVirtualCurrency":true})", "application/json");
    ASSERT_TRUE(info && info->status == 200);
    const auto balances = Json::parse(info->body)["data"]["infoResultPayload"]["virtualCurrency"];
    // One crystal buys one lot of 10 gold, so this difference is also the number of purchases
    // stored.
    const int spent = 100 - balances["EC"].get<int>();
    // Every answered purchase is kept; at most the one in flight at the kill may be too.
    EXPECT_GE(spent, succeeded[static_cast<size_t>(p)]) << "player " << p;
    EXPECT_LE(spent, succeeded[static_cast<size_t>(p)] + 1) << "player " << p;
    // Ties both halves of a purchase together: 20 crystals spent must come with 1200 MR. A crystal
    // taken without its gold, or the reverse, breaks the equation.
    EXPECT_EQ(balances["MR"].get<int>(), 1000 + 10 * spent) << "no torn purchase";
  }
  restarted.Stop();
  EXPECT_EQ(RunCheck(dataDir), 0);
  std::filesystem::remove_all(dataDir);
}

// Shows that the check can fail at all; without this, the zero results expected elsewhere would
// prove little.
TEST(BackenddCheck, FailsOnABalanceThatDisagreesWithItsLedger) {
  const auto dataDir = MakeTempDir("check");
  {
    // The storage lives in this inner block so that it is closed before other programs open its
    // file.
    auto def = DefaultSqliteStorageDef();
    def.path = (dataDir / "backend.sqlite").string();
    SqliteStorage storage(def);
    auto tx = storage.Begin(true);
    tx->CreatePlayer({"p1", "d1", "", 0});
    tx->ChangeBalance("p1", "EC", 5, "grant", "", 0);
    tx->Commit();
  }
  EXPECT_EQ(RunCheck(dataDir), 0);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dataDir / "backend.sqlite").string().c_str(), &db), SQLITE_OK);
  // Goes round the storage and changes only the balance, so the ledger still accounts for 5 while
  // the balance says 500.
  ASSERT_EQ(sqlite3_exec(db, "UPDATE currencies SET balance = 500", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  EXPECT_NE(RunCheck(dataDir), 0);
  std::filesystem::remove_all(dataDir);
}

}  // namespace
}  // namespace backend::server::testing
