#pragma once
// The layout transform of UI elements.
//
// A RectTransform places a rectangle inside its parent's rectangle: anchorMin/anchorMax are
// normalised points of the parent rectangle, sizeDelta is the size beyond the anchor span, the
// pivot is the normalised point of the own rectangle that anchoredPosition places relative to
// the anchor reference point (the pivot-weighted point of the anchor span).
//
// State: the anchor fields are the truth; the plain transform's localPosition is kept in step
// with them (x, y = anchor reference point + anchoredPosition; z = anchoredPosition3D.z). So
// anchoredPosition and localPosition are two views of one state: writing either moves the
// other, a parent whose rectangle changes moves its children's localPosition so that their
// anchored positions stay, and a localPosition written through the plain Transform interface is
// taken over on the next read. A parent that is not a RectTransform counts as a zero rectangle.
#include <string_view>
#include <typeinfo>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/rect.h"
#include "engine/core/transform.h"

namespace engine {

class RectTransform : public Transform {
 public:
  static constexpr std::string_view kTypeName = "RectTransform";
  static constexpr bool kIsTransform = true;

  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

  RectTransform() = default;
  RectTransform(const RectTransform& other);

  glm::vec2 anchorMin() const { return anchor_min_; }
  void SetAnchorMin(glm::vec2 v);
  glm::vec2 anchorMax() const { return anchor_max_; }
  void SetAnchorMax(glm::vec2 v);
  // Both anchors in one change: a rectangle moved by its anchors without changing size leaves
  // its children as they are, where two single-anchor writes resize it twice on the way.
  void SetAnchors(glm::vec2 min, glm::vec2 max);
  glm::vec2 pivot() const { return pivot_; }
  void SetPivot(glm::vec2 v);
  glm::vec2 anchoredPosition() const;
  void SetAnchoredPosition(glm::vec2 v);
  glm::vec3 anchoredPosition3D() const;
  void SetAnchoredPosition3D(glm::vec3 v);
  glm::vec2 sizeDelta() const { return size_delta_; }
  void SetSizeDelta(glm::vec2 v);
  // Lower-left and upper-right corners relative to the anchors.
  glm::vec2 offsetMin() const;
  void SetOffsetMin(glm::vec2 v);
  glm::vec2 offsetMax() const;
  void SetOffsetMax(glm::vec2 v);

  // The rectangle in local space (the pivot at the origin).
  Rect rect() const;
  // World-space corners: bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(glm::vec3 (&corners)[4]) const;
  void GetLocalCorners(glm::vec3 (&corners)[4]) const;

  // Makes the rectangle `size` long on the axis, keeping the anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors the rectangle to a parent edge, `inset` from it, `size` long.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  // The parent's rectangle size (zero without a RectTransform parent).
  glm::vec2 parentSize() const;
  Rect ParentRect() const;
  // The rectangle for a given parent size (what rect() computes with the actual parent).
  Rect RectFor(glm::vec2 parentSize) const {
    glm::vec2 size = parentSize * (anchor_max_ - anchor_min_) + size_delta_;
    glm::vec2 min = -pivot_ * size;
    return {min.x, min.y, size.x, size.y};
  }

  void Fields(FieldVisitor& visitor) override;

  // The UI components of this object register here so the raycaster and layout walk pointers
  // instead of searching component lists.
  struct UiNode {
    class Graphic* graphic = nullptr;
    class CanvasGroup* group = nullptr;
    class Canvas* canvas = nullptr;
    class Mask* mask = nullptr;
    class RectMask2D* rectMask = nullptr;
    bool active = false;  // the object is active in the hierarchy (kept by OnEnable/OnDisable)
  };
  UiNode& uiNode() { return node_; }
  const UiNode& uiNode() const { return node_; }

  // Brings localPosition in step after the hierarchy was built by copying (Instantiate) or the
  // transform was replaced; cheap when nothing changed. The raycaster calls it per node.
  void Validate() const;
  // Validate with the parent's rectangle already known (walks down a tree).
  void ValidateIn(const Rect& parentRect) const {
    if (NeedsValidation()) ValidateSlow(parentRect);
  }
  bool NeedsValidation() const {
    return !synced_ || localPosition() != synced_local_ || synced_parent_ != parent();
  }

 protected:
  void OnParentChanging() override;
  void OnHierarchyChanged() override;
  // Objects copied or re-created without a parent change notice (Instantiate, a replaced
  // transform) come in step here, before anything walks them.
  void OnEnable() override {
    node_.active = true;
    Validate();
  }
  void OnDisable() override { node_.active = false; }

 private:
  glm::vec2 AnchorReference(const Rect& parentRect) const;
  // Rect-changing writes keep the children's anchored positions.
  template <class Fn>
  void ChangeRect(Fn&& fn);
  void ValidateSlow(const Rect& parentRect) const;
  void Adopt(const Rect& parentRect) const;
  void Sync(const Rect& parentRect) const;
  void PrepareChildren(const Rect& own) const;
  void SyncChildren(const Rect& own) const;
  // Each child brought in step with `before`, then placed in `after`, down the stretched ones.
  void ResyncChildren(const Rect& before, const Rect& after) const;

  // The raycast walk reads the node and the rectangle fields: kept together.
  UiNode node_;
  glm::vec2 anchor_min_{0.5f};
  glm::vec2 anchor_max_{0.5f};
  glm::vec2 pivot_{0.5f};
  glm::vec2 size_delta_{100.0f};
  // Mutable: reconciling with a localPosition written behind our back happens on reads.
  mutable glm::vec3 anchored_{0.0f};
  mutable glm::vec3 synced_local_{0.0f};
  mutable const Transform* synced_parent_ = nullptr;
  mutable bool synced_ = false;
  bool copied_ = false;
};

// Validates the RectTransforms from `t` up to the root (localPositions in step).
void ValidateChain(const Transform* t);
// The transform as a RectTransform, or null (fast for the exact class: type_info addresses are
// unique within the program, while == on type_info compares names).
const RectTransform* AsRectTransformSlow(const Transform* t);
inline const RectTransform* AsRectTransform(const Transform* t) {
  if (t && &typeid(*t) == &typeid(RectTransform)) return static_cast<const RectTransform*>(t);
  return AsRectTransformSlow(t);
}
inline RectTransform* AsRectTransform(Transform* t) {
  return const_cast<RectTransform*>(AsRectTransform(static_cast<const Transform*>(t)));
}

// Screen <-> rectangle conversions. `camera` is null for overlay canvases (world = screen pixels).
class CanvasCamera;
namespace RectTransformUtility {
bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, glm::vec2 screenPoint,
                                        const CanvasCamera* camera, glm::vec2& localPoint);
bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, glm::vec2 screenPoint,
                                        const CanvasCamera* camera, glm::vec3& worldPoint);
bool RectangleContainsScreenPoint(const RectTransform* rect, glm::vec2 screenPoint,
                                  const CanvasCamera* camera = nullptr);
glm::vec2 WorldToScreenPoint(const CanvasCamera* camera, glm::vec3 worldPoint);
}  // namespace RectTransformUtility

// A new UI object (with a RectTransform) under `parent`.
GameObject* CreateUIObject(std::string_view name, Transform* parent = nullptr);

}  // namespace engine
