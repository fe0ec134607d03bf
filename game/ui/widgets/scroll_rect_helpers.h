#pragma once
// Two helpers on a scroll view's object: the drag enabler switches scrolling off on an axis
// while the content fits and back on (when it scrolled at creation) once it overflows; the
// ensure-visible nudge moves a vertical list so that a given card comes into it.
#include "engine/routine/mono_behaviour.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"

namespace game {

class ScrollRectDragEnabler : public engine::MonoBehaviour {
 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::Ref<engine::ScrollRect> scroll_rect_;
  engine::Ref<engine::RectTransform> rect_transform_;
  bool default_vertical_enabled_ = false;
  bool default_horizontal_enabled_ = false;
  bool was_vertical_enabled_ = false;
  bool was_horizontal_enabled_ = false;
};

class ScrollRectEnsureVisible : public engine::MonoBehaviour {
 public:
  static constexpr float STEP = 0.12f;
  static constexpr float TIME = 0.5f;
  // Not used by the nudge; kept for the scenes that set them.
  engine::Ref<engine::RectTransform> maskTransform;
  engine::Ref<engine::RectTransform> contentTransform;

  void Snap(engine::RectTransform* target);
  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;

 private:
  engine::Ref<engine::ScrollRect> scroll_rect_;
  engine::Ref<engine::RectTransform> scroll_transform_;
};

}  // namespace game
