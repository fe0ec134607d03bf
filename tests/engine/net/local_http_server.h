#pragma once
// A cpp-httplib server on 127.0.0.1 and a port chosen at run time, with the routes the web
// request tests and benchmarks talk to:
//   /hello           "hello world", header X-Test: yes
//   /status/<code>   that status with body "status <code>"
//   /redirect/<n>    redirects n more times, then "arrived"
//   /loop            redirects to itself
//   /to-file         redirects to a file:// address (must be refused)
//   /echo            any method: "<METHOD>|<Content-Type>|<X-Custom>|<body>"
//   /form            POST: the parsed form as "name=value;" pairs (files as name=filename:content)
//   /big             1 MiB of 'x' with a Content-Length
//   /truncated       announces 1000 bytes, sends 10 and drops the connection
//   /half            1000 bytes: sends 500 at once, the rest only after Release()
//   /hold            answers "released" only after Release() (or after 10 s, or at shutdown)
#include <httplib.h>

#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace net_test {

class LocalHttpServer {
 public:
  static constexpr std::size_t kBigSize = 1 << 20;

  explicit LocalHttpServer(int threads = 16) {
    server_.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    server_.set_tcp_nodelay(true);
    server_.set_socket_options([this](int sock) {
      int yes = 1;
      ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
      socket_ = sock;
    });
    Routes();
    port_ = server_.bind_to_any_port("127.0.0.1");
    // The library listens with a tiny backlog; bursts of connections (the benchmark opens 200 at
    // once) would then wait for SYN retransmissions. Listening again only raises the backlog.
    if (socket_ >= 0) ::listen(socket_, SOMAXCONN);
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() is ignored until the accept loop runs, so a short test could otherwise leave the
    // server running and its thread unjoinable.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!server_.is_running() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  ~LocalHttpServer() {
    Release();
    server_.stop();
    thread_.join();
  }
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  int port() const { return port_; }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  // Requests that reached the server (any route).
  int hits() const { return hits_.load(); }
  // /hold requests waiting for Release().
  int held() const { return held_.load(); }
  void Release() {
    {
      std::lock_guard lock(mutex_);
      released_ = true;
    }
    cv_.notify_all();
  }
  // Waits (bounded) until `count` /hold requests are waiting at the server.
  bool WaitForHeld(int count) const {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (held_.load() < count) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

 private:
  void Routes() {
    server_.set_pre_routing_handler([this](const httplib::Request&, httplib::Response&) {
      ++hits_;
      return httplib::Server::HandlerResponse::Unhandled;
    });
    server_.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("X-Test", "yes");
      res.set_content("hello world", "text/plain");
    });
    server_.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.status = std::stoi(req.matches[1]);
      res.set_content("status " + std::string(req.matches[1]), "text/plain");
    });
    server_.Get(R"(/redirect/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      int n = std::stoi(req.matches[1]);
      if (n == 0)
        res.set_content("arrived", "text/plain");
      else
        res.set_redirect("/redirect/" + std::to_string(n - 1));
    });
    server_.Get("/loop",
                [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    server_.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("file:///etc/hostname");
    });
    auto echo = [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.method + "|" + req.get_header_value("Content-Type") + "|" +
                          req.get_header_value("X-Custom") + "|" + req.body,
                      "text/plain");
    };
    server_.Get("/echo", echo);
    server_.Post("/echo", echo);
    server_.Put("/echo", echo);
    server_.Delete("/echo", echo);
    server_.Patch("/echo", echo);
    server_.Post("/form", [](const httplib::Request& req, httplib::Response& res) {
      std::string out;
      for (const auto& [name, value] : req.params) out += name + "=" + value + ";";
      for (const auto& [name, file] : req.files)
        out += name + "=" + file.filename + ":" + file.content_type + ":" + file.content + ";";
      res.set_content(out, "text/plain");
    });
    server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(kBigSize, 'x'), "application/octet-stream");
    });
    server_.Get("/truncated", [](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(1000, "application/octet-stream",
                               [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                 if (offset > 0)
                                   return false;  // drops the connection after the first 10 bytes
                                 sink.write("0123456789", 10);
                                 return true;
                               });
    });
    server_.Get("/half", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(1000, "application/octet-stream",
                               [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                 if (offset > 0) {
                                   std::unique_lock lock(mutex_);
                                   cv_.wait_for(lock, std::chrono::seconds(10),
                                                [this] { return released_; });
                                 }
                                 std::string half(500, offset == 0 ? 'a' : 'b');
                                 sink.write(half.data(), half.size());
                                 return true;
                               });
    });
    server_.Get("/hold", [this](const httplib::Request&, httplib::Response& res) {
      ++held_;
      std::unique_lock lock(mutex_);
      cv_.wait_for(lock, std::chrono::seconds(10), [this] { return released_; });
      --held_;
      res.set_content("released", "text/plain");
    });
  }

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

}  // namespace net_test
