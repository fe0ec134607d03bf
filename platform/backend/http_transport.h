#pragma once
// Carries the client's calls to backendd over HTTP/JSON. Requests go out one after another on
// a worker thread of their own over one keep-alive connection; each answer is handed to the
// client's queue and reaches the callbacks at its next Poll() on the main thread.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "platform/backend/protocol/backend_transport.h"

namespace backend {

struct HttpTransportDef {
  std::string baseUrl = "http://127.0.0.1:8420";
  int connectTimeoutSeconds = 5;
  int readTimeoutSeconds = 15;
};

HttpTransportDef DefaultHttpTransportDef();

class HttpTransport final : public protocol::BackendTransport {
 public:
  explicit HttpTransport(HttpTransportDef def = DefaultHttpTransportDef());
  ~HttpTransport() override;  // requests still queued complete with a transport error
  HttpTransport(const HttpTransport&) = delete;
  HttpTransport& operator=(const HttpTransport&) = delete;

  void Send(protocol::TransportRequest request, Completion done) override;

 private:
  void Work();

  HttpTransportDef def_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::pair<protocol::TransportRequest, Completion>> queue_;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace backend
