#pragma once
// A cpp-httplib server on 127.0.0.1 and a port chosen at run time, serving files from a map:
//   GET <path>        the body stored under that path, else 404
//   GET /hold         answers only after Release() (or after 10 s, or at shutdown)
//   any /echo         "<method>|<Accept>|<Accept count>|<Content-Type>|<X-Extra>|<body>"
// The last request target (path and query as sent) is kept for address checks.
#include <map>
#include <mutex>
#include <string>

#include "tests/common/loopback_http_server.h"

namespace data_test {

class LocalContentServer {
 public:
  LocalContentServer()
      : http_([this](httplib::Server& server) { Routes(server); },
              {.threads = 8, .keepAliveMaxCount = 1}) {}

  void Put(const std::string& path, std::string body) {
    std::lock_guard lock(mutex_);
    files_[path] = std::move(body);
  }
  std::string Url(const std::string& path) const { return http_.Url(path); }
  std::string lastTarget() const {
    std::lock_guard lock(mutex_);
    return lastTarget_;
  }
  // Requests that reached the server (any route).
  int hits() const { return http_.hits(); }
  int held() const { return http_.held(); }
  void Release() { http_.Release(); }

 private:
  void Routes(httplib::Server& server) {
    server.Get("/hold", [this](const httplib::Request&, httplib::Response& res) {
      http_.Hold();
      res.set_content("released", "text/plain");
    });
    auto echo = [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.method + "|" + req.get_header_value("Accept") + "|" +
                          std::to_string(req.get_header_value_count("Accept")) + "|" +
                          req.get_header_value("Content-Type") + "|" +
                          req.get_header_value("X-Extra") + "|" + req.body,
                      "text/plain");
    };
    server.Get("/echo", echo);
    server.Post("/echo", echo);
    server.Put("/echo", echo);
    server.Delete("/echo", echo);
    server.Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      lastTarget_ = req.target;
      auto it = files_.find(req.path);
      if (it == files_.end()) {
        res.status = 404;
        res.set_content("not found", "text/plain");
        return;
      }
      res.set_content(it->second, "application/octet-stream");
    });
  }

  mutable std::mutex mutex_;
  std::map<std::string, std::string> files_;
  std::string lastTarget_;
  testing_support::LoopbackHttpServer http_;  // last: stopped before the files go away
};

}  // namespace data_test
