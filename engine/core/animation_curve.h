#pragma once
// AnimationCurve: a value over time given by keys, each with a value and the slopes on either
// side; between two keys the curve is the cubic Hermite spline through them with the left key's
// out-slope and the right key's in-slope. Before the first key and after the last the curve
// holds their values. An empty curve is 0 everywhere; a single key is constant. Keys are kept
// sorted by time (a key added at an existing time replaces it).
#include <vector>

#include "engine/core/field_visitor.h"

namespace engine {

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;
  void Fields(FieldVisitor& v) {
    v.Field("time", time);
    v.Field("value", value);
    v.Field("inTangent", inTangent);
    v.Field("outTangent", outTangent);
  }
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);
  // A straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);

  float Evaluate(float time) const;
  // Index of the key, or of the one it replaced.
  int AddKey(const Keyframe& key);
  const std::vector<Keyframe>& keys() const { return keys_; }
  int length() const { return static_cast<int>(keys_.size()); }
  // Scene and template documents hold the keys as a list ("keys"); loaded keys are sorted.
  void Fields(FieldVisitor& v);

  bool operator==(const AnimationCurve&) const = default;

 private:
  std::vector<Keyframe> keys_;
};

inline bool operator==(const Keyframe& a, const Keyframe& b) {
  return a.time == b.time && a.value == b.value && a.inTangent == b.inTangent &&
         a.outTangent == b.outTangent;
}

}  // namespace engine
