#pragma once
// A cpp-httplib server on 127.0.0.1 and a port chosen at run time, serving files from a map:
//   GET <path>        the body stored under that path, else 404
//   GET /hold         answers only after Release() (or after 10 s, or at shutdown)
//   any /echo         "<method>|<Accept>|<Accept count>|<Content-Type>|<X-Extra>|<body>"
// The last request target (path and query as sent) is kept for address checks.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace data_test {

class LocalContentServer {
 public:
  LocalContentServer() {
    server_.new_task_queue = [] { return new httplib::ThreadPool(8); };
    server_.set_tcp_nodelay(true);
    // One request per connection: a kept-alive client connection would hold stop() for the
    // server's read time-out.
    server_.set_keep_alive_max_count(1);
    server_.Get("/hold", [this](const httplib::Request&, httplib::Response& res) {
      ++held_;
      std::unique_lock lock(mutex_);
      cv_.wait_for(lock, std::chrono::seconds(10), [this] { return released_; });
      res.set_content("released", "text/plain");
    });
    auto echo = [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.method + "|" + req.get_header_value("Accept") + "|" +
                          std::to_string(req.get_header_value_count("Accept")) + "|" +
                          req.get_header_value("Content-Type") + "|" +
                          req.get_header_value("X-Extra") + "|" + req.body,
                      "text/plain");
    };
    server_.Get("/echo", echo);
    server_.Post("/echo", echo);
    server_.Put("/echo", echo);
    server_.Delete("/echo", echo);
    server_.Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      lastTarget_ = req.target;
      ++hits_;
      auto it = files_.find(req.path);
      if (it == files_.end()) {
        res.status = 404;
        res.set_content("not found", "text/plain");
        return;
      }
      res.set_content(it->second, "application/octet-stream");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!server_.is_running() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  ~LocalContentServer() {
    Release();
    server_.stop();
    thread_.join();
  }
  LocalContentServer(const LocalContentServer&) = delete;
  LocalContentServer& operator=(const LocalContentServer&) = delete;

  void Put(const std::string& path, std::string body) {
    std::lock_guard lock(mutex_);
    files_[path] = std::move(body);
  }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  std::string lastTarget() const {
    std::lock_guard lock(mutex_);
    return lastTarget_;
  }
  int hits() const { return hits_.load(); }
  int held() const { return held_.load(); }
  void Release() {
    {
      std::lock_guard lock(mutex_);
      released_ = true;
    }
    cv_.notify_all();
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  bool released_ = false;
  std::map<std::string, std::string> files_;
  std::string lastTarget_;
  std::atomic<int> hits_{0};
  std::atomic<int> held_{0};
};

}  // namespace data_test
