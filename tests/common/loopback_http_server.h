#pragma once
// A cpp-httplib server for tests: bound to 127.0.0.1 on a port chosen at run time, running on its
// own thread from the constructor on and stopped and joined by the destructor.
//
//   class MyServer {
//    public:
//     MyServer() : http_([this](httplib::Server& s) { s.Get("/a", ...); }) {}
//    private:
//     std::map<...> state_;                      // what the routes read and write
//     testing_support::LoopbackHttpServer http_;  // last: stopped before the state goes away
//   };
//
// The routes are added by the callback before the server listens. Every request that reaches the
// server counts as a hit. A route that calls Hold() answers only after Release() (or after the
// hold limit, or at shutdown), so a test can keep requests in flight.
#include <httplib.h>

#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace testing_support {

struct LoopbackHttpServerDef {
  // Worker threads; give more than the number of keep-alive clients a test opens.
  std::size_t threads = 8;
  // Requests served per connection; 0 keeps the library's default. 1 closes each connection
  // after its answer, so a kept-alive client connection cannot hold the shutdown for the
  // server's read time-out.
  std::size_t keepAliveMaxCount = 0;
  // Longest wait of a held request.
  std::chrono::seconds holdLimit{10};
};

class LoopbackHttpServer {
 public:
  using Routes = std::function<void(httplib::Server&)>;

  explicit LoopbackHttpServer(const Routes& routes, LoopbackHttpServerDef def = {}) : def_(def) {
    server_.new_task_queue = [threads = def_.threads] { return new httplib::ThreadPool(threads); };
    server_.set_tcp_nodelay(true);
    if (def_.keepAliveMaxCount > 0) server_.set_keep_alive_max_count(def_.keepAliveMaxCount);
    server_.set_socket_options([this](int sock) {
      int yes = 1;
      ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
      socket_ = sock;
    });
    server_.set_pre_routing_handler([this](const httplib::Request&, httplib::Response&) {
      ++hits_;
      return httplib::Server::HandlerResponse::Unhandled;
    });
    if (routes) routes(server_);
    port_ = server_.bind_to_any_port("127.0.0.1");
    // The library listens with a tiny backlog; bursts of connections would then wait for SYN
    // retransmissions. Listening again only raises the backlog.
    if (socket_ >= 0) ::listen(socket_, SOMAXCONN);
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() is ignored until the accept loop runs, so a short test could otherwise leave the
    // server running and its thread unjoinable.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!server_.is_running() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  ~LoopbackHttpServer() {
    Release();
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  int port() const { return port_; }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  // Requests that reached the server (any route, answered or not).
  int hits() const { return hits_.load(); }

  // --- Hold gate ---
  // For route handlers: waits until Release(), counted in held() meanwhile.
  void Hold() {
    ++held_;
    WaitReleased();
    --held_;
  }
  // For route handlers: waits until Release() without being counted.
  void WaitReleased() {
    std::unique_lock lock(mutex_);
    cv_.wait_for(lock, def_.holdLimit, [this] { return released_; });
  }
  // Requests waiting in Hold().
  int held() const { return held_.load(); }
  // Lets every waiting and later held request go on.
  void Release() {
    {
      std::lock_guard lock(mutex_);
      released_ = true;
    }
    cv_.notify_all();
  }
  // Waits (bounded) until `count` requests are waiting in Hold().
  bool WaitForHeld(int count) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (held_.load() < count) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

 private:
  LoopbackHttpServerDef def_;
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  int socket_ = -1;
  std::atomic<int> hits_{0};
  std::atomic<int> held_{0};
  std::mutex mutex_;
  std::condition_variable cv_;
  bool released_ = false;
};

}  // namespace testing_support
