/*
 * Drives the button's whole look from one number between 0 and 1. Init subscribes to the section's
 * events and to the click. A click only asks the section to show; the section's OnShow or OnHide
 * then starts the tween, so the button also follows changes it did not cause. Each tween step goes
 * through SetAnimValue.
 */
#include "game/screens/menu/ui_menu_button.h"

#include <glm/common.hpp>

#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/screens/menu/menu_tweens.h"
#include "game/screens/menu/ui_menu_section.h"
#include "game/ui/windows/ui_base_window.h"

namespace game {

void UIMenuButton::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("selected", selected);
  v.Field("iconPivot", iconPivot);
}

void UIMenuButton::Init(UIMenuSection* section) {
  section_ = section;
  if (section) {
    section->OnShow.Add(this, [this](UIMenuSection* s, bool i) { OnShowSection(s, i); });
    section->OnHide.Add(this, [this](UIMenuSection* s, bool i) { OnHideSection(s, i); });
  }
  label_ = GetComponentInChildren<engine::Text>(true);
  layout_ = GetComponent<engine::LayoutElement>();
  if (auto* button = GetComponent<engine::Button>())
    button->onClick.AddListener(this, [this] { ShowSection(); });
}

void UIMenuButton::ShowSection() {
  if (UIMenuSection* s = section_.Get()) s->Show(false);
}

void UIMenuButton::AnimateTo(float target) {
  TweenFloat(
      this, [this] { return anim_value_; }, [this](float v) { SetAnimValue(v); }, target,
      UIAnimationDefaults::DEFAULT_ANIM_TIME());
}

void UIMenuButton::OnShowSection(UIMenuSection*, bool) {
  AnimateTo(1.0f);
}
void UIMenuButton::OnHideSection(UIMenuSection*, bool) {
  AnimateTo(0.0f);
}

// Sets all the parts from the same v so that they stay in step, skipping any that are not set. At
// v = 0.5 the highlight's alpha is 0.1, the icon has scale 0.825 and height 32.5, and the flexible
// width is 1.25.
void UIMenuButton::SetAnimValue(float v) {
  anim_value_ = v;
  if (engine::Image* image = selected.Get()) image->SetAlpha(glm::mix(0.0f, 0.2f, v));
  if (engine::Text* text = label_.Get()) {
    text->SetAlpha(v);
    text->transform()->SetLocalScale(glm::vec3(v));
  }
  if (engine::RectTransform* icon = iconPivot.Get()) {
    icon->SetLocalScale(glm::vec3(glm::mix(0.65f, 1.0f, v)));
    icon->SetLocalPosition({0.0f, glm::mix(0.0f, 65.0f, v), 0.0f});
  }
  if (engine::LayoutElement* layout = layout_.Get())
    layout->SetFlexibleWidth(glm::mix(1.0f, 1.5f, v));
}

}  // namespace game
