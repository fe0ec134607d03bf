// One update of 300 animators with 4 states each (goal: at most 0.2 ms).
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/animation/animation_system.h"
#include "engine/animation/animator.h"
#include "engine/runtime/engine.h"

namespace {

// Attack is left at the end of a pass once its bool is false, and nothing leads out of Dead. The
// two attack events lie at 0.2 and 0.5 of a one second clip, so a fighting unit raises both in
// each full pass.
const char* kUnitController = R"({
  "parameters": [
    {"name": "AttackSpeed", "type": "float", "default": 1},
    {"name": "MoveSpeed", "type": "float"},
    {"name": "Attack", "type": "bool"},
    {"name": "Move", "type": "bool"},
    {"name": "Dead", "type": "trigger"},
    {"name": "Victory", "type": "trigger"}
  ],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "clip": {"length": 1.5, "loop": true}},
    {"name": "Walk", "speedParameter": "MoveSpeed", "clip": {"length": 0.8, "loop": true}},
    {"name": "Attack", "speedParameter": "AttackSpeed",
     "clip": {"length": 1.0, "loop": true,
              "events": [{"time": 0.2, "function": "OnBeginAttack"},
                         {"time": 0.5, "function": "OnAttack", "int": 0}]}},
    {"name": "Dead", "clip": {"length": 2.0}}
  ],
  "transitions": [
    {"from": "Idle", "to": "Walk", "duration": 0.1, "conditions": [{"parameter": "Move", "mode": "if"}]},
    {"from": "Walk", "to": "Idle", "duration": 0.1, "conditions": [{"parameter": "Move", "mode": "ifNot"}]},
    {"from": "Idle", "to": "Attack", "duration": 0.1, "conditions": [{"parameter": "Attack", "mode": "if"}]},
    {"from": "Walk", "to": "Attack", "duration": 0.1, "conditions": [{"parameter": "Attack", "mode": "if"}]},
    {"from": "Attack", "to": "Idle", "hasExitTime": true, "exitTime": 1, "duration": 0.1,
     "conditions": [{"parameter": "Attack", "mode": "ifNot"}]}
  ],
  "anyStateTransitions": [
    {"to": "Dead", "canTransitionToSelf": false, "conditions": [{"parameter": "Dead", "mode": "if"}]}
  ]
})";

// Answers the attack events as a unit would.
class Unit : public engine::Behaviour {
 public:
  int hits = 0;
  // The result tells the sender whether the event found a receiver; Animator reports an event
  // without one as an error.
  bool ReceiveMessage(std::string_view method, const engine::MessageArg&) override {
    if (method == "OnBeginAttack" || method == "OnAttack") {
      ++hits;
      return true;
    }
    return false;
  }
};

void BM_Update300Animators(benchmark::State& state) {
  engine::EngineDef def;
  def.persistentDataPath = "/tmp/monster-world-bench";
  engine::Engine engine(def);
  std::string error;
  auto controller = engine::AnimatorController::ParseText(kUnitController, "unit.json", &error);
  std::vector<engine::Animator*> animators;
  for (int i = 0; i < 300; ++i) {
    auto* go = engine::GameObject::Create("Unit");
    go->AddComponent<Unit>();
    auto* a = go->AddComponent<engine::Animator>();
    // Has to come before the values below, because setting a controller resets the parameters to
    // their defaults.
    a->SetController(controller);
    // A battle's mix: a third walking, a third fighting, the rest idle.
    a->SetBool("Move", i % 3 == 0);
    // Speeds differ per unit (1.0 up to 3.99), so the clips do not run in step and events spread
    // over the frames.
    a->SetFloat("MoveSpeed", 1.0f + 0.01f * i);
    a->SetBool("Attack", i % 3 == 1);
    a->SetFloat("AttackSpeed", 0.8f + 0.002f * i);
    animators.push_back(a);
  }
  // The system is called directly, without Engine::Step, so the time covers the animators alone.
  auto& system = engine.Service<engine::AnimationSystem>();
  int frame = 0;
  for (auto _ : state) {
    system.UpdateAnimators(1.0f / 60.0f, 1.0f / 60.0f);
    // 120 updates are two simulated seconds.
    if (++frame % 120 == 0) {  // units switch between walking and fighting now and then
      state.PauseTiming();
      // The start moves on by one at each switch (120 % 7 = 1, 240 % 7 = 2), so seven switches
      // reach all 300 units, 42 or 43 at a time.
      for (int i = frame % 7; i < 300; i += 7) {
        // Flipping both bools swaps walking and fighting; an idle unit, with both false, gets both
        // set.
        animators[i]->SetBool("Attack", !animators[i]->GetBool("Attack"));
        animators[i]->SetBool("Move", !animators[i]->GetBool("Move"));
      }
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_Update300Animators)->Unit(benchmark::kMicrosecond);

}  // namespace
