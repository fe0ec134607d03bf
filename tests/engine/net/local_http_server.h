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
#include <string>

#include "tests/common/loopback_http_server.h"

namespace net_test {

class LocalHttpServer {
 public:
  static constexpr std::size_t kBigSize = 1 << 20;

  explicit LocalHttpServer(int threads = 16)
      : http_([this](httplib::Server& server) { Routes(server); },
              {.threads = static_cast<std::size_t>(threads)}) {}

  int port() const { return http_.port(); }
  std::string Url(const std::string& path) const { return http_.Url(path); }
  // Requests that reached the server (any route).
  int hits() const { return http_.hits(); }
  // /hold requests waiting for Release().
  int held() const { return http_.held(); }
  void Release() { http_.Release(); }
  // Waits (bounded) until `count` /hold requests are waiting at the server.
  bool WaitForHeld(int count) const { return http_.WaitForHeld(count); }

 private:
  void Routes(httplib::Server& server) {
    server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("X-Test", "yes");
      res.set_content("hello world", "text/plain");
    });
    server.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.status = std::stoi(req.matches[1]);
      res.set_content("status " + std::string(req.matches[1]), "text/plain");
    });
    server.Get(R"(/redirect/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      int n = std::stoi(req.matches[1]);
      if (n == 0)
        res.set_content("arrived", "text/plain");
      else
        res.set_redirect("/redirect/" + std::to_string(n - 1));
    });
    server.Get("/loop",
               [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    server.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("file:///etc/hostname");
    });
    auto echo = [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.method + "|" + req.get_header_value("Content-Type") + "|" +
                          req.get_header_value("X-Custom") + "|" + req.body,
                      "text/plain");
    };
    server.Get("/echo", echo);
    server.Post("/echo", echo);
    server.Put("/echo", echo);
    server.Delete("/echo", echo);
    server.Patch("/echo", echo);
    server.Post("/form", [](const httplib::Request& req, httplib::Response& res) {
      std::string out;
      for (const auto& [name, value] : req.params) out += name + "=" + value + ";";
      for (const auto& [name, file] : req.files)
        out += name + "=" + file.filename + ":" + file.content_type + ":" + file.content + ";";
      res.set_content(out, "text/plain");
    });
    server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(kBigSize, 'x'), "application/octet-stream");
    });
    server.Get("/truncated", [](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(1000, "application/octet-stream",
                               [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                 if (offset > 0)
                                   return false;  // drops the connection after the first 10 bytes
                                 sink.write("0123456789", 10);
                                 return true;
                               });
    });
    server.Get("/half", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(1000, "application/octet-stream",
                               [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                 if (offset > 0) http_.WaitReleased();
                                 std::string half(500, offset == 0 ? 'a' : 'b');
                                 sink.write(half.data(), half.size());
                                 return true;
                               });
    });
    server.Get("/hold", [this](const httplib::Request&, httplib::Response& res) {
      http_.Hold();
      res.set_content("released", "text/plain");
    });
  }

  testing_support::LoopbackHttpServer http_;
};

}  // namespace net_test
