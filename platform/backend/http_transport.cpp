/*
 * Queues calls from any thread and posts them one at a time from a single worker thread. Send
 * appends under the mutex and wakes the worker, which takes jobs from the front, so calls go out
 * in the order they were queued. Completions run on the worker, except when Send finds the
 * transport stopping and answers on the caller's thread.
 */
#include "platform/backend/http_transport.h"

#include <httplib.h>

#include "platform/backend/protocol/backend_wire.h"

namespace backend {

HttpTransportDef DefaultHttpTransportDef() {
  return HttpTransportDef{};
}

// The thread starts using the other members at once, which works because worker_ is declared last
// and so is constructed last.
HttpTransport::HttpTransport(HttpTransportDef def)
    : def_(std::move(def)), worker_([this] { Work(); }) {}

HttpTransport::~HttpTransport() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  // A request already being posted is not cut short; the join waits until it ends or times out.
  worker_.join();
}

void HttpTransport::Send(protocol::TransportRequest request, Completion done) {
  {
    std::lock_guard lock(mutex_);
    if (!stopping_) {
      queue_.emplace_back(std::move(request), std::move(done));
      wake_.notify_one();
      return;
    }
  }
  done({0, {}, "the HTTP transport is shutting down"});
}

void HttpTransport::Work() {
  httplib::Client client(def_.baseUrl);
  client.set_tcp_nodelay(true);
  client.set_keep_alive(true);
  client.set_connection_timeout(def_.connectTimeoutSeconds, 0);
  client.set_read_timeout(def_.readTimeoutSeconds, 0);
  client.set_write_timeout(def_.readTimeoutSeconds, 0);
  for (;;) {
    std::pair<protocol::TransportRequest, Completion> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      // Waking with an empty queue can only mean stopping, since the wait needs one or the other.
      if (queue_.empty()) return;
      if (stopping_) {
        // The jobs are moved out and the lock released first, so no completion runs with the mutex
        // held.
        auto pending = std::move(queue_);
        queue_.clear();
        lock.unlock();
        for (auto& [request, done] : pending) done({0, {}, "the HTTP transport is shutting down"});
        return;
      }
      // Taking the job out under the lock lets the slow post run without it, so Send never waits
      // on the network.
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    auto& [request, done] = job;
    httplib::Headers headers;
    if (!request.sessionTicket.empty()) {
      headers.emplace(std::string(protocol::kTicketHeader), request.sessionTicket);
    }
    if (!request.requestId.empty()) {
      headers.emplace(std::string(protocol::kRequestIdHeader), request.requestId);
    }
    const std::string path = std::string(protocol::kApiPrefix) + request.call;
    auto result = client.Post(path.c_str(), headers, request.body, "application/json");
    // An empty result means no HTTP response arrived; a 404, say, is a response and goes to the
    // else branch with its body.
    if (!result) {
      done({0,
            {},
            "HTTP request to " + def_.baseUrl + path +
                " failed: " + httplib::to_string(result.error())});
    } else {
      done({result->status, result->body, {}});
    }
  }
}

}  // namespace backend
