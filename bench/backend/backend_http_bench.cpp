// backendd's HTTP server on loopback, each figure beside its bare limit in the same run:
//  - read calls, 32 keep-alive clients: backendd against a bare Beast server answering a
//    constant body on as many I/O threads, and that bare server against a bare cpp-httplib one;
//  - write calls (a spend and its ledger row), 32 clients: backendd against a bare SQLite loop
//    doing the same spend and ledger row one transaction per commit (WAL, synchronous NORMAL);
//  - /health latency with 200 idle keep-alive connections and 80 slow senders open.
// Every server is loaded for the same time and only answered requests count. Load loops are
// bounded in time.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <sqlite3.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <latch>
#include <thread>

#include "bench/backend/bench_backend_setup.h"
#include "bench/backend/http_load.h"
#include "server/backend/http_server.h"
#include "tests/common/raw_connection.h"

namespace backend::bench {
namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;

constexpr int kIoThreads = 2;  // backendd's default, and the bare server's

// One spec per client: RunLoad opens a connection and a thread for each, so this gives 32
// identical callers. Both bare servers get this same load, which keeps their figures comparable.
std::vector<RequestSpec> ConstantSpecs() {
  return std::vector<RequestSpec>(kClients, RequestSpec{"/ok", {}, "{}"});
}

// [SECTION] Bare servers

// The least a Beast server can do: read a request, answer a constant body, keep the connection.
class BareBeastServer {
 public:
  // Port 0 lets the system pick a free port, which is known only after bind and is read back from
  // the acceptor.
  BareBeastServer() : acceptor_(net::make_strand(ioc_)) {
    const tcp::endpoint endpoint(net::ip::make_address("127.0.0.1"), 0);
    acceptor_.open(endpoint.protocol());
    acceptor_.bind(endpoint);
    acceptor_.listen(net::socket_base::max_listen_connections);
    port_ = acceptor_.local_endpoint().port();
    // The first accept has to be pending before the threads start: run() returns at once on an
    // io_context without work, and the threads would end.
    Accept();
    for (int i = 0; i < kIoThreads; ++i) threads_.emplace_back([this] { ioc_.run(); });
  }
  // stop() makes run() return without waiting for open connections. The joins come before the
  // members go, since the threads use ioc_ and destroying a joinable std::thread terminates the
  // process.
  ~BareBeastServer() {
    ioc_.stop();
    for (auto& thread : threads_) thread.join();
  }
  int port() const { return port_; }

 private:
  // One connection. Only the handler of its pending operation owns it, through `self`: when a read
  // or write fails, no new operation starts, the last reference goes and the socket closes.
  struct Session : std::enable_shared_from_this<Session> {
    explicit Session(tcp::socket socket) : stream(std::move(socket)) {}
    void Read() {
      // Each request is read into an empty message, so nothing of the previous one on this
      // connection stays in it. The buffer is kept, as it may already hold bytes of the next
      // request.
      req = {};
      http::async_read(
          stream, buffer, req, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec) return;
            self->res = {http::status::ok, self->req.version()};
            self->res.set(http::field::content_type, "application/json");
            // Set after the version, because whether keep-alive needs a Connection header depends
            // on the HTTP version.
            self->res.keep_alive(self->req.keep_alive());
            self->res.body() = R"({"ok":true})";
            // Comes after the body is set, since it derives Content-Length from it: 11 for this
            // body.
            self->res.prepare_payload();
            // The response is a member because it must outlive the asynchronous write. The next
            // read starts only when the write is done, so a session has one operation in flight.
            http::async_write(self->stream, self->res, [self](beast::error_code ec, std::size_t) {
              if (!ec) self->Read();
            });
          });
    }
    beast::tcp_stream stream;
    beast::flat_buffer buffer;
    http::request<http::string_body> req;
    http::response<http::string_body> res;
  };
  void Accept() {
    // Each accepted socket gets a strand of its own, so one session's handlers never run at the
    // same time although two threads run ioc_, while different sessions can run in parallel.
    acceptor_.async_accept(net::make_strand(ioc_),
                           [this](beast::error_code ec, tcp::socket socket) {
                             if (ec) return;
                             // Small answers go out at once instead of waiting for Nagle's
                             // algorithm; the load clients and the httplib server set the same
                             // option.
                             socket.set_option(tcp::no_delay(true));
                             std::make_shared<Session>(std::move(socket))->Read();
                             Accept();
                           });
  }
  net::io_context ioc_;
  tcp::acceptor acceptor_;
  std::vector<std::thread> threads_;
  int port_ = 0;
};

LoadResult LoadBareBeast() {
  BareBeastServer server;
  return RunLoad(server.port(), ConstantSpecs());
}

