/*
 * Turns a JSON description of parameters, layers, states and transitions into a read-only
 * controller in which references by name have become list indices. ParseText reads the text and
 * hands the document to Parse. The small helpers check one field each and throw through Fail at
 * the first problem; Parse catches that at the bottom and returns null with one message, so a
 * caller gets either a complete controller or none. The reading order matters: parameters come
 * first, then a layer's states, then its transitions, because each step looks up names that the
 * earlier ones stored.
 */
#include "engine/animation/animator_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/json/json_reader.h"

namespace engine {

namespace {

using json = nlohmann::json;

// The first problem of a document, with the path to the field.
struct ParseError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// An empty path leaves out the prefix, which is how problems of the document's top level are
// reported. Being noreturn, it lets value-returning functions and lambdas end on a call to it.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
  throw ParseError(where.empty() ? what : where + ": " + what);
}

// The pointer refers into the document, so the document must outlive it. A key holding JSON null
// counts as present and then fails the caller's type check instead of taking the fallback. On a
// value that is not an object, find reports nothing, so callers use RequireObject first; otherwise
// a wrong value would pass as an object with no fields.
const json* Member(const json& object, const char* key) {
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

std::string String(const json& object, const char* key, const std::string& where, bool required,
                   std::string fallback = {}) {
  const json* v = Member(object, key);
  if (!v) {
    if (required) Fail(where, fmt::format("'{}' is missing", key));
    return fallback;
  }
  if (!v->is_string()) Fail(where, fmt::format("'{}' must be a text", key));
  return v->get<std::string>();
}

float Number(const json& object, const char* key, const std::string& where, float fallback) {
  const json* v = Member(object, key);
  if (!v) return fallback;
  if (!v->is_number()) Fail(where, fmt::format("'{}' must be a number", key));
  const double d = v->get<double>();
  // Checked while still a double, because converting a value beyond float's range is undefined.
  // For example, 1e39 is a valid double but is refused here.
  if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max())
    Fail(where, fmt::format("'{}' is out of range", key));
  return static_cast<float>(d);
}

bool Bool(const json& object, const char* key, const std::string& where, bool fallback) {
  const json* v = Member(object, key);
  if (!v) return fallback;
  if (!v->is_boolean()) Fail(where, fmt::format("'{}' must be true or false", key));
  return v->get<bool>();
}

// Returns a reference either into the document or to one shared empty list. The list is static so
// that the reference stays valid after the call, and a missing key simply gives loops nothing to
// do.
const json& Array(const json& object, const char* key, const std::string& where) {
  static const json empty = json::array();
  const json* v = Member(object, key);
  if (!v) return empty;
  if (!v->is_array()) Fail(where, fmt::format("'{}' must be a list", key));
  return *v;
}

void RequireObject(const json& v, const std::string& where) {
  if (!v.is_object()) Fail(where, "must be an object");
}

// Matches exactly, including case: "Float" is refused.
AnimatorControllerParameterType ParameterType(const std::string& text, const std::string& where) {
  if (text == "float") return AnimatorControllerParameterType::Float;
  if (text == "int") return AnimatorControllerParameterType::Int;
  if (text == "bool") return AnimatorControllerParameterType::Bool;
  if (text == "trigger") return AnimatorControllerParameterType::Trigger;
  Fail(where, fmt::format("unknown parameter type '{}' (float, int, bool or trigger)", text));
}

}  // namespace

// FNV-1a over the bytes. The arithmetic is unsigned so that overflow wraps, and the cast to
// unsigned char keeps bytes above 127 from being sign-extended where char is signed, so a name
// hashes alike on every platform. The result may be negative as an int.
int AnimatorStringToHash(std::string_view name) {
  std::uint32_t h = 2166136261u;
  for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return static_cast<int>(h);
}

