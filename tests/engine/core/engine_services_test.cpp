/*
 * Covers services that an engine makes on demand, one of each type per engine. Service makes the
 * object on the first request and returns the same one afterwards, while FindService only looks.
 * The service types report OnShutdown through a global pointer, so each test aims it at a local
 * vector before making an engine and resets it only after the engine is gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/engine.h"
#include "tests/engine/core/test_engine.h"

namespace {

std::vector<std::string>* g_shutdowns = nullptr;

struct Plain : engine::EngineService {
  int value = 0;
  void OnShutdown() override { g_shutdowns->push_back("Plain"); }
};
// Asks for another service while it is being made.
struct Dependent : engine::EngineService {
  // Asking here completes Plain while Dependent is still under construction, which is why Plain
  // comes first in the shutdown order.
  explicit Dependent(engine::Engine& e) : plain(e.Service<Plain>()) {}
  Plain& plain;
  void OnShutdown() override { g_shutdowns->push_back("Dependent"); }
};

TEST(EngineServices, MadeOncePerEngineOnFirstUse) {
  std::vector<std::string> shutdowns;
  g_shutdowns = &shutdowns;
  {
    engine::Engine a(core_tests::TestEngineDef());
    EXPECT_EQ(a.FindService<Plain>(), nullptr);
    a.Service<Plain>().value = 7;
    EXPECT_EQ(&a.Service<Plain>(), a.FindService<Plain>());
    {
      engine::Engine b(core_tests::TestEngineDef());
      EXPECT_EQ(b.FindService<Plain>(), nullptr) << "each engine has its own";
      EXPECT_EQ(b.Service<Plain>().value, 0);
    }
    // The Plain of b has already logged its shutdown. Clearing leaves the log to a alone, so one
    // entry is expected at the end.
    shutdowns.clear();
    EXPECT_EQ(a.Service<Plain>().value, 7);
  }
  EXPECT_EQ(shutdowns, (std::vector<std::string>{"Plain"}));
  g_shutdowns = nullptr;
}

TEST(EngineServices, AServiceMayAskForAnotherWhileItIsMade) {
  std::vector<std::string> shutdowns;
  g_shutdowns = &shutdowns;
  {
    engine::Engine e(core_tests::TestEngineDef());
    Dependent& d = e.Service<Dependent>();
    EXPECT_EQ(&d.plain, e.FindService<Plain>());
    EXPECT_EQ(&e.Service<Dependent>(), &d);
  }
  // Shut down in the order they were made (the one asked for first).
  EXPECT_EQ(shutdowns, (std::vector<std::string>{"Plain", "Dependent"}));
  g_shutdowns = nullptr;
}

}  // namespace
