/*
 * Plays the reveal of one monster from pop-in to hand-over. PreActivateScreen switches the object
 * on, Init binds the card and starts Open, the continue button starts Close, and Close ends in
 * Reset, which hides the popup and triggers the pending experience. Open and Close share one
 * sequence and each kills what is running, so a tap during the pop-in cuts it short.
 */
#include "game/screens/menu/ui_monster_reveal_screen.h"

#include "engine/tween/shortcuts.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_tweens.h"
#include "game/screens/menu/ui_monster_item.h"
#include "game/screens/menu/ui_player_experience.h"

namespace game {

void UIMonsterRevealScreen::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("monsterItem", monsterItem);
  v.Field("continueButton", continueButton);
  v.Field("backgroundImage", backgroundImage);
  v.Field("shaftsImage", shaftsImage);
  v.Field("frameLoader", frameLoader);
  v.Field("monstersSectionButton", monstersSectionButton);
}

void UIMonsterRevealScreen::PreActivateScreen() {
  gameObject()->SetActive(true);
}

void UIMonsterRevealScreen::Init(MonsterData* monster) {
  // The listener is added once for the object's life. Adding it on every reveal would run Close
  // several times for one tap.
  if (!is_initialized_) {
    is_initialized_ = true;
    if (engine::Button* b = continueButton.Get()) {
      b->onClick.AddListener(this, [this] { Close(); });
      b->SetInteractable(false);
    }
  }
  if (UIMonsterItem* card = monsterItem.Get()) {
    // Shown without options and forced as available, so the owned look does not depend on what the
    // player data holds at this moment.
    card->Init(monster, frameLoader.Get(), false, false, true);
    card->ToogleAvailableGroup(true);
  }
  Open();
}

// Grows the card over 0.5 s, waits 0.3 s, then grows the button over 0.1 s, so the pop-in ends at
// 0.9 s. Both grow from their current scale, which Close and Reset leave at 0 for the next reveal.
void UIMonsterRevealScreen::Open() {
  if (engine::Button* b = continueButton.Get()) b->SetInteractable(true);
  sequence_.Kill();
  sequence_ = engine::Tweens::CreateSequence();
  sequence_.SetUnscaledTime(true);
  if (UIMonsterItem* card = monsterItem.Get())
    sequence_.Append(engine::DOScale(card->transform(), 1.0f, 0.5f).SetEase(engine::Ease::OutBack));
  if (engine::Button* b = continueButton.Get())
    sequence_.Append(
        engine::DOScale(b->transform(), 1.0f, 0.1f).SetEase(engine::Ease::OutBack).SetDelay(0.3f));
}

void UIMonsterRevealScreen::Close() {
  // Disabled first, so a second tap cannot restart the closing animation.
  if (engine::Button* b = continueButton.Get()) b->SetInteractable(false);
  sequence_.Kill();
  sequence_ = engine::Tweens::CreateSequence();
  sequence_.SetUnscaledTime(true);
  // Everything is joined and starts together: fades and button take 0.2 s, the card's flight 0.4 s
  // and its shrinking 0.8 s. With a card, Reset therefore runs after 0.8 s.
  if (engine::Graphic* g = backgroundImage.Get()) sequence_.Join(engine::DOFade(g, 0.0f, 0.2f));
  if (engine::Graphic* g = shaftsImage.Get()) sequence_.Join(engine::DOFade(g, 0.0f, 0.2f));
  if (engine::Button* b = continueButton.Get())
    sequence_.Join(engine::DOScale(b->transform(), 0.0f, 0.2f));
  if (UIMonsterItem* card = monsterItem.Get()) {
    if (engine::RectTransform* target = monstersSectionButton.Get())
      sequence_.Join(engine::DOMove(card->transform(), target->position(), 0.4f));
    sequence_.Join(engine::DOScale(card->transform(), 0.0f, 0.8f));
  }
  sequence_.OnComplete([this] { Reset(); });
}

// Restores what Close changed. Open does not fade the images in, so without the alpha reset the
// next reveal would have no background or shafts.
void UIMonsterRevealScreen::Reset() {
  if (UIMonsterItem* card = monsterItem.Get()) {
    card->transform()->SetLocalPosition(glm::vec3(0.0f));
    card->transform()->SetLocalScale(glm::vec3(0.0f));
  }
  if (engine::Graphic* g = backgroundImage.Get()) g->SetAlpha(1.0f);
  if (engine::Graphic* g = shaftsImage.Get()) g->SetAlpha(1.0f);
  gameObject()->SetActive(false);
  // Comes last, once the popup is hidden. It does nothing when no experience is pending.
  UIPlayerExperience::GetInstace().GiveExperience();
}

}  // namespace game
