#pragma once
// Stepping an engine until a condition holds, for work that runs on other threads (web
// transfers, the embedded backend, probes): bounded in frames and in wall-clock time, with a
// short pause between frames so the worker threads get real time.
#include <chrono>
#include <functional>
#include <thread>

#include "engine/runtime/engine.h"

namespace test_support {

struct PumpLimits {
  int maxFrames = 5000;
  std::chrono::milliseconds wall = std::chrono::seconds(10);
  std::chrono::microseconds pause = std::chrono::microseconds(200);
};

// Calls `step()` (one frame) until `done()` holds after it; false when a limit came first.
template <class Step>
bool PumpFramesUntil(Step&& step, const std::function<bool()>& done, const PumpLimits& limits) {
  const auto deadline = std::chrono::steady_clock::now() + limits.wall;
  for (int frame = 0; frame < limits.maxFrames; ++frame) {
    step();
    if (done()) return true;
    if (std::chrono::steady_clock::now() > deadline) break;
    std::this_thread::sleep_for(limits.pause);
  }
  return false;
}

// The same with frames of 1/60 s of `engine`.
inline bool PumpUntil(engine::Engine& engine, const std::function<bool()>& done,
                      const PumpLimits& limits = {}) {
  return PumpFramesUntil([&] { engine.Step(1.0f / 60.0f); }, done, limits);
}

}  // namespace test_support
