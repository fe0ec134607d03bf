/*
 * Tests the relay protocol in two layers: the message encoder and decoder, and the reliable
 * channel that carries messages in frames. The decoder has to be strict, so that an accepted
 * packet has one byte form only. The channel is run over a simulated bad link, with time passed in
 * by the test, so no real waiting or network is involved.
 */
#include <gtest/gtest.h>

#include <random>

#include "platform/relay/protocol/messages.h"
#include "platform/relay/protocol/reliable_channel.h"
#include "tests/platform/relay/sample_messages.h"

namespace relay::protocol {
namespace {

using testing::SampleMessages;

TEST(RelayProtocol, EveryMessageRoundTrips) {
  const auto samples = SampleMessages();
  // Ties the samples to the variant: a message type added without a sample makes the counts differ
  // and stops the test here.
  ASSERT_EQ(samples.size(), std::variant_size_v<Message>) << "one sample per message type";
  for (const Message& m : samples) {
    std::string error;
    const auto decoded = Decode(Encode(m), &error);
    ASSERT_TRUE(decoded) << MessageName(m) << ": " << error;
    EXPECT_EQ(*decoded, m) << MessageName(m);
  }
}

TEST(RelayProtocol, RejectsEveryTruncationAndTrailingBytes) {
  for (const Message& m : SampleMessages()) {
    const auto bytes = Encode(m);
    for (std::size_t n = 0; n < bytes.size(); ++n) {
      // Tries each proper prefix, the empty one included, so no encoding may be a valid message
      // followed by more bytes.
      EXPECT_FALSE(Decode(std::span(bytes.data(), n))) << MessageName(m) << " cut at " << n;
    }
    auto longer = bytes;
    longer.push_back(0);
    EXPECT_FALSE(Decode(longer)) << MessageName(m);
  }
}

TEST(RelayProtocol, RejectsOutOfRangeFields) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  // Most cases start from a valid packet and spoil one field, so a refusal can be put down to that
  // field.
  auto call = Encode(CallRequest{1, CallTarget::All, "x", {}});
  auto badTarget = call;
  badTarget[5] = 9;  // type, u32 view id, then the target
  auto hello = Encode(HelloResult{HelloStatus::Ok, "", 0});
  auto badStatus = hello;
  badStatus[1] = 200;
  auto badBool = Encode(PlayerActivity{1, true});
  // The flag is the last field. A lax reader would take 2 as true and write it back as 1, which
  // breaks the rule that accepted bytes encode back unchanged.
  badBool.back() = 2;
  auto nanTime = Encode(TimeRequest{std::numeric_limits<double>::quiet_NaN()});
  ByteWriter longName;
  // The type byte is the variant index plus one, which leaves 0 free as an invalid type.
  // Reordering the variant's alternatives therefore changes the wire format.
  longName.U8(static_cast<std::uint8_t>(Message(JoinRoom{}).index() + 1));
  longName.String(std::string(kMaxNameLength + 1, 'n'));
  ByteWriter deepList;
  deepList.U8(static_cast<std::uint8_t>(Message(CallRequest{}).index() + 1));
  deepList.U32(1);
  deepList.U8(0);
  deepList.String("x");
  deepList.U16(1);
  // Each turn opens a list whose single element is the list of the next turn, so the nesting ends
  // two levels above the limit.
  for (int i = 0; i < kMaxListDepth + 2; ++i) {
    deepList.U8(static_cast<std::uint8_t>(ValueType::List));
    deepList.U16(1);
  }
  deepList.U8(0);
  ByteWriter hugeArray;
  hugeArray.U8(static_cast<std::uint8_t>(Message(CallRequest{}).index() + 1));
  hugeArray.U32(1);
  hugeArray.U8(0);
  hugeArray.String("x");
  hugeArray.U16(1);
  hugeArray.U8(static_cast<std::uint8_t>(ValueType::IntArray));
  hugeArray.U16(4000);  // claims 16000 bytes that are not there
  const std::vector<Case> cases = {
      {"empty", {}},
      {"type 0", {0}},
      {"unknown type", {200}},
      {"call target", badTarget},
      {"hello status", badStatus},
      {"bool byte", badBool},
      {"non-finite time", nanTime},
      {"name too long", longName.Take()},
      {"lists nested too deep", deepList.Take()},
      {"array longer than the packet", hugeArray.Take()},
  };
  for (const Case& c : cases) EXPECT_FALSE(Decode(c.bytes)) << c.what;
}

// Random and mutated packets: the decoder never crashes or reads out of bounds, and whatever
// it accepts is canonical (encodes back to the very same bytes).
TEST(RelayProtocol, BoundedRandomBytesNeverBreakTheDecoder) {
  // The generator's output for a given seed is fixed by the C++ standard, so a failing packet
  // comes up again on the next run.
  std::mt19937 random(1234);
  const auto samples = SampleMessages();
  int accepted = 0;
  for (int i = 0; i < 20000; ++i) {
    std::vector<std::uint8_t> bytes;
    if (i % 2 == 0) {
      bytes = Encode(samples[random() % samples.size()]);
      const int flips = 1 + static_cast<int>(random() % 4);
      for (int f = 0; f < flips && !bytes.empty(); ++f) {
        // The new byte may equal the old one, so a packet can come through its mutations
        // unchanged.
        bytes[random() % bytes.size()] = static_cast<std::uint8_t>(random());
      }
    } else {
      bytes.resize(random() % 64);
      for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
      // Forces the type byte into 1 to 24, so fewer random packets stop at the type check and more
      // reach the field checks.
      if (!bytes.empty()) bytes[0] = static_cast<std::uint8_t>(1 + random() % 24);
    }
    const auto decoded = Decode(bytes);
    if (decoded) {
      ++accepted;
      EXPECT_EQ(Encode(*decoded), bytes);
    }
  }
  EXPECT_GT(accepted, 0) << "the mutations should leave some packets valid";
}

// Two channels over a link that drops, repeats and reorders frames in both directions.
TEST(ReliableChannel, DeliversExactlyOnceInOrderOverABadLink) {
  std::mt19937 random(99);
  ReliableChannel a;
  ReliableChannel b;
  struct InFlight {
    double due;
    bool toB;
    std::vector<std::uint8_t> frame;
  };
  std::vector<InFlight> flight;
  double now = 0;
  auto link = [&](bool toB) {
    // The link flag is captured by value because it is a parameter of the outer lambda and is gone
    // once that returns. The queue, the clock and the generator are shared by reference.
    return [&, toB](std::vector<std::uint8_t> frame, bool) {
      if (random() % 100 < 30) return;  // 30 % lost
      const int copies = random() % 100 < 20 ? 2 : 1;
      for (int i = 0; i < copies; ++i) {
        // Each copy draws its own delay of 0 to 79 while a step lasts 5, so a frame can arrive up
        // to 16 steps late and be overtaken by newer ones.
        flight.push_back({now + static_cast<double>(random() % 80), toB, frame});
      }
    };
  };
  auto toB = link(true);
  auto toA = link(false);
  std::vector<std::int32_t> receivedByB;
  constexpr int kCount = 300;
  for (int step = 0; step < 5000 && receivedByB.size() < kCount; ++step) {
    now += 5;
    if (step < kCount) toB(a.Send(PlayerLeft{step}, true, now), true);
    std::vector<InFlight> later;
    for (auto& f : flight) {
      if (f.due > now) {
        later.push_back(std::move(f));
        continue;
      }
      std::vector<Message> out;
      // Repeated and late frames have to be accepted as well; false is kept for broken ones.
      ASSERT_TRUE((f.toB ? b : a).Receive(f.frame, now, out));
      for (auto& m : out) receivedByB.push_back(std::get<PlayerLeft>(m).actor);
    }
    // The queue is replaced before the ticks, because frames they push into it earlier would be
    // overwritten.
    flight = std::move(later);
    a.Tick(now, toB);
    b.Tick(now, toA);
  }
  ASSERT_EQ(receivedByB.size(), static_cast<std::size_t>(kCount));
  for (int i = 0; i < kCount; ++i) EXPECT_EQ(receivedByB[i], i);
}

TEST(ReliableChannel, RejectsBrokenFrames) {
  ReliableChannel sender;
  ReliableChannel receiver;
  auto frame = sender.Send(LeaveRoom{}, true, 0);
  std::vector<Message> out;
  auto badVersion = frame;
  badVersion[0] = kProtocolVersion + 1;
  EXPECT_FALSE(receiver.Receive(badVersion, 0, out));
  auto badKind = frame;
  badKind[1] = 7;
  EXPECT_FALSE(receiver.Receive(badKind, 0, out));
  auto ackAhead = frame;
  ackAhead[2] = 50;  // acknowledges frames the receiver never sent
  EXPECT_FALSE(receiver.Receive(ackAhead, 0, out));
  EXPECT_TRUE(out.empty());
  // The refused frames must leave no trace in the receiver. Had one of them been recorded as
  // received, this intact frame would be dropped as a repeat.
  EXPECT_TRUE(receiver.Receive(frame, 0, out));
  EXPECT_EQ(out.size(), 1u);
}

}  // namespace
}  // namespace relay::protocol
