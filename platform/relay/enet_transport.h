#pragma once
// ENet client transport: a non-blocking host serviced from Poll(). Channel 0 carries reliable
// frames, channel 1 unreliable ones.
#include <cstdint>
#include <string>

#include "platform/relay/transport.h"

struct _ENetHost;
struct _ENetPeer;

namespace relay {

class EnetTransport final : public Transport {
 public:
  // `timeoutMs`: a relay that does not answer (or stops answering) for this long counts as
  // gone (the first connection then fails).
  EnetTransport(std::string host, std::uint16_t port, std::uint32_t timeoutMs = 5000);
  ~EnetTransport() override;
  EnetTransport(const EnetTransport&) = delete;
  EnetTransport& operator=(const EnetTransport&) = delete;

  bool Connect() override;
  void Send(std::vector<std::uint8_t> frame, bool reliable) override;
  void Poll(std::vector<TransportEvent>& events) override;
  void Flush() override;
  void Disconnect() override;
  bool DeliversReliableInOrder() const override { return true; }
  // Drops the connection without a word, as a crashed process would (for tests).
  void Kill();

 private:
  std::string hostName_;
  std::uint16_t port_ = 0;
  std::uint32_t timeoutMs_ = 5000;
  _ENetHost* host_ = nullptr;
  _ENetPeer* peer_ = nullptr;
  bool closing_ = false;
};

}  // namespace relay
