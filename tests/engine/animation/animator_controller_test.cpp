/*
 * Feeds animator controller documents to the parser and checks what a good one turns into and how
 * a broken one is refused. One good document, kUnit, serves both tests: the first parses it as it
 * stands and reads the result field by field, the second breaks a fresh copy of it with a small
 * patch for each case. No engine runs here. The parser takes text or a JSON value plus a source
 * name, and answers with the controller or an error text that starts with that name.
 */
#include "engine/animation/animator_controller.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using engine::AnimatorController;

// The first test indexes into these lists, so their order matters: AttackSpeed is parameter 0,
// Combo parameter 3, and Attack, Idle and Dead are states 0, 1 and 2. Attack lists its later event
// first (0.6 before 0.2), which lets the sorting show, and the clip of Dead has no name, which
// lets the fallback name show.
const char* kUnit = R"({
  "name": "Unit",
  "parameters": [
    {"name": "AttackSpeed", "type": "float", "default": 1.5},
    {"name": "Attack", "type": "bool"},
    {"name": "Dead", "type": "trigger"},
    {"name": "Combo", "type": "int", "default": 2}
  ],
  "defaultState": "Idle",
  "states": [
    {"name": "Attack", "speedParameter": "AttackSpeed",
     "clip": {"name": "attack", "length": 1.0, "loop": true,
              "events": [{"time": 0.6, "function": "OnAttack", "int": 0},
                         {"time": 0.2, "function": "OnBeginAttack"}]}},
    {"name": "Idle", "tag": "calm", "clip": {"length": 2.0, "loop": true}},
    {"name": "Dead", "clip": {"length": 1.0}}
  ],
  "transitions": [
    {"from": "Idle", "to": "Attack", "conditions": [{"parameter": "Attack", "mode": "if"}]}
  ],
  "anyStateTransitions": [
    {"to": "Dead", "canTransitionToSelf": false,
     "conditions": [{"parameter": "Dead", "mode": "if"}]}
  ]
})";

TEST(AnimatorControllerDocument, ReadsParametersStatesClipsAndTransitions) {
  std::string error;
  auto c = AnimatorController::ParseText(kUnit, "unit.json", &error);
  ASSERT_TRUE(c) << error;
  ASSERT_EQ(c->parameters().size(), 4u);
  EXPECT_FLOAT_EQ(c->parameters()[0].defaultFloat, 1.5f);
  EXPECT_EQ(c->parameters()[3].defaultInt, 2);
  ASSERT_EQ(c->layers().size(), 1u);
  const auto& layer = c->layers()[0];
  EXPECT_EQ(layer.name, "Base Layer");
  // defaultState is an index into states; Idle is entry 1, so a parser that merely took the first
  // state would fail here.
  EXPECT_EQ(layer.states[layer.defaultState].name, "Idle");
  const auto& attack = layer.states[0];
  // An index into parameters(), where AttackSpeed is entry 0.
  EXPECT_EQ(attack.speedParameter, 0);
  ASSERT_EQ(attack.clip.events.size(), 2u);
  EXPECT_EQ(attack.clip.events[0].functionName, "OnBeginAttack");  // sorted by time
  EXPECT_EQ(attack.clip.events[1].arg.AsInt(), 0);
  EXPECT_EQ(layer.states[2].clip.name, "Dead");  // clip named after its state by default
  // A transition is kept with the state it leaves, and its destination is again a state index:
  // Attack is 0.
  ASSERT_EQ(layer.states[1].transitions.size(), 1u);
  EXPECT_EQ(layer.states[1].transitions[0].destination, 0);
  EXPECT_FALSE(layer.anyStateTransitions[0].canTransitionToSelf);
}

TEST(AnimatorControllerDocument, BrokenDocumentsNameTheSourceAndTheProblem) {
  struct Case {
    const char* name;
    // A merge patch replaces an array whole, so a patch of "states" drops the three states of
    // kUnit while its transitions stay. With just Idle left, the transition to Attack is broken
    // too, yet the error must still speak of the parameter 'Fast'.
    const char* edit;  // JSON merge patch applied to the good document
    const char* expected;
  };
  // The two clip cases also empty both transition lists, which would otherwise name states the
  // patch has removed.
  const Case cases[] = {
      {"unknown condition parameter",
       R"({"transitions": [{"from": "Idle", "to": "Attack", "conditions": [{"parameter": "Atack", "mode": "if"}]}]})",
       "unknown parameter 'Atack'"},
      {"unknown destination",
       R"({"transitions": [{"from": "Idle", "to": "Run", "conditions": [{"parameter": "Attack", "mode": "if"}]}]})",
       "unknown state 'Run'"},
      {"unknown source",
       R"({"transitions": [{"from": "Walk", "to": "Idle", "hasExitTime": true}]})",
       "unknown state 'Walk'"},
      {"unknown default state", R"({"defaultState": "Sleep"})", "unknown state 'Sleep'"},
      {"unknown speed parameter", R"({"states": [{"name": "Idle", "speedParameter": "Fast"}]})",
       "unknown parameter 'Fast'"},
      {"bad parameter type", R"({"parameters": [{"name": "X", "type": "double"}]})",
       "unknown parameter type 'double'"},
      {"mode for another type",
       R"({"transitions": [{"from": "Idle", "to": "Attack", "conditions": [{"parameter": "Combo", "mode": "if"}]}]})",
       "'if' needs a bool or trigger parameter"},
      {"no condition, no exit time", R"({"transitions": [{"from": "Idle", "to": "Attack"}]})",
       "needs at least one condition or an exit time"},
      {"clip without length",
       R"({"states": [{"name": "Idle", "clip": {"length": 0}}], "defaultState": "Idle", "transitions": [], "anyStateTransitions": []})",
       "'length' must be above 0"},
      {"event beyond the clip",
       R"({"states": [{"name": "Idle", "clip": {"length": 1, "events": [{"time": 1.5, "function": "F"}]}}], "defaultState": "Idle", "transitions": [], "anyStateTransitions": []})",
       "lies outside the clip"},
      {"text for a number", R"({"states": [{"name": "Idle", "speed": "fast"}]})",
       "'speed' must be a number"},
      {"number out of range", R"({"states": [{"name": "Idle", "speed": 1e300}]})",
       "'speed' is out of range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nlohmann::json doc = nlohmann::json::parse(kUnit);
    doc.merge_patch(nlohmann::json::parse(c.edit));
    std::string error;
    EXPECT_FALSE(AnimatorController::Parse(doc, "unit.json", &error));
    // rfind from position 0 can match only at the very start, so this is a prefix check.
    EXPECT_EQ(error.rfind("unit.json: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
  std::string error;
  EXPECT_FALSE(AnimatorController::ParseText("{ nope", "unit.json", &error));
  EXPECT_EQ(error.rfind("unit.json: not a JSON document: ", 0), 0u) << error;
}

}  // namespace
