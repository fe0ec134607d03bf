#pragma once
// What the main thread and the transfer worker share about one request. Internal to engine/net.
//
// The job is written by the main thread before it is handed over and never changed afterwards;
// progress counters and the cancel flag are atomics; the result travels back by value.
#include <atomic>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine::net_detail {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct TransferJob {
  std::uint64_t id = 0;
  std::string url;
  std::string method = "GET";
  HeaderList headers;
  bool hasBody = false;
  std::vector<std::uint8_t> body;
  long timeoutMs = 0;      // 0: none
  int redirectLimit = 32;  // redirects followed; one more fails the request
  std::string filePath;    // empty: collect the body in memory
};

enum class TransferFailure {
  None,
  Timeout,
  CannotResolve,
  CannotConnect,
  TooManyRedirects,
  MalformedUrl,
  UnsupportedProtocol,
  Truncated,
  Ssl,
  Write,  // the body could not be stored (a data processing error)
  Aborted,
  NotReachable,  // refused before sending: the network is set to not reachable
  Other,
};

struct TransferResult {
  std::uint64_t id = 0;
  TransferFailure failure = TransferFailure::None;
  std::string detail;  // the transport's own words about a failure
  long responseCode = 0;
  std::string statusLine;  // "HTTP/1.1 404 Not Found" of the final response
  HeaderList headers;      // of the final response, in order received
  std::vector<std::uint8_t> body;
  std::uint64_t downloadedBytes = 0;
  std::uint64_t uploadedBytes = 0;
};

struct Transfer {
  TransferJob job;
  std::atomic<std::uint64_t> downloaded{0};
  std::atomic<std::uint64_t> downloadTotal{0};
  std::atomic<std::uint64_t> uploaded{0};
  std::atomic<std::uint64_t> uploadTotal{0};
  std::atomic<bool> cancel{false};
};

}  // namespace engine::net_detail
