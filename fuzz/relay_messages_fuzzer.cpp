// The relay's message decoder and the reliable channel, fed whatever a peer might send.
//
// The input is one message body and also a run of frames: each frame is a two-byte little-endian
// length and that many bytes. Whatever the decoder accepts must encode back to the same bytes;
// the channel takes every frame, delivers each reliable message at most once, and never holds
// more bytes ahead of a gap than its bound.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "platform/relay/protocol/messages.h"
#include "platform/relay/protocol/reliable_channel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace relay::protocol;
  const std::span<const std::uint8_t> bytes(data, size);
  if (const auto message = Decode(bytes)) {
    if (Encode(*message) != std::vector<std::uint8_t>(bytes.begin(), bytes.end())) std::abort();
  }
  if (const auto state = DecodeState(bytes)) {
    if (EncodeState(*state) != std::vector<std::uint8_t>(bytes.begin(), bytes.end())) std::abort();
  }

  ReliableChannelDef def = DefaultReliableChannelDef();
  def.maxHeldBytes = 4096;  // small, so that the bound is reached
  ReliableChannel channel(def);
  std::vector<Message> out;
  double nowMs = 0;
  for (std::size_t at = 0; at + 2 <= size;) {
    const std::size_t length = std::size_t{data[at]} | std::size_t{data[at + 1]} << 8;
    at += 2;
    const std::size_t take = length < size - at ? length : size - at;
    channel.Receive(bytes.subspan(at, take), nowMs, out);
    if (channel.heldBytes() > def.maxHeldBytes) std::abort();
    at += take;
    nowMs += 10;
    channel.Tick(nowMs, [](std::vector<std::uint8_t>, bool) {});
  }
  for (const Message& m : out) (void)Encode(m);
  return 0;
}
