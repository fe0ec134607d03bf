#pragma once
// What carries the client's frames to the relay: ENet over UDP, the in-process loopback network,
// or a wrapper around either. Transports are serviced from the client's Service() on the main
// thread; none of them blocks.
#include <cstdint>
#include <vector>

namespace relay {

struct TransportEvent {
  enum class Type { Connected, Received, Disconnected };
  Type type = Type::Received;
  std::vector<std::uint8_t> data;  // Received only
  bool timedOut = false;           // Disconnected: the link vanished rather than closed
};

class Transport {
 public:
  virtual ~Transport() = default;
  // Starts connecting; false when it cannot even start (a Connected or Disconnected event
  // follows otherwise).
  virtual bool Connect() = 0;
  virtual void Send(std::vector<std::uint8_t> frame, bool reliable) = 0;
  // Services the link and appends what happened since the last call.
  virtual void Poll(std::vector<TransportEvent>& events) = 0;
  // Pushes queued frames out now.
  virtual void Flush() {}
  // Says goodbye after the queued frames; a Disconnected event follows.
  virtual void Disconnect() = 0;
  // True when reliable frames arrive in order and exactly once by themselves (ENet's reliable
  // channel): the client's own channel then neither keeps nor resends them.
  virtual bool DeliversReliableInOrder() const { return false; }
};

}  // namespace relay
