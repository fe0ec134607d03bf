#pragma once
// Camera image effects kept as state: a colour correction that can turn the picture grey and a
// motion blur with an amount. A window layer reads them; headless they only hold settings.
#include <string_view>

#include "engine/core/component.h"

namespace engine {

class ColorCorrectionCurves : public Behaviour {
 public:
  static constexpr std::string_view kTypeName = "ColorCorrectionCurves";
  ColorCorrectionCurves() = default;
  ColorCorrectionCurves(const ColorCorrectionCurves&) = default;
  // 0 is grey scale, 1 the original colours.
  float saturation = 1.0f;
  void Fields(FieldVisitor& v) override {
    Behaviour::Fields(v);
    v.Field("saturation", saturation);
  }
};

class MotionBlur : public Behaviour {
 public:
  static constexpr std::string_view kTypeName = "MotionBlur";
  MotionBlur() = default;
  MotionBlur(const MotionBlur&) = default;
  // How much of the previous frames stays in the picture, 0 (none) to 1.
  float blurAmount = 0.8f;
  bool extraBlur = false;
  void Fields(FieldVisitor& v) override {
    Behaviour::Fields(v);
    v.Field("blurAmount", blurAmount);
    v.Field("extraBlur", extraBlur);
  }
};

}  // namespace engine
