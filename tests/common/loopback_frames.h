#pragma once
// What every multi-device test world shares: one loopback relay whose manual clock advances
// with the frames, devices stepped at a fixed 1/60 s, and a capture of the log lines written
// meanwhile.
#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "tests/platform/relay/relay_test_support.h"

namespace test_common {

class LoopbackFrames {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  explicit LoopbackFrames(double defaultWait) : defaultWait_(defaultWait) {}
  virtual ~LoopbackFrames() = default;

  // One frame: the clock, every device, then the relay's traffic.
  void Frame() {
    relay.clock.seconds += kFrame;
    StepDevices(kFrame);
    relay.network().Pump();
  }
  // Advances the clock and every device by `seconds` in frames.
  void Run(double seconds) {
    const int frames = static_cast<int>(seconds / kFrame + 0.5);
    for (int i = 0; i < frames; ++i) Frame();
  }
  // Frames until `done` holds, for at most `maxSeconds` (the world's default when negative);
  // true when it did.
  template <class Pred>
  bool RunUntil(Pred done, double maxSeconds = -1.0) {
    if (maxSeconds < 0.0) maxSeconds = defaultWait_;
    for (int i = 0; i < static_cast<int>(maxSeconds / kFrame) && !done(); ++i) Frame();
    return done();
  }

  relay::testing::LoopbackRelay relay;

 protected:
  virtual void StepDevices(float dt) = 0;

 private:
  double defaultWait_;
};

// Collects every log line written while it lives.
class LogCapture {
 public:
  LogCapture() {
    token_ =
        engine::Debug::OnMessage().Add([this](const std::string& line, engine::LogType,
                                              const engine::Object*) { lines.push_back(line); });
  }
  ~LogCapture() { engine::Debug::OnMessage().Remove(token_); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  int Count(const std::string& text) const {
    int n = 0;
    for (const auto& l : lines) n += l.find(text) != std::string::npos;
    return n;
  }
  std::vector<std::string> lines;

 private:
  engine::EventToken token_ = 0;
};

}  // namespace test_common
