#pragma once
// The layout system: elements report sizes, controllers set them.
//
// A rebuild of a layout root runs four passes over its subtree: horizontal sizes are
// calculated bottom-up (children first), horizontal layout is set top-down (self controllers
// such as ContentSizeFitter before the groups of the same object), then the same vertically.
// Roots marked for rebuild are rebuilt after LateUpdate; ForceRebuildLayoutImmediate rebuilds
// at once. Size values of -1 mean "not set" (LayoutUtility then falls back to 0).
#include <glm/vec2.hpp>

#include "engine/core/component.h"

namespace engine {

class RectTransform;

class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  virtual void CalculateLayoutInputHorizontal() = 0;
  virtual void CalculateLayoutInputVertical() = 0;
  virtual float minWidth() const = 0;
  virtual float preferredWidth() const = 0;
  virtual float flexibleWidth() const = 0;
  virtual float minHeight() const = 0;
  virtual float preferredHeight() const = 0;
  virtual float flexibleHeight() const = 0;
  virtual int layoutPriority() const = 0;
};

class ILayoutController {
 public:
  virtual ~ILayoutController() = default;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
};
// Controls its children (layout groups).
class ILayoutGroup : public ILayoutController {};
// Controls its own rectangle (content size fitters); runs before the groups.
class ILayoutSelfController : public ILayoutController {};
class ILayoutIgnorer {
 public:
  virtual ~ILayoutIgnorer() = default;
  virtual bool ignoreLayout() const = 0;
};

namespace LayoutUtility {
// The highest-priority set value among the object's enabled layout elements (max within a
// priority), else 0. Preferred sizes are at least the min size.
float GetMinSize(const RectTransform* rect, int axis);
float GetPreferredSize(const RectTransform* rect, int axis);
float GetFlexibleSize(const RectTransform* rect, int axis);
inline float GetMinWidth(const RectTransform* r) {
  return GetMinSize(r, 0);
}
inline float GetMinHeight(const RectTransform* r) {
  return GetMinSize(r, 1);
}
inline float GetPreferredWidth(const RectTransform* r) {
  return GetPreferredSize(r, 0);
}
inline float GetPreferredHeight(const RectTransform* r) {
  return GetPreferredSize(r, 1);
}
inline float GetFlexibleWidth(const RectTransform* r) {
  return GetFlexibleSize(r, 0);
}
inline float GetFlexibleHeight(const RectTransform* r) {
  return GetFlexibleSize(r, 1);
}
}  // namespace LayoutUtility

// Overrides the sizes an object reports to its layout group, or takes it out of the layout.
class LayoutElement : public Behaviour, public ILayoutElement, public ILayoutIgnorer {
 public:
  bool ignoreLayout() const override { return ignore_layout_; }
  void SetIgnoreLayout(bool v);
  float minWidth() const override { return min_.x; }
  float minHeight() const override { return min_.y; }
  float preferredWidth() const override { return preferred_.x; }
  float preferredHeight() const override { return preferred_.y; }
  float flexibleWidth() const override { return flexible_.x; }
  float flexibleHeight() const override { return flexible_.y; }
  int layoutPriority() const override { return priority_; }
  void SetMinWidth(float v);
  void SetMinHeight(float v);
  void SetPreferredWidth(float v);
  void SetPreferredHeight(float v);
  void SetFlexibleWidth(float v);
  void SetFlexibleHeight(float v);
  void SetLayoutPriority(int v);
  void CalculateLayoutInputHorizontal() override {}
  void CalculateLayoutInputVertical() override {}

  void Fields(FieldVisitor& visitor) override;

 protected:
  void OnEnable() override { SetDirty(); }
  void OnDisable() override { SetDirty(); }

 private:
  void SetDirty();
  bool ignore_layout_ = false;
  glm::vec2 min_{-1.0f}, preferred_{-1.0f}, flexible_{-1.0f};
  int priority_ = 1;
};

class LayoutRebuilder {
 public:
  // Queues the layout that `rect` belongs to (its topmost enclosing layout group, or the
  // rect itself) for the rebuild after LateUpdate.
  static void MarkLayoutForRebuild(RectTransform* rect);
  // Runs the four layout passes over `root` and its subtree now.
  static void ForceRebuildLayoutImmediate(RectTransform* root);
  static void Rebuild(RectTransform* root);

  // Hooks of RectTransform: a size change or a hierarchy change marks the affected layouts.
  static void OnDimensionsChanged(RectTransform* rect);
  static void OnHierarchyChanged(RectTransform* rect);
};

}  // namespace engine
