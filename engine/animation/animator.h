#pragma once
// Animator: runs an animator controller's state machines on the engine's clock and raises the
// clips' events on the object.
//
// Each frame (after Update) every enabled animator advances by the frame time times its `speed`
// (scaled time, or unscaled with UpdateMode::UnscaledTime). Per layer: the state's time moves by
// its speed (times its speed parameter); clip events between the old and the new time are raised
// once per pass of the clip (each loop again) through SendMessage on the animator's object, after
// the whole animator has advanced; then, when no transition is running, any-state transitions
// and then the state's own transitions are tried in order; the first whose conditions hold (and
// whose exit time has come) starts, using up the triggers it tested. A running transition is not
// interrupted; during it both states advance and raise their events. Triggers stay set until a
// transition uses them or ResetTrigger.
// Misuse at run time (unknown parameter or state, wrong parameter type) is logged once per name
// and changes nothing; a controller document that does not parse is reported once and the
// animator keeps the controller and state it had.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/animation/animation_components.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/component.h"

namespace engine {

class AnimationSystem;

struct AnimatorStateInfo {
  int fullPathHash = 0;
  int shortNameHash = 0;
  int nameHash = 0;  // the full path hash, as the usual engine reports it
  int tagHash = 0;
  float normalizedTime = 0.0f;  // whole part: completed loops
  float length = 0.0f;          // seconds of one pass at the state's current speed
  float speed = 1.0f;
  float speedMultiplier = 1.0f;
  bool loop = false;

  bool IsName(std::string_view name) const;
  bool IsTag(std::string_view tag) const;
};

enum class AnimatorUpdateMode { Normal = 0, UnscaledTime = 2 };

class Animator : public Behaviour {
 public:
  static constexpr std::string_view kTypeName = "Animator";
  Animator() = default;
  Animator(const Animator& other);
  ~Animator() override;

  static int StringToHash(std::string_view name) { return AnimatorStringToHash(name); }

  // --- Controller ---
  // Starts the controller from its default states and parameter values (nullptr: none).
  void SetController(std::shared_ptr<const AnimatorController> controller);
  // Parses and sets a controller document; on failure logs one error and keeps the old one.
  bool LoadController(std::string_view jsonText, std::string_view sourceName);
  const std::shared_ptr<const AnimatorController>& runtimeAnimatorController() const {
    return controller_;
  }
  // Asset path of the controller document under the assets folder, loaded on Awake.
  const std::string& controllerPath() const { return controller_path_; }
  void SetControllerPath(std::string_view path) { controller_path_ = path; }

  // --- Parameters ---
  void SetFloat(std::string_view name, float value);
  void SetFloat(int id, float value);
  float GetFloat(std::string_view name) const;
  float GetFloat(int id) const;
  void SetInteger(std::string_view name, int value);
  void SetInteger(int id, int value);
  int GetInteger(std::string_view name) const;
  int GetInteger(int id) const;
  void SetBool(std::string_view name, bool value);
  void SetBool(int id, bool value);
  bool GetBool(std::string_view name) const;
  bool GetBool(int id) const;
  void SetTrigger(std::string_view name);
  void SetTrigger(int id);
  void ResetTrigger(std::string_view name);
  void ResetTrigger(int id);
  int parameterCount() const;

  // --- States ---
  // Jumps to the state at once (no transition). Layer -1: the first layer that has the state.
  void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0.0f);
  void Play(int stateNameHash, int layer = -1, float normalizedTime = 0.0f);
  // Blends into the state over `duration` seconds.
  void CrossFade(std::string_view stateName, float duration, int layer = -1,
                 float normalizedTimeOffset = 0.0f);
  bool HasState(int layer, int stateHash) const;
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
  bool IsInTransition(int layer) const;

  // --- Layers ---
  int layerCount() const { return static_cast<int>(layers_.size()); }
  std::string GetLayerName(int layer) const;
  int GetLayerIndex(std::string_view name) const;
  float GetLayerWeight(int layer) const;
  void SetLayerWeight(int layer, float weight);

  // --- Playback ---
  float speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }
  bool applyRootMotion() const { return apply_root_motion_; }
  void SetApplyRootMotion(bool apply) { apply_root_motion_ = apply; }
  AnimatorUpdateMode updateMode() const { return update_mode_; }
  void SetUpdateMode(AnimatorUpdateMode mode) { update_mode_ = mode; }
  // Advances by `deltaTime` seconds (times `speed`) now; the engine calls it every frame.
  void Advance(float deltaTime);

  void Fields(FieldVisitor& visitor) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class AnimationSystem;
  struct Param {
    float f = 0.0f;
    int i = 0;
    bool b = false;
  };
  struct Layer {
    int current = 0;
    double time = 0.0;  // normalised, not wrapped; double so long runs keep frame accuracy
    int next = -1;
    double nextTime = 0.0;
    float elapsed = 0.0f;
    float duration = 0.0f;
    float weight = 1.0f;
  };
  struct PendingEvent {
    const AnimationEvent* event;
    const AnimationClip* clip;
  };

  void ResetState();
  int ParamIndex(std::string_view name, AnimatorControllerParameterType type, const char* op) const;
  int ParamIndex(int id, AnimatorControllerParameterType type, const char* op) const;
  void ReportOnce(const std::string& key, const std::string& message) const;
  float StateSpeed(const AnimatorState& s) const;
  // Moves a state's time on by dt seconds, queueing the clip events passed; returns the old time.
  double AdvanceState(const AnimatorState& s, double& time, float dt, bool events);
  bool ConditionsHold(const AnimatorStateTransition& t) const;
  bool ExitTimeReached(const AnimatorState& s, const AnimatorStateTransition& t, double before,
                       double after) const;
  void StartTransition(Layer& layer, const AnimatorStateTransition& t);
  int FindStateIndex(int layer, int hash, int* layerOut) const;

  std::shared_ptr<const AnimatorController> controller_;
  std::string controller_path_;
  float speed_ = 1.0f;
  bool apply_root_motion_ = false;
  AnimatorUpdateMode update_mode_ = AnimatorUpdateMode::Normal;

  // Runtime state (a copy starts afresh from the controller's defaults).
  std::vector<Param> params_;
  std::vector<Layer> layers_;
  std::vector<PendingEvent> pending_;
  mutable std::unordered_set<std::string> warned_;
  AnimationSystem* system_ = nullptr;
  int system_index_ = -1;
};

}  // namespace engine
