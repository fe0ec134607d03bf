#pragma once
// A relay that cannot be reached: the link reports itself gone at its first poll, so a search
// falls back to the computer opponent.
#include <cstdint>
#include <vector>

#include "platform/relay/transport.h"

namespace test_support {

class UnreachableRelay final : public relay::Transport {
 public:
  bool Connect() override { return true; }
  void Send(std::vector<std::uint8_t>, bool) override {}
  void Poll(std::vector<relay::TransportEvent>& events) override {
    if (!reported_) events.push_back({relay::TransportEvent::Type::Disconnected, {}, true});
    reported_ = true;
  }
  void Disconnect() override {}

 private:
  bool reported_ = false;
};

}  // namespace test_support
