/*
 * Moves the strip of pages, its background and the bottom button bar, using one animated number
 * for the strip and one for the bar. Init gathers the pages and buttons, and Start waits for the
 * UI and content managers to load before the pages are initialised and the 3D previews loaded. A
 * page's OnShow event leads to ShowSection, which turns the page's index into a strip position for
 * SetAnimValue.
 */
#include "game/screens/menu/ui_menu.h"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/battle/content/content_manager.h"
#include "game/battle/match/game_manager.h"
#include "game/screens/menu/menu_tweens.h"
#include "game/screens/menu/ui_menu_button.h"
#include "game/screens/menu/ui_menu_section.h"
#include "game/screens/previews/ui_3d_view_manager.h"
#include "game/ui/ui_manager.h"

namespace game {

void UIMenu::Fields(engine::FieldVisitor& v) {
  UIBaseWindow::Fields(v);
  v.Field("sectionsPivot", sectionsPivot);
  v.Field("buttonsGroup", buttonsGroup);
  v.Field("bg", bg);
}

void UIMenu::Init() {
  UIBaseWindow::Init();
  // The order found here matters: it gives each page its place on the strip and its button.
  sections_ = GetComponentsInChildren<UIMenuSection>(true);
  buttons_ = GetComponentsInChildren<UIMenuButton>(true);
  if (engine::CanvasGroup* group = buttonsGroup.Get())
    buttons_root_ = engine::AsRectTransform(group->transform());
}

void UIMenu::Start() {
  UIBaseWindow::Start();
  // The managers are found once every root of the scene is active.
  if (UIManager* ui = UIManager::GetInstance())
    SubscribeOnce<ReplayingEvent<ILoader*>, ILoader*>(ui->OnLoadCompleted(), this,
                                                      [this](ILoader*) { UIManagerLoaded(); });
  if (ContentManager* content = ContentManager::GetInstance())
    SubscribeOnce<ReplayingEvent<ILoader*>, ILoader*>(content->OnLoadCompleted(), this,
                                                      [this](ILoader*) { ContentManagerLoaded(); });
}

void UIMenu::UIManagerLoaded() {
  // Page i and bar button i share the index; a page's own Init may show it (Home does), which
  // places the strip before the later pages exist and before its button is bound.
  for (std::size_t i = 0; i < sections_.size(); ++i) {
    UIMenuSection* section = sections_[i];
    // Listening has to begin before Init, or a page that shows itself there would not move the
    // strip.
    section->OnShow.Add(this, [this](UIMenuSection* s, bool instant) { ShowSection(s, instant); });
    section->Init();
    if (i < buttons_.size()) buttons_[i]->Init(section);
  }
  if (GameManager* match = GameManager::GetInstance()) {
    match->OnGameLoaded.Add(this, [this](GameManager*) { Hide(0.0f); });
    match->OnGameFinished.Add(this, [this](GameManager*) { Show(0.0f); });
  }
}

void UIMenu::ContentManagerLoaded() {
  if (UI3DViewManager* previews = UI3DViewManager::GetInstance()) previews->Load();
}

void UIMenu::ShowSection(UIMenuSection* section, bool instant) {
  auto it = std::find(sections_.begin(), sections_.end(), section);
  // A section that is not one of this menu's pages is ignored.
  if (it == sections_.end() || sections_.empty()) return;
  // Index 3 of 5 pages gives a position of 0.6.
  const float target =
      static_cast<float>(it - sections_.begin()) / static_cast<float>(sections_.size());
  if (instant) {
    // A slide still running would overwrite the jump, so it is stopped first.
    anim_tweener_.Kill();
    SetAnimValue(target);
    return;
  }
  anim_tweener_ = TweenFloat(
      this, [this] { return anim_value_; }, [this](float v) { SetAnimValue(v); }, target,
      UIAnimationDefaults::DEFAULT_ANIM_TIME());
}

void UIMenu::SetAnimValue(float v) {
  anim_value_ = v;
  if (engine::RectTransform* strip = sectionsPivot.Get()) {
    // Both anchors shift by the same amount, so the strip moves left without changing its anchored
    // width: 0.6 gives -0.6 and 0.4, and a background offset of 1.75.
    strip->SetAnchors({-v, strip->anchorMin().y}, {1.0f - v, strip->anchorMax().y});
  }
  if (engine::RawImage* image = bg.Get()) image->uvRect.x = v * BG_MOVE_FACTOR + BG_MOVE_OFFSET;
}

void UIMenu::SetButtonsVisible(bool visible) {
  buttons_anim_tweener_.Kill();
  buttons_anim_tweener_ = TweenFloat(
      this, [this] { return buttons_anim_value_; }, [this](float v) { SetButtonsAnimValue(v); },
      visible ? 1.0f : 0.0f, UIAnimationDefaults::DEFAULT_ANIM_TIME());
  if (engine::CanvasGroup* group = buttonsGroup.Get()) {
    // Input switches at once while the bar is still sliding, so a bar on its way out takes no
    // clicks.
    group->interactable = visible;
    group->blocksRaycasts = visible;
  }
}

void UIMenu::SetButtonsAnimValue(float v) {
  buttons_anim_value_ = v;
  // A value of 0 puts the bar at -210, 0.5 at -105 and 1 at its place.
  if (engine::RectTransform* bar = buttons_root_.Get())
    bar->SetAnchoredPosition({0.0f, glm::mix(BUTTONS_HIDDEN_OFFSET, 0.0f, v)});
}

}  // namespace game
