#pragma once
// The one thread that runs every transfer, on one libcurl multi handle. Internal to engine/net.
//
// The main thread submits and cancels transfers; the worker reports finished ones, which the
// main thread collects with TakeResults. A cancelled transfer reports nothing. A file transfer
// writes a temporary file beside its target and renames it over the target only on success;
// cancelled and failed transfers (and those still running at shutdown) delete their temporary
// file. The destructor stops every transfer and joins the thread.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/net/detail/transfer.h"

namespace engine::net_detail {

struct WorkerOptions {
  long connectTimeoutMs = 0;
  long stallTimeoutSeconds = 0;
  long maxConnectionsPerHost = 0;
  long maxConnections = 0;
};

class CurlWorker {
 public:
  explicit CurlWorker(WorkerOptions options);
  ~CurlWorker();
  CurlWorker(const CurlWorker&) = delete;
  CurlWorker& operator=(const CurlWorker&) = delete;

  void Submit(std::shared_ptr<Transfer> transfer);
  void Cancel(std::uint64_t id);
  // Appends the transfers finished since the last call.
  void TakeResults(std::vector<TransferResult>& out);
  // True when the worker has results waiting (cheap; for callers that want to skip a lock).
  bool HasResults() const;

 private:
  struct Active;
  struct CancelCommand {
    std::uint64_t id;
  };
  using Command = std::variant<std::shared_ptr<Transfer>, CancelCommand>;

  void Run();
  void Start(std::shared_ptr<Transfer> transfer);
  void Finish(Active& active, int curlCode);
  void Drop(std::uint64_t id);

  WorkerOptions options_;
  void* multi_ = nullptr;  // CURLM*, kept out of this header

  mutable std::mutex mutex_;
  std::vector<Command> commands_;
  std::vector<TransferResult> results_;
  bool stop_ = false;
  std::atomic<bool> has_results_{false};

  std::unordered_map<std::uint64_t, std::unique_ptr<Active>> active_;  // worker thread only
  std::thread thread_;
};

}  // namespace engine::net_detail
