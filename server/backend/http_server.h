#pragma once
// backendd's HTTP face: POST /api/<Call> into the BackendService, GET /content/<key> for
// downloadable files, GET /health for the connectivity probe.
//
// Connections are served by a few event-driven threads (Boost.Beast on Asio), so an idle or
// slow client costs a socket and a timer, never a thread. Each request has a deadline for its
// headers and one for its body, a keep-alive connection waiting for its next request is closed
// after a bound, and connections are capped in all and per remote address. The calls
// themselves run on a pool of workers, because a call may wait for the database.
#include <cstddef>
#include <memory>
#include <string>

#include "server/backend/backend_service.h"

namespace backend::server {

struct HttpServerDef {
  std::string bindAddress = "127.0.0.1";
  int port = 0;             // 0: any free port
  int ioThreads = 2;        // threads that accept, read and write connections
  int threadPoolSize = 64;  // workers that run calls; writers waiting for one commit share it
  std::size_t maxBodyBytes = 64 * 1024;
  int headerTimeoutMs = 5000;  // from the first byte of a request to the end of its headers
  int bodyTimeoutMs = 10000;   // for the body once the headers are in
  int idleTimeoutMs = 15000;   // a keep-alive connection without a new request is closed
  int maxConnections = 4096;
  int maxConnectionsPerAddress = 512;
  int stopGraceMs = 800;  // Stop() lets calls in flight finish for up to this long
};

HttpServerDef DefaultHttpServerDef();

// Counters for the health probe and the tests.
struct HttpServerStats {
  std::size_t openConnections = 0;
  std::uint64_t refusedConnections = 0;   // over a connection cap
  std::uint64_t timedOutConnections = 0;  // headers, body or keep-alive idle past their bound
  std::uint64_t requests = 0;
};

class HttpServer {
 public:
  HttpServer(BackendService& service, HttpServerDef def);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds and starts serving on threads of its own; returns the port. Throws
  // std::runtime_error when the address cannot be bound ("address in use" when another
  // server holds the port).
  int Start();
  // Stops accepting, closes idle connections, lets calls in flight finish (bounded by
  // stopGraceMs) and joins every thread.
  void Stop();
  int port() const;
  std::string baseUrl() const;
  HttpServerStats stats() const;

  class Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace backend::server
