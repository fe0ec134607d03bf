/*
 * Handles the taps that act on one monster and carries a chosen collection monster through to the
 * army slot it will take. The options menu keeps the last monster it was given; the use button
 * turns on selection mode and hands that monster to the floating card. From then on,
 * SetSelectedMonster reads a tapped army monster as the target and raises OnUse with both
 * monsters, where it would otherwise refresh the buttons. Selection mode ends either there or in
 * EndSelection, which leaves it without raising OnUse.
 */
#include "game/screens/menu/ui_monster_menus.h"

#include "engine/core/field_visitor.h"
#include "engine/tween/shortcuts.h"
#include "game/data/locale_manager.h"
#include "game/screens/menu/ui_monster_info_popup.h"
#include "game/screens/menu/ui_monster_item.h"
#include "game/services/monster_data.h"
#include "game/services/monster_manager.h"
#include "game/services/player_data_manager.h"
#include "game/services/title_manager.h"

namespace game {

// [SECTION] Selection menu

void UIMonsterSelectionMenu::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("monsterItem", monsterItem);
  v.Field("centerPosition", centerPosition);
}

void UIMonsterSelectionMenu::SetSelectedMonster(MonsterData* monster,
                                                UIMonsterFrameLoader* frameLoader,
                                                glm::vec3 monsterPosition,
                                                engine::ScrollRect* scrollRect) {
  // Stored ahead of the early return, so Hide can turn scrolling back on even when the card or the
  // centre is not set.
  scroll_rect_ = engine::Ref<engine::ScrollRect>(scrollRect);
  UIMonsterItem* card = monsterItem.Get();
  engine::Transform* centre = centerPosition.Get();
  if (!card || !centre) return;
  card->Init(monster, frameLoader, false, true, false);
  // The card is placed over the tapped one first, because the tween starts from wherever the card
  // stands.
  card->transform()->SetPosition(monsterPosition);
  move_.Kill();
  // The callback runs up to half a second later, so it holds a reference it can test instead of a
  // bare this.
  engine::Ref<UIMonsterSelectionMenu> self(this);
  move_ = engine::DOMove(card->transform(), centre->position(), MoveTime)
              .SetUnscaledTime(true)
              .OnComplete([self] {
                // Scrolling is locked only once the card has arrived, not when the flight begins.
                if (self && self->scroll_rect_) self->scroll_rect_->vertical = false;
              });
}

// Undoes SetSelectedMonster. The tween is killed first, so a flight still under way cannot finish
// later and lock the scrolling that is released here. The card is parked at the centre even if it
// was stopped half-way or has since flown on to an army card.
void UIMonsterSelectionMenu::Hide() {
  move_.Kill();
  if (UIMonsterItem* card = monsterItem.Get())
    if (engine::Transform* centre = centerPosition.Get())
      card->transform()->SetPosition(centre->position());
  gameObject()->SetActive(false);
  if (engine::ScrollRect* scroll = scroll_rect_.Get()) scroll->vertical = true;
}

// [SECTION] Options menu

void UIMonsterOptionsMenu::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("infoButton", infoButton);
  v.Field("useButton", useButton);
  v.Field("leaderButton", leaderButton);
  v.Field("frameLoader", frameLoader);
  v.Field("monsterCollection", monsterCollection);
  v.Field("monsterSelectedMenu", monsterSelectedMenu);
  v.Field("monstersScrollRect", monstersScrollRect);
  v.Field("infoPopUp", infoPopUp);
}

void UIMonsterOptionsMenu::Awake() {
  if (engine::Button* b = infoButton.Get()) {
    // The label is taken from the button's first child. Without one the reference stays empty and
    // ShowInfoButton leaves the text alone.
    if (b->transform()->childCount() > 0)
      info_button_text_ = b->transform()->GetChild(0)->gameObject()->GetComponent<engine::Text>();
    b->onClick.AddListener(this, [this] { OnUpgradeClicked(); });
  }
  if (engine::Button* b = useButton.Get()) b->onClick.AddListener(this, [this] { OnUseClicked(); });
  if (engine::Button* b = leaderButton.Get())
    b->onClick.AddListener(this, [this] { OnMakeLeaderClicked(); });
  if (UIMonsterInfoPopUp* popup = infoPopUp.Get()) {
    // The popup's use and make leader run the same handlers as this menu's own buttons, so both
    // routes enter selection mode or raise OnMakeLeader in the same way.
    popup->OnUse.Add(this, [this] { OnUseClicked(); });
    popup->OnMakeLeader.Add(this, [this] { OnMakeLeaderClicked(); });
    // OnUpgrade is raised from here alone: the info button just opens the popup, even when its
    // label reads "upgrade".
    popup->OnUpgrade.Add(this, [this](MonsterData* m) { OnUpgrade.Raise(m); });
    popup->OnClose.Add(this, [this] { OnInfoPopUpClosed(); });
  }
}

// Runs on every LateUpdate, so the menu stays by its card while the list scrolls. With no anchor
// it stays where it is.
void UIMonsterOptionsMenu::FollowAnchor() {
  if (engine::Transform* anchor = anchorTarget.Get()) transform()->SetPosition(anchor->position());
}

void UIMonsterOptionsMenu::SetAnchor(engine::Transform* anchor) {
  anchorTarget = engine::Ref<engine::Transform>(anchor);
  FollowAnchor();
}

