/*
 * Links card taps to the options menu and plays the animations of the two army moves.
 * ActivateMonsterOptionsMenu finds the tapped monster's card through the monster manager's
 * binding, puts the menu beside it and passes the monster on. UseMonster and MakeLeader only move
 * cards on screen and report back through a callback once the cards have arrived. They share one
 * sequence, so starting either kills the one still running.
 */
#include "game/screens/menu/ui_monsters.h"

#include "engine/core/world.h"
#include "engine/tween/shortcuts.h"
#include "game/screens/previews/ui_3d_view_manager.h"
#include "game/services/monster_data.h"
#include "game/services/monster_manager.h"
#include "game/ui/widgets/scroll_rect_helpers.h"

namespace game {

void UIMonsters::Fields(engine::FieldVisitor& v) {
  UIMenuSection::Fields(v);
  v.Field("battleArmyContainer", battleArmyContainer);
  v.Field("collectionContainer", collectionContainer);
  v.Field("monsterOptionsMenu", monsterOptionsMenu);
  v.Field("monsterSelectionMenu", monsterSelectionMenu);
  v.Field("monsterItemPrefab", monsterItemPrefab);
  v.Field("frameLoader", frameLoader);
  v.Field("scEnsureVisible", scEnsureVisible);
}

void UIMonsters::Show(bool instant) {
  if (UI3DViewManager* previews = UI3DViewManager::GetInstance())
    previews->ChangeCamera(UI3DViewManager::CAMERA_TYPE::MONSTERS);
  UIMenuSection::Show(instant);
}

void UIMonsters::Hide(bool instant) {
  if (UIMonsterOptionsMenu* menu = monsterOptionsMenu.Get()) {
    // A monster half-way into the army is put back: leaving the page ends selection mode.
    menu->EndSelection();
    // Needed as well as EndSelection, which returns early outside selection mode and never hides
    // this menu.
    menu->Deactivate();
  }
  // Otherwise the first tap on the same monster after coming back would count as its second and
  // hide the menu.
  MonsterManager::GetInstance().SelectedMonster = nullptr;
  UIMenuSection::Hide(instant);
}

// Returns null for a slot outside the container's children, so callers can pass -1 for "no slot".
UIMonsterItem* UIMonsters::ArmyCard(int slot) const {
  engine::Transform* army = battleArmyContainer.Get();
  if (!army || slot < 0 || slot >= army->childCount()) return nullptr;
  return army->GetChild(slot)->gameObject()->GetComponent<UIMonsterItem>();
}

// Flies the floating card onto the target army card, then closes selection mode and runs the
// callback. The menu is hidden first because the tap that picked the target may just have shown
// it.
void UIMonsters::UseMonster(UIMonsterItem* target, std::function<void()> callback) {
  if (UIMonsterOptionsMenu* menu = monsterOptionsMenu.Get()) menu->Deactivate();
  UIMonsterSelectionMenu* selection = monsterSelectionMenu.Get();
  UIMonsterItem* floating = selection ? selection->monsterItem.Get() : nullptr;
  move_.Kill();
  move_ = engine::Tweens::CreateSequence();
  move_.SetUnscaledTime(true).SetTarget(this);
  if (floating && target)
    move_.Append(engine::DOMove(floating->transform(), target->transform()->position(), MoveTime));
  else
    move_.AppendInterval(MoveTime);
  engine::Ref<UIMonsterSelectionMenu> selectionRef(selection);
  move_.AppendCallback([this, selectionRef, callback = std::move(callback)] {
    // Hide also recentres the floating card and releases the scrolling. The collection is active
    // again before the callback runs, so the callback works on a visible list.
    if (UIMonsterSelectionMenu* menu = selectionRef.Get()) menu->Hide();
    if (engine::Transform* collection = collectionContainer.Get())
      collection->gameObject()->SetActive(true);
    if (callback) callback();
  });
}

void UIMonsters::MakeLeader(MonsterData* inLead, MonsterData* inArmy,
                            std::function<void()> callback) {
  // The slots were swapped already: the old leader's card is slot 0, the new leader's card
  // the slot the old leader went to.
  UIMonsterItem* leaderCard = ArmyCard(0);
  // With the old leader now in slot 3, cards 0 and 3 trade places. A null inLead gives slot -1 and
  // no card, which leads to the plain wait below.
  UIMonsterItem* otherCard = ArmyCard(inLead ? inLead->SlotID : -1);
  (void)inArmy;
  move_.Kill();
  move_ = engine::Tweens::CreateSequence();
  move_.SetUnscaledTime(true).SetTarget(this);
  if (leaderCard && otherCard && leaderCard != otherCard) {
    // Both places are read before either card moves, since they serve as targets and as the homes
    // to return to.
    const glm::vec3 p0 = leaderCard->transform()->position();
    const glm::vec3 p1 = otherCard->transform()->position();
    move_.Append(engine::DOMove(leaderCard->transform(), p1, MoveTime));
    move_.Join(engine::DOMove(otherCard->transform(), p0, MoveTime));
    engine::Ref<UIMonsterItem> a(leaderCard), b(otherCard);
    move_.AppendCallback([a, b, p0, p1] {
      // Each card goes back to its own place, because a card's slot follows from its child index
      // and not from where it stands. This step is appended before the callback, which therefore
      // finds the row in order.
      if (a) a->transform()->SetPosition(p0);
      if (b) b->transform()->SetPosition(p1);
    });
  } else {
    move_.AppendInterval(MoveTime);
  }
  move_.AppendCallback([callback = std::move(callback)] {
    if (callback) callback();
  });
}

// Takes the first card whichever monster it shows: the cards are bound again in list order, so
// only their number matters.
void UIMonsters::RemoveMonster() {
  if (!collectionContainer || collectionContainer->childCount() == 0) return;
  engine::Transform* first = collectionContainer->GetChild(0);
  // Out of the container at once, so the rebind that follows sees one card fewer.
  first->SetParent(nullptr, false);
  engine::World::Require().Destroy(first->gameObject());
}

void UIMonsters::ActivateMonsterOptionsMenu(MonsterData* monster) {
  UIMonsterOptionsMenu* menu = monsterOptionsMenu.Get();
  if (!menu) return;
  const auto& binding = MonsterManager::GetInstance().monstersUIBinding;
  auto it = binding.find(monster);
  UIMonsterItem* card = it != binding.end() ? it->second : nullptr;
  if (card) {
    // Army cards sit outside the scrolling collection: only collection cards are scrolled to.
    ScrollRectEnsureVisible* ensure = scEnsureVisible.Get();
    if (ensure && card->transform()->parent() == collectionContainer.Get())
      ensure->Snap(engine::AsRectTransform(card->transform()));
    // Set after the scroll, so FollowAnchor reads the card's new place. A monster with no bound
    // card leaves the old anchor standing.
    menu->anchorTarget = engine::Ref<engine::Transform>(card->AnchorPosition());
    menu->FollowAnchor();
  }
  // A second tap on the same monster closes the menu. SelectedMonster is only read here and must
  // still hold the previous choice; if it were set before this call, every tap would look like a
  // second one.
  const bool second = MonsterManager::GetInstance().SelectedMonster == monster;
  if (second)
    menu->Deactivate();
  else
    menu->Activate();
  // Follows Activate on purpose: in selection mode this raises OnUse, and a listener that starts
  // UseMonster hides the menu again. In the other order the menu would stay open.
  menu->SetSelectedMonster(monster);
  OnOptionsMenuActive.Raise();
}

}  // namespace game
