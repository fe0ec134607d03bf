#pragma once
// One end of a relay connection: frames messages and makes the reliable ones arrive exactly
// once and in order, whatever the link below does (loses, delays, repeats or reorders packets).
//
// Frame layout: u8 protocol version, u8 kind (0 unreliable, 1 reliable, 2 acknowledgement only),
// u32 ack (the next reliable sequence number this end expects from the other), then for reliable
// frames a u32 sequence number, then the message body (messages.h). Reliable frames are kept and
// sent again until the other end acknowledges them. Over a link that delivers reliable frames in
// order already (ENet's reliable sequenced channel, `orderedLink`), frames keep their numbers but
// are neither kept nor resent, and no acknowledgement-only frames are sent: the link does it.
//
// Frames that arrive ahead of a gap wait for it to fill; the bytes they hold are bounded, and a
// peer past the bound is marked overflowed() (its frame is dropped), for the owner to drop it.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/relay/protocol/messages.h"

namespace relay::protocol {

enum class FrameKind : std::uint8_t { Unreliable = 0, Reliable = 1, Ack = 2 };

struct ReliableChannelDef {
  double minResendMs = 40;
  double maxResendMs = 1000;
  std::size_t maxUnacked = 16384;      // beyond this the connection is hopeless: overflowed()
  std::size_t maxOutOfOrder = 4096;    // frames further ahead are dropped and come again
  std::size_t maxHeldBytes = 1 << 20;  // bytes of frames held ahead of a gap
  bool orderedLink = false;            // the link below is reliable and ordered (ENet)
};
ReliableChannelDef DefaultReliableChannelDef();

class ReliableChannel {
 public:
  using SendFn = std::function<void(std::vector<std::uint8_t> frame, bool reliable)>;

  explicit ReliableChannel(ReliableChannelDef def = DefaultReliableChannelDef()) : def_(def) {}

  // The frame to send now for `message`. A reliable one is kept for resending.
  std::vector<std::uint8_t> Send(const Message& message, bool reliable, double nowMs);

  // Takes one received frame and appends the messages it makes deliverable, in order. Returns
  // false for a malformed frame (nothing is delivered from it; `error` says why).
  bool Receive(std::span<const std::uint8_t> frame, double nowMs, std::vector<Message>& out,
               std::string* error = nullptr);

  // Sends overdue reliable frames again and a pending acknowledgement.
  void Tick(double nowMs, const SendFn& send);

  std::size_t unackedCount() const { return unacked_.size(); }
  std::size_t heldBytes() const { return heldBytes_; }
  bool overflowed() const { return heldOverflow_ || unacked_.size() > def_.maxUnacked; }
  double smoothedRttMs() const { return srttMs_; }

 private:
  struct Pending {
    std::vector<std::uint8_t> body;
    double firstSentMs = 0;
    double lastSentMs = 0;
    int sends = 0;
  };

  std::vector<std::uint8_t> BuildFrame(FrameKind kind, std::uint32_t seq,
                                       std::span<const std::uint8_t> body);
  double ResendAfterMs(int sends) const;

  ReliableChannelDef def_;
  std::uint32_t nextSendSeq_ = 1;
  std::uint32_t nextExpectedSeq_ = 1;
  std::map<std::uint32_t, Pending> unacked_;
  struct Held {
    Message message;
    std::size_t bytes = 0;
  };
  std::map<std::uint32_t, Held> outOfOrder_;
  std::size_t heldBytes_ = 0;
  bool heldOverflow_ = false;
  bool ackPending_ = false;
  double srttMs_ = 0;
};

}  // namespace relay::protocol
