#pragma once
// Clipping for raycasts: points outside a Mask's graphic or a RectMask2D's rectangle do not hit
// anything below it.
#include "engine/core/component.h"

namespace engine {

class RectTransform;

// Clips to the rectangle of the graphic on the same object.
class Mask : public Behaviour {
 public:
  bool showMaskGraphic = true;
  RectTransform* rectTransform() const;
  void Fields(FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

// Clips to its own rectangle (no graphic needed).
class RectMask2D : public Behaviour {
 public:
  RectTransform* rectTransform() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
