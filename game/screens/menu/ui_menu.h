#pragma once
// The menu window: the five pages side by side on one strip, a scrolling background and a
// bottom bar with one button per page. Showing a page slides the strip (and, by a smaller
// amount, the background) to it. The window hides while a match is loaded and shows again
// when the match has finished.
#include <vector>

#include "engine/core/ref.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/windows/ui_base_window.h"

namespace game {

class UIMenuButton;
class UIMenuSection;

class UIMenu : public UIBaseWindow<UIMenu> {
 public:
  static constexpr float BG_MOVE_FACTOR = 2.5f;
  static constexpr float BG_MOVE_OFFSET = 0.25f;
  // How far below its place the hidden bottom bar sits.
  static constexpr float BUTTONS_HIDDEN_OFFSET = -210.0f;

  engine::Ref<engine::RectTransform> sectionsPivot;
  engine::Ref<engine::CanvasGroup> buttonsGroup;
  engine::Ref<engine::RawImage> bg;

  const std::vector<UIMenuSection*>& Sections() const { return sections_; }
  const std::vector<UIMenuButton*>& Buttons() const { return buttons_; }

  // Slides the strip to the page: at once, or over the window animation time.
  void ShowSection(UIMenuSection* section, bool instant);
  void SetButtonsVisible(bool visible);

  float AnimValue() const { return anim_value_; }
  void SetAnimValue(float v);
  float ButtonsAnimValue() const { return buttons_anim_value_; }
  void SetButtonsAnimValue(float v);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Init() override;
  void Start() override;

 private:
  void UIManagerLoaded();
  void ContentManagerLoaded();

  std::vector<UIMenuSection*> sections_;
  std::vector<UIMenuButton*> buttons_;
  engine::Ref<engine::RectTransform> buttons_root_;
  float anim_value_ = 0.0f;
  engine::Tween anim_tweener_;
  float buttons_anim_value_ = 1.0f;
  engine::Tween buttons_anim_tweener_;
};

}  // namespace game
