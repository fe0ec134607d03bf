#pragma once
// A button of the menu's bottom bar: it shows its page when clicked and grows in while its
// page is shown (highlight, label, icon lift and a larger share of the bar's width).
#include "engine/core/ref.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/screens/menu/ui_menu_section.h"

namespace game {

class UIMenuButton : public engine::MonoBehaviour {
 public:
  engine::Ref<engine::Image> selected;
  engine::Ref<engine::RectTransform> iconPivot;

  void Init(UIMenuSection* section);
  void ShowSection();
  UIMenuSection* Section() const { return section_.Get(); }

  float AnimValue() const { return anim_value_; }
  void SetAnimValue(float v);

  void Fields(engine::FieldVisitor& v) override;

 private:
  void OnShowSection(UIMenuSection* section, bool instant);
  void OnHideSection(UIMenuSection* section, bool instant);
  void AnimateTo(float target);

  engine::Ref<UIMenuSection> section_;
  engine::Ref<engine::Text> label_;
  engine::Ref<engine::LayoutElement> layout_;
  float anim_value_ = 0.0f;
};

}  // namespace game
