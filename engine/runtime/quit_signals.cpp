/*
 * A process-wide atomic carries the signal number from the handler to OnFrameBegin, which polls it
 * and asks the engine to quit.
 */
#include "engine/runtime/quit_signals.h"

#include <atomic>
#include <csignal>
#include <string>

#include "engine/core/debug.h"

namespace engine {

namespace {

std::atomic<int> g_signal{0};
// A handler may interrupt any code, so an atomic built on a lock could deadlock there.
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void OnQuitSignal(int number) {
  int expected = 0;
  // The first request is handled by the game; a repeated one ends the process at once.
  if (!g_signal.compare_exchange_strong(expected, number)) {
    // The default action must be restored first, or raise would call this handler again.
    std::signal(number, SIG_DFL);
    std::raise(number);
  }
}

}  // namespace

QuitSignals::QuitSignals(Engine& engine) : engine_(engine) {
  // Cleared before the handlers go in, so that no new signal is wiped out.
  g_signal.store(0);
  std::signal(SIGTERM, OnQuitSignal);
  std::signal(SIGINT, OnQuitSignal);
}

QuitSignals::~QuitSignals() {
  std::signal(SIGTERM, SIG_DFL);
  std::signal(SIGINT, SIG_DFL);
}

int QuitSignals::received() const {
  return g_signal.load();
}

void QuitSignals::OnFrameBegin() {
  const int number = g_signal.load();
  if (number == 0 || engine_.quitRequested()) return;
  Debug::Log(std::string("[Application] ") + (number == SIGINT ? "SIGINT" : "SIGTERM") +
             " received; quitting");
  engine_.Quit();
}

void QuitOnSignals(Engine& engine) {
  engine.Service<QuitSignals>();
}

}  // namespace engine
