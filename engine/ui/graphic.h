#pragma once
// Base of everything drawn on a canvas: colour with alpha, raycast target, material name.
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/component.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Behaviour {
 public:
  glm::vec4 color() const { return color_; }
  void SetColor(glm::vec4 c) { color_ = c; }
  float alpha() const { return color_.a; }
  void SetAlpha(float a) { color_.a = a; }
  // Whether pointer raycasts can hit this graphic.
  bool raycastTarget = true;
  std::string material;  // material name; empty: the default UI material

  RectTransform* rectTransform() const;
  // The nearest enabled canvas on this object or above it.
  Canvas* canvas() const;
  // Colour alpha times the effective canvas-group alpha.
  float EffectiveAlpha() const;

  // Hit test of a point in the graphic's local space (the raycaster has tested the rectangle).
  virtual bool Raycast(glm::vec2 localPoint) const;

  // Layout hooks: graphics that size themselves (text, images) mark their layout dirty.
  void SetLayoutDirty();
  void SetVerticesDirty() {}

  void Fields(FieldVisitor& visitor) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  glm::vec4 color_{1.0f};
};

}  // namespace engine
