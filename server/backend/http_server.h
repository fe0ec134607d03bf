#pragma once
// backendd's HTTP face: POST /api/<Call> into the BackendService, GET /content/<key> for
// downloadable files, GET /health for the connectivity probe.
#include <cstddef>
#include <memory>
#include <string>
#include <thread>

#include "server/backend/backend_service.h"

namespace httplib {
class Server;
}

namespace backend::server {

struct HttpServerDef {
  std::string bindAddress = "127.0.0.1";
  int port = 0;             // 0: any free port
  int threadPoolSize = 64;  // above the expected keep-alive clients: one worker each
  std::size_t maxBodyBytes = 64 * 1024;
  int readTimeoutSeconds = 10;
};

HttpServerDef DefaultHttpServerDef();

class HttpServer {
 public:
  HttpServer(BackendService& service, HttpServerDef def);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds and starts serving on a thread of its own; returns the port. Throws
  // std::runtime_error when the address cannot be bound.
  int Start();
  // Serves on the calling thread until Stop() (backendd's main loop).
  void Run();
  void Stop();
  int port() const { return port_; }
  std::string baseUrl() const;

 private:
  void Bind();

  BackendService& service_;
  HttpServerDef def_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
};

}  // namespace backend::server
