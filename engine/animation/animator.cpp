/*
 * Plays a shared, read-only controller. Each layer keeps a current state, a next state while a
 * transition runs, and a normalised time for both; parameter values are kept in the order of the
 * controller's list. Setting a controller or copying an animator rebuilds all this through
 * ResetState, so indices from the controller fit the lists here. While enabled, the animator is
 * registered with AnimationSystem, which calls Advance: times move, transitions finish or start,
 * and the clip events passed are gathered, then sent once all layers are done. Mistakes in names
 * or ids are logged once per key until the controller changes.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/animation/animation_system.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"

namespace engine {

namespace {

// The factor a state's speed parameter gives (1 without one).
template <class Params>
float SpeedMultiplier(const AnimatorState& s, const Params& params) {
  // speedParameter is an index into the parameter values, negative when the state has none.
  return s.speedParameter >= 0 ? params[s.speedParameter].f : 1.0f;
}

// What the state queries report about a state at a normalised time.
AnimatorStateInfo DescribeState(const AnimatorState& s, double normalizedTime,
                                float speedMultiplier) {
  AnimatorStateInfo info;
  info.fullPathHash = s.fullPathHash;
  info.nameHash = s.fullPathHash;
  info.shortNameHash = s.nameHash;
  info.tagHash = s.tagHash;
  // Not wrapped for loops: 2.25 means a quarter into the third pass.
  info.normalizedTime = static_cast<float>(normalizedTime);
  info.speed = s.speed;
  info.speedMultiplier = speedMultiplier;
  // The length in seconds at the present speed: a 0.8 second clip at double speed reports 0.4. The
  // absolute value keeps it positive for reverse play, and a speed of 0 falls back to the clip's
  // own length instead of dividing by zero.
  const float v = std::abs(s.speed * speedMultiplier);
  info.length = v > 0.0f ? s.clip.length / v : s.clip.length;
  info.loop = s.clip.loop;
  return info;
}

const char* TypeName(AnimatorControllerParameterType t) {
  switch (t) {
    case AnimatorControllerParameterType::Float:
      return "Float";
    case AnimatorControllerParameterType::Int:
      return "Int";
    case AnimatorControllerParameterType::Bool:
      return "Bool";
    case AnimatorControllerParameterType::Trigger:
      return "Trigger";
  }
  return "?";
}

// Bool and Trigger share the member b, so either kind of call works on either. Float and Int live
// in separate members and are not interchangeable.
bool Compatible(AnimatorControllerParameterType have, AnimatorControllerParameterType want) {
  using T = AnimatorControllerParameterType;
  if (have == want) return true;
  return (have == T::Bool || have == T::Trigger) && (want == T::Bool || want == T::Trigger);
}

// Queues the events of `clip` whose times lie in the passage from `from` to `to` (normalised,
// to >= from): [from, to) of each pass, the end of a pass included when it is reached.
template <class Out>
void CollectEvents(const AnimationClip& clip, double from, double to, Out&& out) {
  // The negated comparison also turns away NaN, along with steps that stand still or run
  // backwards.
  if (clip.events.empty() || !(to > from)) return;
  const double len = clip.length;
  auto window = [&](double lo, double hi, bool inclusiveEnd) {
    for (const AnimationEvent& e : clip.events) {
      if (e.time < lo) continue;
      // Stopping at the first event past the window relies on the events being sorted by time.
      // Event times and window bounds are both in seconds.
      if (inclusiveEnd ? e.time > hi : e.time >= hi) break;
      out(e);
    }
  };
  if (!clip.loop) {
    // A clip that does not loop raises nothing more once its end has been passed.
    if (from >= 1.0) return;
    window(from * len, std::min(to, 1.0) * len, to >= 1.0);
    return;
  }
  constexpr double kMaxPasses = 8.0;  // a huge step raises the last few passes, not thousands
  double k0 = std::floor(from);
  const double k1 = std::floor(to);
  // Going from 0.5 to 20.25, k0 becomes 12: passes 12 to 19 are raised whole, then the first
  // quarter of pass 20.
  if (k1 - k0 > kMaxPasses) {
    k0 = k1 - kMaxPasses;
    from = k0;
  }
  // One window per pass touched. With a one second clip, 0.9 to 1.3 gives 0.9 to 1.0 with its end
  // included, then 0 to 0.3 without it. An event at the very end and one at time 0 are thus each
  // raised once.
  for (double k = k0; k <= k1; k += 1.0) {
    const double lo = k == k0 ? (from - k0) * len : 0.0;
    const double hi = k == k1 ? (to - k1) * len : len;
    window(lo, hi, k < k1);
  }
}

std::string NameOf(const Animator* a) {
  return a->gameObject() ? a->gameObject()->name() : std::string("?");
}

}  // namespace

bool AnimatorStateInfo::IsName(std::string_view name) const {
  // Matches the full path as well as the bare state name.
  const int h = AnimatorStringToHash(name);
  return h == fullPathHash || h == shortNameHash;
}

bool AnimatorStateInfo::IsTag(std::string_view tag) const {
  return AnimatorStringToHash(tag) == tagHash;
}

// [SECTION] Lifetime ----------------------------------------------------------------------------

Animator::Animator(const Animator& o)
    : Behaviour(o),
      controller_(o.controller_),
      controller_path_(o.controller_path_),
      speed_(o.speed_),
      apply_root_motion_(o.apply_root_motion_),
      update_mode_(o.update_mode_) {
  // The copy starts in the default states with default parameter values. Playback, past warnings
  // and the registration with the system are not taken from the source.
  ResetState();
}

Animator::~Animator() {
  // Covers an animator destroyed without OnDisable. Remove clears system_, so the same call in
  // OnDisable and OnDestroy does no harm when repeated.
  if (system_) system_->Remove(this);
}

void Animator::Awake() {
  // A controller set from code wins over the stored path, and having neither is not an error.
  if (controller_ || controller_path_.empty()) return;
  Engine* engine = Engine::Current();
  if (!engine) return;
  std::string error;
  auto controller = engine->Service<AnimationSystem>().LoadController(controller_path_, &error);
  if (!controller) {
    Debug::LogError(fmt::format("Animator on '{}': {}", NameOf(this), error), this);
    return;
  }
  SetController(std::move(controller));
}

void Animator::OnEnable() {
  // Without a current engine the animator stays unregistered and is not advanced by a system.
  if (Engine* engine = Engine::Current()) engine->Service<AnimationSystem>().Add(this);
}

void Animator::OnDisable() {
  if (system_) system_->Remove(this);
}

void Animator::OnDestroy() {
  if (system_) system_->Remove(this);
}

// [SECTION] Controller --------------------------------------------------------------------------

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  // A new controller may have other names, so its mistakes are to be reported afresh.
  warned_.clear();
  ResetState();
}

bool Animator::LoadController(std::string_view jsonText, std::string_view sourceName) {
  std::string error;
  // The text is parsed before any member changes, so a bad document leaves playback untouched.
  auto controller = AnimatorController::ParseText(jsonText, sourceName, &error);
  if (!controller) {
    Debug::LogError(
        fmt::format("Animator on '{}': {}; the animator keeps its controller", NameOf(this), error),
        this);
    return false;
  }
  SetController(std::move(controller));
  return true;
}

void Animator::ResetState() {
  params_.clear();
  layers_.clear();
  // Queued events point into the clips of the old controller, so they must not outlive the switch.
  pending_.clear();
  if (!controller_) return;
  for (const AnimatorControllerParameter& p : controller_->parameters())
    params_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
  // Layers are added in the controller's order, so one index serves both lists.
  for (const AnimatorControllerLayer& l : controller_->layers()) {
    Layer layer;
    layer.current = l.defaultState;
    layer.weight = l.defaultWeight;
    layers_.push_back(layer);
  }
}

void Animator::ReportOnce(const std::string& key, const std::string& message) const {
  // insert reports whether the key is new; a repeat ends here, which keeps a mistake made every
  // frame from flooding the log. Prefixes such as "param:" and "state:" keep the kinds of mistake
  // apart.
  if (!warned_.insert(key).second) return;
  Debug::LogError(fmt::format("Animator on '{}': {}", NameOf(this), message), this);
}

// [SECTION] Parameters --------------------------------------------------------------------------

int Animator::ParamIndex(std::string_view name, AnimatorControllerParameterType type,
                         const char* op) const {
  // Each failed check reports once and returns -1, on which setters do nothing and getters return
  // a zero value.
  if (!controller_) {
    ReportOnce("controller", fmt::format("{}('{}') without a controller is ignored", op, name));
    return -1;
  }
  const int index = controller_->FindParameter(name);
  if (index < 0) {
    ReportOnce(std::string("param:") + std::string(name),
               fmt::format("{}: parameter '{}' does not exist", op, name));
    return -1;
  }
  const auto have = controller_->parameters()[index].type;
  if (!Compatible(have, type)) {
    ReportOnce(std::string("type:") + std::string(name),
               fmt::format("{}: parameter '{}' is a {}, not a {}", op, name, TypeName(have),
                           TypeName(type)));
    return -1;
  }
  return index;
}

int Animator::ParamIndex(int id, AnimatorControllerParameterType type, const char* op) const {
  if (!controller_) {
    ReportOnce("controller", fmt::format("{} without a controller is ignored", op));
    return -1;
  }
  const int index = controller_->FindParameter(id);
  if (index < 0) {
    ReportOnce(fmt::format("param#{}", id), fmt::format("{}: no parameter has id {}", op, id));
    return -1;
  }
  // The id is turned into a name, and the overload above checks the type.
  return ParamIndex(controller_->parameters()[index].name, type, op);
}

// Writes the setter and getter of one value type, each by name and by id. #Setter and #Getter put
// the method's own name into the error text. Because of Compatible, GetBool can also read a
// trigger.
#define MONSTER_ANIMATOR_PARAM(Setter, Getter, Type, member, ValueT)                      \
  void Animator::Setter(std::string_view name, ValueT v) {                                \
    if (int i = ParamIndex(name, AnimatorControllerParameterType::Type, #Setter); i >= 0) \
      params_[i].member = v;                                                              \
  }                                                                                       \
  void Animator::Setter(int id, ValueT v) {                                               \
    if (int i = ParamIndex(id, AnimatorControllerParameterType::Type, #Setter); i >= 0)   \
      params_[i].member = v;                                                              \
  }                                                                                       \
  ValueT Animator::Getter(std::string_view name) const {                                  \
    const int i = ParamIndex(name, AnimatorControllerParameterType::Type, #Getter);       \
    return i >= 0 ? params_[i].member : ValueT{};                                         \
  }                                                                                       \
  ValueT Animator::Getter(int id) const {                                                 \
    const int i = ParamIndex(id, AnimatorControllerParameterType::Type, #Getter);         \
    return i >= 0 ? params_[i].member : ValueT{};                                         \
  }
MONSTER_ANIMATOR_PARAM(SetFloat, GetFloat, Float, f, float)
MONSTER_ANIMATOR_PARAM(SetInteger, GetInteger, Int, i, int)
MONSTER_ANIMATOR_PARAM(SetBool, GetBool, Bool, b, bool)
#undef MONSTER_ANIMATOR_PARAM

void Animator::SetTrigger(std::string_view name) {
  // The flag stays set until a transition with this trigger among its conditions starts, or until
  // ResetTrigger clears it.
  if (int i = ParamIndex(name, AnimatorControllerParameterType::Trigger, "SetTrigger"); i >= 0)
    params_[i].b = true;
}
void Animator::SetTrigger(int id) {
  if (int i = ParamIndex(id, AnimatorControllerParameterType::Trigger, "SetTrigger"); i >= 0)
    params_[i].b = true;
}
void Animator::ResetTrigger(std::string_view name) {
  if (int i = ParamIndex(name, AnimatorControllerParameterType::Trigger, "ResetTrigger"); i >= 0)
    params_[i].b = false;
}
void Animator::ResetTrigger(int id) {
  if (int i = ParamIndex(id, AnimatorControllerParameterType::Trigger, "ResetTrigger"); i >= 0)
    params_[i].b = false;
}

int Animator::parameterCount() const {
  return controller_ ? static_cast<int>(controller_->parameters().size()) : 0;
}

// [SECTION] States and layers -------------------------------------------------------------------

int Animator::FindStateIndex(int layer, int hash, int* layerOut) const {
  if (!controller_) return -1;
  const auto& layers = controller_->layers();
  for (int li = 0; li < static_cast<int>(layers.size()); ++li) {
    // A negative layer searches all layers, and the first match in layer order wins. A layer past
    // the end matches nothing, so the result is -1.
    if (layer >= 0 && li != layer) continue;
    const auto& states = layers[li].states;
    for (int si = 0; si < static_cast<int>(states.size()); ++si)
      if (states[si].nameHash == hash || states[si].fullPathHash == hash) {
        *layerOut = li;
        return si;
      }
  }
  return -1;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  int li = 0;
  const int si = FindStateIndex(layer, StringToHash(stateName), &li);
  if (si < 0) {
    ReportOnce(std::string("state:") + std::string(stateName),
               fmt::format("Play: no state '{}'{}; the animator keeps its state", stateName,
                           layer >= 0 ? fmt::format(" in layer {}", layer) : std::string()));
    return;
  }
  Layer& l = layers_[li];
  // The jump is immediate: clearing next drops a running transition, and triggers are left as they
  // are. A negative start time becomes 0.
  l.current = si;
  l.time = std::max(0.0f, normalizedTime);
  l.next = -1;
}

void Animator::Play(int stateNameHash, int layer, float normalizedTime) {
  int li = 0;
  const int si = FindStateIndex(layer, stateNameHash, &li);
  if (si < 0) {
    ReportOnce(
        fmt::format("state#{}", stateNameHash),
        fmt::format("Play: no state has hash {}; the animator keeps its state", stateNameHash));
    return;
  }
  Layer& l = layers_[li];
  l.current = si;
  l.time = std::max(0.0f, normalizedTime);
  l.next = -1;
}

void Animator::CrossFade(std::string_view stateName, float duration, int layer,
                         float normalizedTimeOffset) {
  int li = 0;
  const int si = FindStateIndex(layer, StringToHash(stateName), &li);
  if (si < 0) {
    ReportOnce(std::string("state:") + std::string(stateName),
               fmt::format("CrossFade: no state '{}'; the animator keeps its state", stateName));
    return;
  }
  // A temporary transition without conditions, so StartTransition consumes no trigger.
  // StartTransition copies the values it needs, so t may be a local. During a running transition
  // this replaces its target while the current state stays.
  AnimatorStateTransition t;
  t.destination = si;
  t.duration = std::max(0.0f, duration);
  t.offset = std::max(0.0f, normalizedTimeOffset);
  StartTransition(layers_[li], t);
}

bool Animator::HasState(int layer, int stateHash) const {
  int li = 0;
  // A negative layer is refused here, where FindStateIndex would take it as a search of all
  // layers.
  return layer >= 0 && FindStateIndex(layer, stateHash, &li) >= 0;
}

float Animator::StateSpeed(const AnimatorState& s) const {
  return s.speed * SpeedMultiplier(s, params_);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (layer < 0 || layer >= layerCount()) {
    ReportOnce(fmt::format("layer#{}", layer),
               fmt::format("GetCurrentAnimatorStateInfo: no layer {}", layer));
    return {};
  }
  const Layer& l = layers_[layer];
  const AnimatorState& s = controller_->layers()[layer].states[l.current];
  return DescribeState(s, l.time, SpeedMultiplier(s, params_));
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
  // Being outside a transition is normal, so this returns an empty result without a report.
  if (layer < 0 || layer >= layerCount() || layers_[layer].next < 0) return {};
  const Layer& l = layers_[layer];
  const AnimatorState& s = controller_->layers()[layer].states[l.next];
  return DescribeState(s, l.nextTime, SpeedMultiplier(s, params_));
}

bool Animator::IsInTransition(int layer) const {
  return layer >= 0 && layer < layerCount() && layers_[layer].next >= 0;
}

std::string Animator::GetLayerName(int layer) const {
  if (layer < 0 || layer >= layerCount()) return {};
  return controller_->layers()[layer].name;
}

int Animator::GetLayerIndex(std::string_view name) const {
  for (int i = 0; i < layerCount(); ++i)
    if (controller_->layers()[i].name == name) return i;
  return -1;
}

float Animator::GetLayerWeight(int layer) const {
  return layer >= 0 && layer < layerCount() ? layers_[layer].weight : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (layer < 0 || layer >= layerCount()) {
    ReportOnce(fmt::format("layer#{}", layer), fmt::format("SetLayerWeight: no layer {}", layer));
    return;
  }
  // Above layer 0 a weight of 0 also silences the layer's events in Advance, though its states
  // keep running.
  layers_[layer].weight = std::clamp(weight, 0.0f, 1.0f);
}

// [SECTION] Playback ----------------------------------------------------------------------------

bool Animator::ConditionsHold(const AnimatorStateTransition& t) const {
  using T = AnimatorControllerParameterType;
  const auto& defs = controller_->parameters();
  // All conditions must hold; a transition with none passes.
  for (const AnimatorCondition& c : t.conditions) {
    const Param& p = params_[c.parameter];
    const bool isInt = defs[c.parameter].type == T::Int;
    bool ok = false;
    switch (c.mode) {
      case AnimatorConditionMode::If:
        ok = p.b;
        break;
      case AnimatorConditionMode::IfNot:
        ok = !p.b;
        break;
      case AnimatorConditionMode::Greater:
        // Int and Float values are stored apart, so the declared type picks the member to compare.
        ok = isInt ? p.i > c.threshold : p.f > c.threshold;
        break;
      case AnimatorConditionMode::Less:
        ok = isInt ? p.i < c.threshold : p.f < c.threshold;
        break;
      case AnimatorConditionMode::Equals:
        // The threshold is a float and is rounded half away from zero before the comparison: 2.5
        // tests for 3.
        ok = p.i == static_cast<int>(std::lround(c.threshold));
        break;
      case AnimatorConditionMode::NotEqual:
        ok = p.i != static_cast<int>(std::lround(c.threshold));
        break;
    }
    if (!ok) return false;
  }
  return true;
}

bool Animator::ExitTimeReached(const AnimatorState& s, const AnimatorStateTransition& t,
                               double before, double after) const {
  if (!t.hasExitTime) return true;
  const double e = t.exitTime;
  // True just in the step that crosses the exit point, once per pass. With exit time 0.75, a step
  // from 1.7 to 1.8 gives floor(0.95) = 0 and floor(1.05) = 1 and passes; the next, to 1.9, does
  // not. A condition that turns true later waits for the following pass.
  if (s.clip.loop && e < 1.0) return std::floor(before - e) < std::floor(after - e);
  // For a clip that does not loop, or an exit time of 1 or more, the test stays true once the time
  // is reached.
  return after >= e;
}

void Animator::StartTransition(Layer& layer, const AnimatorStateTransition& t) {
  const auto& defs = controller_->parameters();
  // Triggers are used up as the transition starts, so one SetTrigger starts one transition. Layers
  // are advanced in order, so a trigger taken by a lower layer is already gone for those above.
  // Bools stay set.
  for (const AnimatorCondition& c : t.conditions)
    if (defs[c.parameter].type == AnimatorControllerParameterType::Trigger)
      params_[c.parameter].b = false;
  // With no duration the state changes at once, and next is cleared so that no transition counts
  // as running.
  if (t.duration <= 0.0f) {
    layer.current = t.destination;
    layer.time = t.offset;
    layer.next = -1;
    return;
  }
  // The current state keeps playing beside the next one until elapsed reaches duration.
  layer.next = t.destination;
  layer.nextTime = t.offset;
  layer.elapsed = 0.0f;
  layer.duration = t.duration;
}

double Animator::AdvanceState(const AnimatorState& s, double& time, float dt, bool events) {
  const double before = time;
  // Time counts clip lengths, not seconds: 0.1 seconds at speed 2 on a 0.8 second clip adds 0.25.
  // This needs a clip length above zero. Reverse play stops at 0.
  time = std::max(0.0, time + double(dt) * StateSpeed(s) / s.clip.length);
  if (events && !s.clip.events.empty())
    CollectEvents(s.clip, before, time, [&](const AnimationEvent& e) {
      // Stores pointers into the controller, which must therefore stay alive until the events are
      // sent.
      pending_.push_back({&e, &s.clip});
    });
  // Advance needs the time before the step to see whether an exit time was crossed.
  return before;
}

void Animator::Advance(float deltaTime) {
  // Also turns away NaN. A step of 0 is let through, so transitions can still start while time
  // stands still.
  if (!controller_ || !(deltaTime >= 0.0f)) return;
  const float dt = deltaTime * speed_;
  const auto keep = controller_;  // events may replace the controller
  const auto& layerDefs = keep->layers();
  pending_.clear();
  for (std::size_t li = 0; li < layers_.size(); ++li) {
    Layer& l = layers_[li];
    const auto& states = layerDefs[li].states;
    // The base layer raises its events whatever its weight; the others need a weight above 0.
    const bool events = li == 0 || l.weight > 0.0f;
    const AnimatorState& cur = states[l.current];
    const double before = AdvanceState(cur, l.time, dt, events);
    // While a transition runs, both states advance and no other transition is looked for, not even
    // in the step that ends it. The new state carries on from the time it reached as next.
    if (l.next >= 0) {
      AdvanceState(states[l.next], l.nextTime, dt, events);
      l.elapsed += dt;
      if (l.elapsed >= l.duration) {
        l.current = l.next;
        l.time = l.nextTime;
        l.next = -1;
      }
      continue;
    }
    bool started = false;
    // These go before the state's own transitions and ignore exit times. The first one whose
    // conditions hold is taken.
    for (const AnimatorStateTransition& t : layerDefs[li].anyStateTransitions) {
      // Without this test, a condition that stays true would restart the state it has just led to.
      if (t.destination == l.current && !t.canTransitionToSelf) continue;
      if (!ConditionsHold(t)) continue;
      StartTransition(l, t);
      started = true;
      break;
    }
    if (started) continue;
    // List order is priority: the first transition that passes both tests wins. before and l.time
    // are the ends of this step.
    for (const AnimatorStateTransition& t : cur.transitions) {
      if (!ConditionsHold(t) || !ExitTimeReached(cur, t, before, l.time)) continue;
      StartTransition(l, t);
      break;
    }
  }
  if (pending_.empty()) return;
  // Events go out after the whole step, so handlers see the animator in its new state.
  std::vector<PendingEvent> due;
  // A handler may call SetController, which clears pending_, so the loop runs over a local list.
  // keep holds the clips these entries point to.
  due.swap(pending_);
  for (const PendingEvent& p : due) {
    // A handler may have switched this animator off; the remaining events are then dropped.
    if (!isActiveAndEnabled()) break;
    // A missing receiver is reported once per function name, not at each pass of the clip.
    if (!gameObject()->SendMessage(p.event->functionName, p.event->arg, false))
      ReportOnce("event:" + p.event->functionName,
                 fmt::format("animation event '{}' of clip '{}' has no receiver",
                             p.event->functionName, p.clip->name));
  }
}

// Visits the settings only. Parameter values and playback are not included, and the controller is
// given as its path, which Awake loads.
void Animator::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("controller", controller_path_);
  v.Field("speed", speed_);
  v.Field("applyRootMotion", apply_root_motion_);
  v.Field("updateMode", update_mode_);
}

}  // namespace engine
