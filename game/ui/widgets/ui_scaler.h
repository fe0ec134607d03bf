#pragma once
// One shared shrink factor for screens narrower than a target aspect ratio: a UIScaler
// computes it when it is made; linked scalers apply it to their rectangle at their first frame
// (all axes, or one), and the titan selector scales its background by it. The factor is 1
// until a scaler has computed it, so a linked scaler that runs first changes nothing.
#include "engine/routine/mono_behaviour.h"

namespace game {

class UIScaler : public engine::MonoBehaviour {
 public:
  float targetAspectRatio = 9.0f / 16.0f;  // width over height
  // The factor of the running engine.
  static float newScale();
  static void SetNewScale(float scale);
  // width / height below the target gives (width / height) / target, else 1.
  static float ScaleFor(float width, float height, float targetAspectRatio);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
};

class UILinkedScaler : public engine::MonoBehaviour {
 public:
  enum class SCALE { ALL = 0, HORIZONTAL = 1, VERTICAL = 2 };
  SCALE scale = SCALE::ALL;
  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
};

}  // namespace game
