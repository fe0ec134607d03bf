/*
 * Listens to the engine's debug messages from construction to destruction and keeps the count and
 * latest text of those logged as errors.
 */
#pragma once
// Counts console errors raised while it lives.
#include <string>

#include "engine/core/debug.h"

namespace render_testing {

class ErrorCounter {
 public:
  ErrorCounter() {
    token_ = engine::Debug::OnMessage().Add(
        [this](const std::string& m, engine::LogType t, const engine::Object*) {
          if (t == engine::LogType::Error) {
            ++errors;
            last = m;
          }
        });
  }
  ~ErrorCounter() { engine::Debug::OnMessage().Remove(token_); }
  // A copy would share the token and end the subscription early.
  ErrorCounter(const ErrorCounter&) = delete;
  ErrorCounter& operator=(const ErrorCounter&) = delete;
  int errors = 0;
  std::string last;

 private:
  engine::EventToken token_ = 0;
};

}  // namespace render_testing
