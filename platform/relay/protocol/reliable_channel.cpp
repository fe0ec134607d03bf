/*
 * Numbers, acknowledges, resends and reorders the frames of one connection end. Send keeps the
 * body of a reliable message in unacked_ unless the link is ordered; Receive clears that map by
 * the other end's acknowledgement and parks early frames in outOfOrder_ until the gap fills. Tick
 * resends what is overdue, so it must be called repeatedly. Both directions meet in BuildFrame,
 * which puts the progress made by Receive into whatever frame goes out next.
 */
#include "platform/relay/protocol/reliable_channel.h"

#include <algorithm>

namespace relay::protocol {
namespace {

// 1 + 1 + 4 bytes. Reliable frames add 4 for their number, hence the extra 4 in Receive's size
// check.
constexpr std::size_t kHeaderSize = 6;  // version, kind, ack

// Sequence numbers wrap; a is before b when the distance forward from a to b is under half.
bool SeqBefore(std::uint32_t a, std::uint32_t b) {
  // For a = 0xFFFFFFFF and b = 1 the difference is -2 as a signed number, so a is before b across
  // the wrap; a plain a < b would say the opposite.
  return static_cast<std::int32_t>(a - b) < 0;
}

}  // namespace

ReliableChannelDef DefaultReliableChannelDef() {
  return ReliableChannelDef{};
}

// Reads nextExpectedSeq_ at the time of the call, so a resent frame carries a fresh
// acknowledgement. The caller must really send the result, since the pending acknowledgement is
// cleared here.
std::vector<std::uint8_t> ReliableChannel::BuildFrame(FrameKind kind, std::uint32_t seq,
                                                      std::span<const std::uint8_t> body) {
  ByteWriter w;
  w.U8(kProtocolVersion);
  w.U8(static_cast<std::uint8_t>(kind));
  w.U32(nextExpectedSeq_);
  if (kind == FrameKind::Reliable) w.U32(seq);
  w.Raw(body);
  ackPending_ = false;  // every frame carries the acknowledgement
  return w.Take();
}

std::vector<std::uint8_t> ReliableChannel::Send(const Message& message, bool reliable,
                                                double nowMs) {
  std::vector<std::uint8_t> body = Encode(message);
  if (!reliable) return BuildFrame(FrameKind::Unreliable, 0, body);
  const std::uint32_t seq = nextSendSeq_++;
  // Must come before the body is moved into unacked_ below.
  std::vector<std::uint8_t> frame = BuildFrame(FrameKind::Reliable, seq, body);
  if (!def_.orderedLink) unacked_.emplace(seq, Pending{std::move(body), nowMs, nowMs, 1});
  return frame;
}

bool ReliableChannel::Receive(std::span<const std::uint8_t> frame, double nowMs,
                              std::vector<Message>& out, std::string* error) {
  auto fail = [&](const char* why) {
    if (error != nullptr) *error = why;
    return false;
  };
  if (frame.size() > kMaxPacketSize + kHeaderSize + 4) return fail("packet too large");
  ByteReader r(frame);
  std::uint8_t version = 0;
  std::uint8_t kind = 0;
  std::uint32_t ack = 0;
  if (!r.U8(version) || !r.U8(kind) || !r.U32(ack)) return fail("truncated frame header");
  if (version != kProtocolVersion) return fail("unsupported protocol version");
  if (kind > static_cast<std::uint8_t>(FrameKind::Ack)) return fail("unknown frame kind");
  // An acknowledgement may not claim frames that were never sent.
  if (SeqBefore(nextSendSeq_, ack)) return fail("acknowledgement ahead of the sent frames");

  std::uint32_t seq = 0;
  std::optional<Message> message;
  if (kind == static_cast<std::uint8_t>(FrameKind::Reliable) && !r.U32(seq)) {
    return fail("truncated frame header");
  }
  // The body is decoded before any channel state changes, so a reliable frame with a broken body
  // is not acknowledged.
  if (kind != static_cast<std::uint8_t>(FrameKind::Ack)) {
    std::string why;
    message = Decode(r.Rest(), &why);
    if (!message) {
      if (error != nullptr) *error = why;
      return false;
    }
  } else if (!r.atEnd()) {
    return fail("trailing bytes after acknowledgement");
  }

  // The frame is sound: take its acknowledgement.
  while (!unacked_.empty() && SeqBefore(unacked_.begin()->first, ack)) {
    // The acknowledgement names the next number wanted: 5 clears frames up to 4.
    const Pending& p = unacked_.begin()->second;
    // A frame sent more than once gives no sample, as the acknowledgement could answer either
    // copy.
    if (p.sends == 1) {
      const double sample = nowMs - p.firstSentMs;
      // Zero means no sample yet, so the first is taken whole. Later ones weigh an eighth: 100
      // with a sample of 180 becomes 110.
      srttMs_ = srttMs_ == 0 ? sample : srttMs_ * 0.875 + sample * 0.125;
    }
    unacked_.erase(unacked_.begin());
  }

  if (kind == static_cast<std::uint8_t>(FrameKind::Unreliable)) {
    out.push_back(std::move(*message));
  } else if (kind == static_cast<std::uint8_t>(FrameKind::Reliable)) {
    // Set for repeats too: a repeat suggests that the earlier acknowledgement was lost, and the
    // other end resends until one arrives.
    ackPending_ = !def_.orderedLink;
    if (seq == nextExpectedSeq_) {
      out.push_back(std::move(*message));
      ++nextExpectedSeq_;
      // With 6 and 7 held, the arrival of 5 delivers all three and leaves 8 expected.
      for (auto it = outOfOrder_.find(nextExpectedSeq_); it != outOfOrder_.end();
           it = outOfOrder_.find(nextExpectedSeq_)) {
        out.push_back(std::move(it->second.message));
        heldBytes_ -= it->second.bytes;
        outOfOrder_.erase(it);
        ++nextExpectedSeq_;
      }
    } else if (SeqBefore(nextExpectedSeq_, seq) && seq - nextExpectedSeq_ <= def_.maxOutOfOrder &&
               !outOfOrder_.contains(seq)) {  // a repeat of a held frame is ignored
      if (heldBytes_ + frame.size() > def_.maxHeldBytes) {
        heldOverflow_ = true;  // the frame is dropped; the owner ends the connection
      } else {
        heldBytes_ += frame.size();
        outOfOrder_.emplace(seq, Held{std::move(*message), frame.size()});
      }
    }
    // Older sequence numbers are repeats of delivered frames: acknowledged again, not delivered.
  }
  return true;
}

// Twice the smoothed round trip, kept within the limits, then doubled for each resend. With the
// default limits and a round trip of 50 ms the waits are 100, 200, 400, 800, then 1000 ms; before
// any sample the first wait is 40 ms.
double ReliableChannel::ResendAfterMs(int sends) const {
  const double base = std::clamp(srttMs_ * 2.0, def_.minResendMs, def_.maxResendMs);
  return std::min(base * static_cast<double>(1 << std::min(sends - 1, 5)), def_.maxResendMs);
}

// The callback must not call Receive on this channel, which can erase entries of the map being
// walked.
void ReliableChannel::Tick(double nowMs, const SendFn& send) {
  for (auto& [seq, pending] : unacked_) {
    if (nowMs - pending.lastSentMs < ResendAfterMs(pending.sends)) continue;
    pending.lastSentMs = nowMs;
    ++pending.sends;
    send(BuildFrame(FrameKind::Reliable, seq, pending.body), true);
  }
  // Comes after the resends, because any of them has already carried the acknowledgement and
  // cleared the flag.
  if (ackPending_) send(BuildFrame(FrameKind::Ack, 0, {}), false);
}

}  // namespace relay::protocol
