// One server-ordered match call ("PlayerReady" on the controller's view) from its send until it
// has run on both loopback engines of a match in play, beside the relay's own round trip: the
// same kind of call between two bare relay clients on the same loopback relay.
#include <benchmark/benchmark.h>

#include "game/battle/match/match_calls.h"
#include "tests/common/match_harness.h"

namespace {

void BM_MatchCallOnBothEngines(benchmark::State& state) {
  match_harness::MatchWorld world;
  world.AddPair();
  world.LoadAndPlay();
  auto& a = world.device(0);
  auto& b = world.device(1);
  std::int64_t frames = 0, calls = 0;
  for (auto _ : state) {
    const int ra = a.manager->PlayersReady(), rb = b.manager->PlayersReady();
    a.Use();
    game::MatchCalls::Send(*a.client->GetView(1), "PlayerReady", {});
    while (a.manager->PlayersReady() == ra || b.manager->PlayersReady() == rb) {
      world.Frame();
      ++frames;
    }
    ++calls;
  }
  state.counters["frames/call"] = static_cast<double>(frames) / static_cast<double>(calls);
}
BENCHMARK(BM_MatchCallOnBothEngines)->Unit(benchmark::kMicrosecond);

void BM_RelayCallRoundTrip(benchmark::State& state) {
  relay::testing::LoopbackRelay relay;
  auto& a = relay.AddClient("alice");
  auto& b = relay.AddClient("bob");
  relay.Pair(a, b);
  int ranA = 0, ranB = 0;
  for (auto* c : {&a, &b}) {
    int& counter = c == &a ? ranA : ranB;
    c->client->AddView(1).RegisterCall(
        "PlayerReady", {},
        [&counter](const relay::CallInfo&, const relay::ValueList&) { ++counter; });
  }
  std::int64_t steps = 0, calls = 0;
  for (auto _ : state) {
    const int ra = ranA, rb = ranB;
    a.client->GetView(1)->Call("PlayerReady", relay::CallTarget::AllViaServer, {});
    while (ranA == ra || ranB == rb) {
      relay.Step(1, 1.0 / 60.0);
      ++steps;
    }
    ++calls;
  }
  state.counters["steps/call"] = static_cast<double>(steps) / static_cast<double>(calls);
}
BENCHMARK(BM_RelayCallRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace
