#pragma once
// The main thread's link between a WebRequest and the system running it. Internal to engine/net.
#include <memory>

#include "engine/net/detail/transfer.h"

namespace engine {
class WebRequest;
class WebRequestSystem;
}  // namespace engine

namespace engine::net_detail {

struct RequestState {
  WebRequest* owner = nullptr;         // cleared when the request is destroyed
  WebRequestSystem* system = nullptr;  // cleared when the system shuts down
  std::shared_ptr<Transfer> transfer;  // shared with the worker while it runs
  bool done = false;                   // mirrors the request, for awaiters that outlive it
};

}  // namespace engine::net_detail
