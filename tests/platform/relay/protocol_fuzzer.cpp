// libFuzzer entry for the relay's frame and message decoder (built with clang only):
//   relay_protocol_fuzzer -max_total_time=60
// Whatever the decoder accepts must encode back to the very same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/relay/protocol/messages.h"
#include "platform/relay/protocol/reliable_channel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace relay::protocol;
  const std::span<const std::uint8_t> bytes(data, size);
  if (const auto message = Decode(bytes)) {
    if (Encode(*message) != std::vector<std::uint8_t>(bytes.begin(), bytes.end())) std::abort();
  }
  ReliableChannel channel;
  std::vector<Message> out;
  channel.Receive(bytes, 0.0, out);
  for (const Message& m : out) (void)Encode(m);
  return 0;
}