// The index is what conditions and speedParameter store, so the order of parameters_ must not
// change once it is built. Returns -1 when the name is unknown.
int AnimatorController::FindParameter(std::string_view name) const {
  for (std::size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(int nameHash) const {
  for (std::size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].nameHash == nameHash) return static_cast<int>(i);
  return -1;
}

std::shared_ptr<const AnimatorController> AnimatorController::ParseText(std::string_view text,
                                                                        std::string_view source,
                                                                        std::string* error) {
  std::string reason;
  const auto document = ReadJson(text, &reason);
  if (!document) {
    // The error pointer may be null here and in Parse; on success it is left untouched.
    if (error) *error = fmt::format("{}: not a JSON document: {}", source, reason);
    return nullptr;
  }
  return Parse(*document, source, error);
}

std::shared_ptr<const AnimatorController> AnimatorController::Parse(const json& document,
                                                                    std::string_view source,
                                                                    std::string* error) {
  // Filled through the non-const reference and handed out as pointer to const, so callers share it
  // without being able to change it.
  auto controller = std::make_shared<AnimatorController>();
  AnimatorController& c = *controller;
  try {
    RequireObject(document, "");
    c.name_ = String(document, "name", "", false);

    // Parameters.
    const json& params = Array(document, "parameters", "");
    for (std::size_t i = 0; i < params.size(); ++i) {
      const json& p = params[i];
      // Messages use the index until the name has been read; after that they use the name, which
      // is easier to find in the document.
      const std::string where = fmt::format("parameter {}", i);
      RequireObject(p, where);
      AnimatorControllerParameter out;
      out.name = String(p, "name", where, true);
      const std::string at = fmt::format("parameter '{}'", out.name);
      // Lookup returns the first match, so a second parameter of the same name could never be
      // reached by name.
      if (c.FindParameter(out.name) >= 0) Fail(at, "declared twice");
      out.nameHash = AnimatorStringToHash(out.name);
      out.type = ParameterType(String(p, "type", at, true), at);
      if (const json* d = Member(p, "default")) {
        switch (out.type) {
          case AnimatorControllerParameterType::Float:
            out.defaultFloat = Number(p, "default", at, 0.0f);
            break;
          case AnimatorControllerParameterType::Int:
            // A value such as 2.0 is refused too, since the JSON library stores it as a
            // floating-point number.
            if (!d->is_number_integer()) Fail(at, "'default' must be a whole number");
            out.defaultInt = d->get<int>();
            break;
          case AnimatorControllerParameterType::Bool:
          // A trigger takes true or false like a bool, so a document can declare one that starts
          // out set.
          case AnimatorControllerParameterType::Trigger:
            out.defaultBool = Bool(p, "default", at, false);
            break;
        }
      }
      c.parameters_.push_back(std::move(out));
    }

    // Layers: a list, or the document itself as the one layer.
    std::vector<const json*> layerDocs;
    // When "layers" is present, states and transitions written at the top level of the document
    // are not read.
    if (const json* layers = Member(document, "layers")) {
      if (!layers->is_array() || layers->empty()) Fail("", "'layers' must be a non-empty list");
      for (const json& l : *layers) layerDocs.push_back(&l);
    } else {
      layerDocs.push_back(&document);
    }

    for (std::size_t li = 0; li < layerDocs.size(); ++li) {
      const json& l = *layerDocs[li];
      RequireObject(l, fmt::format("layer {}", li));
      AnimatorControllerLayer layer;
      // Compares addresses, not contents: the entry is the document itself only when the branch
      // without "layers" added it.
      const bool shorthand = &l == &document;  // the document's own name is the controller's
      // Unnamed layers get a name from their position: the first is "Base Layer", the one at index
      // 2 is "Layer 2".
      layer.name = shorthand ? std::string("Base Layer")
                             : String(l, "name", "", false,
                                      li == 0 ? "Base Layer" : fmt::format("Layer {}", li));
      const std::string lwhere = fmt::format("layer '{}'", layer.name);
      // Without a "weight", only the first layer starts at full weight; later ones start at 0.
      layer.defaultWeight = Number(l, "weight", lwhere, li == 0 ? 1.0f : 0.0f);

      const json& states = Array(l, "states", lwhere);
      // Guarantees that index 0 exists, which the fallback for the default state relies on.
      if (states.empty()) Fail(lwhere, "has no states");
      for (std::size_t si = 0; si < states.size(); ++si) {
        const json& s = states[si];
        const std::string swhere0 = fmt::format("{}: state {}", lwhere, si);
        RequireObject(s, swhere0);
        AnimatorState state;
        state.name = String(s, "name", swhere0, true);
        const std::string swhere = fmt::format("{}: state '{}'", lwhere, state.name);
        // Transitions and defaultState refer to states by name, so names must be unique within a
        // layer. Different layers may reuse a name.
        for (const AnimatorState& other : layer.states)
          if (other.name == state.name) Fail(swhere, "declared twice");
        state.nameHash = AnimatorStringToHash(state.name);
        // Joins layer and state, as in "Base Layer.Idle", so equal state names in two layers share
        // nameHash but are hashed here from different texts.
        state.fullPathHash = AnimatorStringToHash(layer.name + "." + state.name);
        state.tag = String(s, "tag", swhere, false);
        state.tagHash = AnimatorStringToHash(state.tag);
        state.speed = Number(s, "speed", swhere, 1.0f);
        if (const json* sp = Member(s, "speedParameter")) {
          if (!sp->is_string()) Fail(swhere, "'speedParameter' must be a text");
          const std::string name = sp->get<std::string>();
          // Resolved to an index now; only a float parameter is accepted.
          state.speedParameter = c.FindParameter(name);
          if (state.speedParameter < 0)
            Fail(swhere, fmt::format("unknown parameter '{}' as speedParameter", name));
          if (c.parameters_[state.speedParameter].type != AnimatorControllerParameterType::Float)
            Fail(swhere, fmt::format("speedParameter '{}' must be a float parameter", name));
        }
        if (const json* clip = Member(s, "clip")) {
          const std::string cwhere = swhere + ": clip";
          RequireObject(*clip, cwhere);
          // An unnamed clip takes the name of its state.
          state.clip.name = String(*clip, "name", cwhere, false, state.name);
          state.clip.length = Number(*clip, "length", cwhere, 1.0f);
          // The length is settled before the events are read, because their times are checked
          // against it.
          if (!(state.clip.length > 0.0f)) Fail(cwhere, "'length' must be above 0");
          state.clip.loop = Bool(*clip, "loop", cwhere, false);
          const json& events = Array(*clip, "events", cwhere);
          for (std::size_t ei = 0; ei < events.size(); ++ei) {
            const json& e = events[ei];
            const std::string ewhere = fmt::format("{}: event {}", cwhere, ei);
            RequireObject(e, ewhere);
            AnimationEvent ev;
            ev.time = Number(e, "time", ewhere, 0.0f);
            // Both ends are allowed: in a clip of length 1, an event at 0 or at 1 is accepted and
            // one at 1.5 is refused.
            if (ev.time < 0.0f || ev.time > state.clip.length)
              Fail(ewhere, fmt::format("time {} lies outside the clip (0..{})", ev.time,
                                       state.clip.length));
            ev.functionName = String(e, "function", ewhere, true);
            if (ev.functionName.empty()) Fail(ewhere, "'function' is empty");
            // An event carries at most one argument. With several keys present, "int" wins over
            // "float" and "float" over "string", and the losing keys are not even type-checked.
            // With none, the argument keeps its default.
            if (const json* i = Member(e, "int")) {
              if (!i->is_number_integer()) Fail(ewhere, "'int' must be a whole number");
              ev.arg = MessageArg(i->get<int>());
            } else if (Member(e, "float")) {
              ev.arg = MessageArg(Number(e, "float", ewhere, 0.0f));
            } else if (Member(e, "string")) {
              ev.arg = MessageArg(String(e, "string", ewhere, true));
            }
            state.clip.events.push_back(std::move(ev));
          }
          // Puts events in time order whatever order the document has. The sort is stable, so
          // events at the same time keep their document order: A at 0.5, B at 0.2, C at 0.5 become
          // B, A, C.
          std::stable_sort(
              state.clip.events.begin(), state.clip.events.end(),
              [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
        }
        layer.states.push_back(std::move(state));
      }

      // Captures the layer by reference, so it may be used only after all states are in and before
      // the layer is moved into the controller. That lets a transition name a state listed after
      // its source.
      auto findState = [&](const std::string& name, const std::string& where) {
        for (std::size_t i = 0; i < layer.states.size(); ++i)
          if (layer.states[i].name == name) return static_cast<int>(i);
        Fail(where, fmt::format("unknown state '{}'", name));
      };
      layer.defaultState = Member(l, "defaultState")
                               ? findState(String(l, "defaultState", lwhere, true), lwhere)
                               : 0;

      // Shared by ordinary and any-state transitions. The caller decides where the result is
      // stored, since the source state is not part of it.
      auto parseTransition = [&](const json& t, const std::string& where, bool anyState) {
        RequireObject(t, where);
        AnimatorStateTransition out;
        out.destination = findState(String(t, "to", where, true), where);
        // For an any-state transition the key is ignored, so the check at the end demands at least
        // one condition from it.
        out.hasExitTime = anyState ? false : Bool(t, "hasExitTime", where, false);
        out.exitTime = Number(t, "exitTime", where, 1.0f);
        if (out.exitTime < 0.0f) Fail(where, "'exitTime' must not be negative");
        out.duration = Number(t, "duration", where, 0.0f);
        if (out.duration < 0.0f) Fail(where, "'duration' must not be negative");
        out.offset = Number(t, "offset", where, 0.0f);
        out.canTransitionToSelf = Bool(t, "canTransitionToSelf", where, true);
        const json& conds = Array(t, "conditions", where);
        for (std::size_t ci = 0; ci < conds.size(); ++ci) {
          const json& cd = conds[ci];
          const std::string cwhere = fmt::format("{}: condition {}", where, ci);
          RequireObject(cd, cwhere);
          AnimatorCondition cond;
          const std::string pname = String(cd, "parameter", cwhere, true);
          cond.parameter = c.FindParameter(pname);
          if (cond.parameter < 0) Fail(cwhere, fmt::format("unknown parameter '{}'", pname));
          const auto type = c.parameters_[cond.parameter].type;
          const std::string mode = String(cd, "mode", cwhere, true);
          // Bools and triggers accept the same modes. Matching mode to type here means a stored
          // condition always fits its parameter: "greater" on a bool is refused, and "equals" on a
          // float as well.
          const bool boolish = type == AnimatorControllerParameterType::Bool ||
                               type == AnimatorControllerParameterType::Trigger;
          if (mode == "if" || mode == "ifNot") {
            if (!boolish) Fail(cwhere, fmt::format("'{}' needs a bool or trigger parameter", mode));
            cond.mode = mode == "if" ? AnimatorConditionMode::If : AnimatorConditionMode::IfNot;
          } else if (mode == "greater" || mode == "less") {
            if (boolish) Fail(cwhere, fmt::format("'{}' needs a float or int parameter", mode));
            cond.mode =
                mode == "greater" ? AnimatorConditionMode::Greater : AnimatorConditionMode::Less;
          } else if (mode == "equals" || mode == "notEqual") {
            if (type != AnimatorControllerParameterType::Int)
              Fail(cwhere, fmt::format("'{}' needs an int parameter", mode));
            cond.mode =
                mode == "equals" ? AnimatorConditionMode::Equals : AnimatorConditionMode::NotEqual;
          } else {
            Fail(cwhere, fmt::format("unknown mode '{}'", mode));
          }
          // Read for every mode, so a "threshold" that is not a number fails even beside "if",
          // where it may be left out.
          cond.threshold = Number(cd, "threshold", cwhere, 0.0f);
          out.conditions.push_back(cond);
        }
        // An exit time alone is enough, and so is a condition alone.
        if (out.conditions.empty() && !out.hasExitTime)
          Fail(where, "needs at least one condition or an exit time");
        return out;
      };

      const json& transitions = Array(l, "transitions", lwhere);
      for (std::size_t ti = 0; ti < transitions.size(); ++ti) {
        const json& t = transitions[ti];
        const std::string where0 = fmt::format("{}: transition {}", lwhere, ti);
        RequireObject(t, where0);
        const std::string from = String(t, "from", where0, true);
        // The "?" lets the label be built when "to" is missing; parseTransition then reports the
        // missing key under this label.
        const std::string where =
            fmt::format("{} ({} -> {})", where0, from, String(t, "to", where0, false, "?"));
        const int fromIndex = findState(from, where);
        // Appending keeps document order within each source state, and that order is the priority
        // in which transitions are tried.
        layer.states[fromIndex].transitions.push_back(parseTransition(t, where, false));
      }
      const json& any = Array(l, "anyStateTransitions", lwhere);
      for (std::size_t ti = 0; ti < any.size(); ++ti)
        layer.anyStateTransitions.push_back(
            parseTransition(any[ti], fmt::format("{}: any-state transition {}", lwhere, ti), true));
      // Runs before the push so that the layer is not compared with itself. Generated names count
      // too: a first layer named "Layer 1" followed by an unnamed one fails here.
      for (const AnimatorControllerLayer& other : c.layers_)
        if (other.name == layer.name) Fail(lwhere, "declared twice");
      c.layers_.push_back(std::move(layer));
    }
  } catch (const ParseError& e) {
    // The half-built controller is released when its shared pointer goes out of scope. Exceptions
    // from the JSON library itself get the same treatment below; other kinds pass on to the
    // caller.
    if (error) *error = fmt::format("{}: {}", source, e.what());
    return nullptr;
  } catch (const json::exception& e) {
    if (error) *error = fmt::format("{}: {}", source, e.what());
    return nullptr;
  }
  return controller;
}

}  // namespace engine