// The monster held so far is saved before it is overwritten, since in selection mode it is the
// collection monster that OnUse needs as its first argument. A null monster just clears the stored
// one and leaves the mode and the buttons as they are.
void UIMonsterOptionsMenu::SetSelectedMonster(MonsterData* monster) {
  MonsterData* previous = monster_data_;
  monster_data_ = monster;
  if (!monster) return;
  if (is_on_selection_menu_) {
    // A collection monster cannot be the slot to fill, so selection mode goes on waiting for an
    // army card.
    if (monster->state == MonsterData::STATE::COLLECTION) return;
    // The page's use animation flies the floating card onto the army card, then hides it.
    is_on_selection_menu_ = false;
    // The mode is already off when listeners run, so an EndSelection call from one of them returns
    // at once and leaves the floating card visible for its flight.
    OnUse.Raise(previous, monster);
    return;
  }
  const PlayerDataManager* playerData = PlayerDataManager::GetInstance();
  const auto* stored =
      playerData ? playerData->MonstersData().FindMonster(monster->Code()) : nullptr;
  const TitleData* title = TitleManager::GetInstance().Data();
  // A monster with no stored record counts as level 0 and gets the info label whatever the need
  // is. With a record and a need of 5, a Count of 4 gives info and a Count of 5 gives upgrade. The
  // need falls back to 15 when there is no title data.
  const int level = stored ? stored->Level : 0;
  const int needed = title ? title->GetNextMonsterLevel(level) : 15;
  UpdateButtonsState(stored && stored->Count >= needed);
}

void UIMonsterOptionsMenu::UpdateButtonsState(bool showUpgrade) {
  // Must come first, because it hides both other buttons. The state then brings back one of them;
  // with no monster, or in any other state, info stays alone.
  ShowInfoButton(showUpgrade);
  if (!monster_data_) return;
  if (monster_data_->state == MonsterData::STATE::COLLECTION)
    ShowUseButton();
  else if (monster_data_->state == MonsterData::STATE::BATTLEARMY)
    ShowMakeLeaderButton();
}

void UIMonsterOptionsMenu::ShowInfoButton(bool showUpgrade) {
  if (engine::Text* text = info_button_text_.Get()) {
    // The word is both the key of the localised text and the fallback shown when there is no
    // locale manager or no entry for it.
    std::string label = showUpgrade ? "upgrade" : "info";
    if (LocaleManager* locale = LocaleManager::GetInstance())
      if (auto localised = locale->GetText("monsters", label)) label = localised->ToString();
    text->SetText(label);
  }
  if (engine::Button* b = infoButton.Get()) b->gameObject()->SetActive(true);
  if (engine::Button* b = useButton.Get()) b->gameObject()->SetActive(false);
  if (engine::Button* b = leaderButton.Get()) b->gameObject()->SetActive(false);
}

void UIMonsterOptionsMenu::ShowUseButton() {
  if (engine::Button* b = useButton.Get()) b->gameObject()->SetActive(true);
  if (engine::Button* b = leaderButton.Get()) b->gameObject()->SetActive(false);
}

void UIMonsterOptionsMenu::ShowMakeLeaderButton() {
  if (engine::Button* b = useButton.Get()) b->gameObject()->SetActive(false);
  if (engine::Button* b = leaderButton.Get()) b->gameObject()->SetActive(true);
}

void UIMonsterOptionsMenu::Activate() {
  gameObject()->SetActive(true);
}

void UIMonsterOptionsMenu::Deactivate() {
  gameObject()->SetActive(false);
}

// Does nothing outside selection mode, so the page can call it whenever it hides. The options menu
// itself is not hidden here.
void UIMonsterOptionsMenu::EndSelection() {
  if (!is_on_selection_menu_) return;
  is_on_selection_menu_ = false;
  if (UIMonsterSelectionMenu* menu = monsterSelectedMenu.Get()) menu->Hide();
  if (engine::GameObject* collection = monsterCollection.Get()) collection->SetActive(true);
}

void UIMonsterOptionsMenu::OnUpgradeClicked() {
  if (UIMonsterInfoPopUp* popup = infoPopUp.Get()) popup->SetMonsterInfo(monster_data_);
  Deactivate();
}

void UIMonsterOptionsMenu::OnMakeLeaderClicked() {
  OnMakeLeader.Raise(monster_data_);
  Deactivate();
}

// Starts selection mode for the stored monster. The flag and the monster outlast the Deactivate at
// the end, and the next SetSelectedMonster call relies on both.
void UIMonsterOptionsMenu::OnUseClicked() {
  if (!monster_data_) return;
  is_on_selection_menu_ = true;
  // The card's place comes from the card bound to the monster, not from a child index.
  glm::vec3 from = transform()->position();
  const auto& binding = MonsterManager::GetInstance().monstersUIBinding;
  // A monster with no bound card starts its flight from the menu's own position.
  if (auto it = binding.find(monster_data_); it != binding.end() && it->second)
    from = it->second->transform()->position();
  if (engine::GameObject* collection = monsterCollection.Get()) collection->SetActive(false);
  if (UIMonsterSelectionMenu* menu = monsterSelectedMenu.Get()) {
    menu->gameObject()->SetActive(true);
    menu->SetSelectedMonster(monster_data_, frameLoader.Get(), from, monstersScrollRect.Get());
  }
  Deactivate();
}

// Clearing the selection matters for the next tap: ActivateMonsterOptionsMenu treats a monster
// that is still selected as tapped twice and hides the menu.
void UIMonsterOptionsMenu::OnInfoPopUpClosed() {
  MonsterManager::GetInstance().SelectedMonster = nullptr;
  Deactivate();
}

}  // namespace game
