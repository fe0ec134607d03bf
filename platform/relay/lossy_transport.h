#pragma once
// A transport wrapper that misbehaves on purpose, both ways: it drops, repeats and delays
// (and so reorders) data packets, reliable ones included, from a seeded random source and an
// injected clock. Tests use it to show that calls still arrive exactly once and in order.
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "platform/relay/transport.h"

namespace relay {

struct LossyDef {
  double dropRate = 0.0;       // 0..1, per packet
  double duplicateRate = 0.0;  // 0..1, per packet that is not dropped
  double minDelayMs = 0.0;
  double maxDelayMs = 0.0;
  std::uint32_t seed = 1;
};

class LossyTransport final : public Transport {
 public:
  LossyTransport(std::unique_ptr<Transport> inner, LossyDef def, std::function<double()> clockMs);

  bool Connect() override { return inner_->Connect(); }
  void Send(std::vector<std::uint8_t> frame, bool reliable) override;
  void Poll(std::vector<TransportEvent>& events) override;
  void Flush() override { inner_->Flush(); }
  void Disconnect() override { inner_->Disconnect(); }

  std::uint64_t dropped() const { return dropped_; }
  std::uint64_t duplicated() const { return duplicated_; }

 private:
  struct Delayed {
    double dueMs = 0;
    std::uint64_t order = 0;
    bool outgoing = false;
    bool reliable = false;
    std::vector<std::uint8_t> data;
  };
  void Schedule(bool outgoing, bool reliable, std::vector<std::uint8_t> data);

  std::unique_ptr<Transport> inner_;
  LossyDef def_;
  std::function<double()> clockMs_;
  std::mt19937 random_;
  std::vector<Delayed> delayed_;
  std::uint64_t order_ = 0;
  std::uint64_t dropped_ = 0;
  std::uint64_t duplicated_ = 0;
};

}  // namespace relay