LoadResult LoadBareHttplib() {
  httplib::Server server;
  // httplib keeps a pool thread on a connection for as long as it is kept alive, so the pool needs
  // at least one per client: 32 + 8 = 40. With fewer, some clients would wait for others to
  // disconnect.
  server.new_task_queue = [] { return new httplib::ThreadPool(kClients + 8); };  // owned by server
  server.set_tcp_nodelay(true);
  // Set far above what one client can send during the load, so that the server does not close
  // connections and add reconnects to the figure.
  server.set_keep_alive_max_count(1000000);
  server.Post("/ok", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"ok":true})", "application/json");
  });
  // Binding here, before the thread starts, makes the port known to this function; the wait below
  // then holds the load back until the server is running.
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread thread([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::yield();
  auto result = RunLoad(port, ConstantSpecs());
  server.stop();
  thread.join();
  return result;
}

// The same spend and ledger row a write call makes, straight on SQLite, one transaction per
// commit, for the load time.
double BareSqliteWritesPerSecond() {
  // Used for its temporary folder, which its destructor removes; the database below is a separate
  // file in it, so it must be closed before this function returns.
  BenchBackend backend;
  const auto path = (backend.dir / "bare.sqlite").string();
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_exec(db,
               "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
               "CREATE TABLE currencies(player_id TEXT, code TEXT, balance INTEGER,"
               " PRIMARY KEY(player_id, code)) WITHOUT ROWID;"
               "CREATE TABLE ledger(entry_id INTEGER PRIMARY KEY AUTOINCREMENT, player_id TEXT,"
               " code TEXT, delta INTEGER, balance_after INTEGER, reason TEXT, request_id TEXT,"
               " created INTEGER);"
               "INSERT INTO currencies VALUES('p', 'EC', 1000000000);",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* read = nullptr;
  sqlite3_stmt* put = nullptr;
  sqlite3_stmt* ledger = nullptr;
  // The statements are prepared once, before the clock starts, so the loop pays for running them
  // and not for parsing SQL.
  sqlite3_prepare_v2(db, "SELECT balance FROM currencies WHERE player_id='p' AND code='EC'", -1,
                     &read, nullptr);
  sqlite3_prepare_v2(db, "UPDATE currencies SET balance=?1 WHERE player_id='p' AND code='EC'", -1,
                     &put, nullptr);
  sqlite3_prepare_v2(db,
                     "INSERT INTO ledger(player_id, code, delta, balance_after, reason, "
                     "request_id, created) VALUES('p', 'EC', -1, ?1, 'bench', 'r', 0)",
                     -1, &ledger, nullptr);
  long done = 0;
  const auto started = std::chrono::steady_clock::now();
  const auto deadline = started + kLoadTime;
  while (std::chrono::steady_clock::now() < deadline) {
    // Takes the write lock before the read, so the balance cannot change between the SELECT and
    // the UPDATE.
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_step(read);
    // The column has to be read before the reset, which ends the row. The first round reads
    // 1000000000 and writes 999999999 to both the balance and the ledger's balance_after.
    const auto balance = sqlite3_column_int64(read, 0) - 1;
    sqlite3_reset(read);
    sqlite3_bind_int64(put, 1, balance);
    sqlite3_step(put);
    // A statement must be reset before it can be bound and stepped again in the next round.
    sqlite3_reset(put);
    sqlite3_bind_int64(ledger, 1, balance);
    sqlite3_step(ledger);
    sqlite3_reset(ledger);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    ++done;
  }
  // Measured again rather than taken as kLoadTime, since the last transaction may end after the
  // deadline.
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  // sqlite3_close refuses to close a connection that still has unfinalized statements.
  for (auto* stmt : {read, put, ledger}) sqlite3_finalize(stmt);
  sqlite3_close(db);
  return static_cast<double>(done) / seconds;
}

// [SECTION] backendd

struct LoadedBackend {
  // Declared before the server and therefore destroyed after it, so the service outlives the HTTP
  // server built on it.
  BenchBackend backend;
  std::unique_ptr<server::HttpServer> server;
  int port = 0;
  LoadedBackend() {
    auto def = server::DefaultHttpServerDef();
    def.ioThreads = kIoThreads;
    server = std::make_unique<server::HttpServer>(*backend.service, def);
    port = server->Start();
  }
  // Logs in a different device for each client, bench-0 to bench-31, over the running server, so
  // the calls carry separate session tickets. This happens while RunLoad's arguments are built,
  // outside the timed load.
  std::vector<RequestSpec> Specs(const char* function) {
    std::vector<RequestSpec> specs;
    httplib::Client login("127.0.0.1", port);
    for (int c = 0; c < kClients; ++c) {
      auto answer =
          login.Post("/api/LoginWithDeviceId", "{\"deviceId\":\"bench-" + std::to_string(c) + "\"}",
                     "application/json");
      const auto data = protocol::Json::parse(answer->body)["data"];
      backend.Fund(data["playerId"]);
      // BuyGoldWithGems gets {"gold": 10} as its parameter; another function gets an empty object.
      const protocol::Json body = {{"functionName", function},
                                   {"functionParameter", std::string(function) == "BuyGoldWithGems"
                                                             ? protocol::Json{{"gold", 10}}
                                                             : protocol::Json::object()}};
      specs.push_back({"/api/ExecuteCloudFunction",
                       {{"X-Session-Ticket", data["sessionTicket"]}},
                       body.dump()});
    }
    return specs;
  }
};

void Report(benchmark::State& state, const char* name, const LoadResult& result) {
  state.counters[std::string(name) + "_rps"] = result.requestsPerSecond;
  state.counters[std::string(name) + "_p99_ms"] = result.p99Ms;
  // Added up, not assigned, so one "errors" counter covers all servers reported in the same run.
  state.counters["errors"] += static_cast<double>(result.errors);
}

void BM_Http32ClientsReadCall(benchmark::State& state) {
  for (auto _ : state) {
    // The loads run one after another, and each bare server is gone before the next starts, so
    // they do not compete for the processor.
    const auto httplibBare = LoadBareHttplib();
    const auto beastBare = LoadBareBeast();
    LoadedBackend loaded;
    const auto backend = RunLoad(loaded.port, loaded.Specs("InitPlayer"));
    // Manual timing needs a value for the iteration, and this one is a constant: the benchmark's
    // time column says nothing here, the results are in the counters.
    state.SetIterationTime(1);
    Report(state, "bare_httplib", httplibBare);
    Report(state, "bare_beast", beastBare);
    Report(state, "backend", backend);
    state.counters["backend_vs_beast"] = backend.requestsPerSecond / beastBare.requestsPerSecond;
    state.counters["beast_vs_httplib"] =
        beastBare.requestsPerSecond / httplibBare.requestsPerSecond;
  }
}

void BM_Http32ClientsWriteCall(benchmark::State& state) {
  for (auto _ : state) {
    const double bareSqlite = BareSqliteWritesPerSecond();
    LoadedBackend loaded;
    const auto backend = RunLoad(loaded.port, loaded.Specs("BuyGoldWithGems"));
    // Read after the load and not reset before it, so whatever the storage counted during login,
    // funding and warm-up is included.
    const auto stats = loaded.backend.storage->groupCommitStats();
    state.SetIterationTime(1);
    state.counters["bare_sqlite_tps"] = bareSqlite;
    Report(state, "backend", backend);
    state.counters["backend_vs_sqlite"] = backend.requestsPerSecond / bareSqlite;
    // How many write transactions shared a commit on average: 3200 in 400 commits gives 8. Without
    // commits it reports 0 instead of dividing by zero.
    state.counters["writes_per_commit"] =
        stats.commits > 0 ? static_cast<double>(stats.writeTransactions) / stats.commits : 0;
  }
}

// /health while 200 idle keep-alive clients and 80 slow senders hold connections.
void BM_HealthWithIdleAndSlowClients(benchmark::State& state) {
  for (auto _ : state) {
    LoadedBackend loaded;
    std::vector<std::unique_ptr<testing_support::RawConnection>> held;
    for (int i = 0; i < 200; ++i)
      held.push_back(std::make_unique<testing_support::RawConnection>(loaded.port));
    for (int i = 0; i < 80; ++i) {
      held.push_back(std::make_unique<testing_support::RawConnection>(loaded.port));
      // The blank line that ends the headers is never sent, so the server is left waiting for the
      // rest of the request.
      held.back()->Send("POST /api/GetTitleData HTTP/1.1\r\nHost: x\r\n");
    }
    httplib::Client client("127.0.0.1", loaded.port);
    client.set_tcp_nodelay(true);
    std::vector<double> ms;
    long errors = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    // Ends at 2000 samples or after two seconds, whichever comes first; the time is checked
    // between requests, so one in progress may run over.
    while (ms.size() < 2000 && std::chrono::steady_clock::now() < deadline) {
      const auto start = std::chrono::steady_clock::now();
      auto r = client.Get("/health");
      if (!r || r->status != 200) ++errors;
      // Failed requests are timed too, unlike in RunLoad, so their latency is part of the
      // percentiles.
      ms.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count());
    }
    std::sort(ms.begin(), ms.end());
    state.SetIterationTime(1);
    state.counters["health_p50_ms"] = ms[ms.size() / 2];
    // With 2000 sorted samples this is index 1980, and the median above is index 1000.
    state.counters["health_p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["errors"] = static_cast<double>(errors);
  }
}

BENCHMARK(BM_Http32ClientsReadCall)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_Http32ClientsWriteCall)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_HealthWithIdleAndSlowClients)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace backend::bench

BENCHMARK_MAIN();
