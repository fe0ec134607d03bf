#pragma once
// Alpha, interactable and blocksRaycasts for a whole subtree.
//
// Effective values combine every enabled group from the object up to the root, stopping after a
// group with ignoreParentGroups: alphas multiply, interactable and blocksRaycasts must all be
// true. The raycaster skips graphics whose effective blocksRaycasts is false, and selectables
// are not interactable while their effective interactable is false.
#include "engine/core/component.h"

namespace engine {

class CanvasGroup : public Behaviour {
 public:
  float alpha() const { return alpha_; }
  void SetAlpha(float a);
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // Combined values for an object (1, true, true without groups).
  static float EffectiveAlpha(const GameObject* go);
  static bool EffectiveInteractable(const GameObject* go);
  static bool EffectiveBlocksRaycasts(const GameObject* go);

  void Fields(FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  float alpha_ = 1.0f;
};

}  // namespace engine
