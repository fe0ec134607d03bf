/*
 * Lets the player pair two monsters and a boost into a new egg. A click on a parent slot opens the
 * list and records which side is being filled; the chosen card fills that slot, and UpdateCosts
 * prices the pair once both sides are set. Create then reports missing crystals, opens the
 * buy-gold popup or sends the request through EggManager. ClosePanel returns the slots, boost and
 * costs to their starting state, so each opening begins empty.
 */
#include "game/screens/menu/ui_egg_creation.h"

#include <charconv>

#include <fmt/format.h>

#include "engine/core/field_visitor.h"
#include "engine/core/world.h"
#include "engine/tween/shortcuts.h"
#include "game/foundation/loader_manager.h"
#include "game/screens/menu/menu_tweens.h"
#include "game/screens/menu/ui_buy_gold_with_gems.h"
#include "game/screens/menu/ui_monster_item.h"
#include "game/screens/overlays/error_handler_object.h"
#include "game/screens/overlays/ui_playfab_load_screen.h"
#include "game/services/currency_manager.h"
#include "game/services/egg_manager.h"
#include "game/services/monster_manager.h"
#include "game/services/title_manager.h"

namespace game {

namespace {
// Ranks are stored as text. A null monster or text that does not start with a number leaves 0,
// which Entry then looks up like any other key.
int RankOf(const MonsterData* monster) {
  int rank = 0;
  if (!monster) return rank;
  const std::string& text = monster->Profile.Properties.Rank;
  std::from_chars(text.data(), text.data() + text.size(), rank);
  return rank;
}

// A key missing from the table costs 0 and is not treated as an error.
int Entry(const OrderedMap<int, int>& table, int key) {
  const int* value = table.Find(key);
  return value ? *value : 0;
}
}  // namespace

void UIEggCreation::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("createEggButton", createEggButton);
  v.Field("closeButton", closeButton);
  v.Field("monsterButtonLeft", monsterButtonLeft);
  v.Field("monsterButtonRight", monsterButtonRight);
  v.Field("boostButtons", boostButtons);
  v.Field("boostSelector", boostSelector);
  v.Field("selectionPanel", selectionPanel);
  v.Field("goldCostText", goldCostText);
  v.Field("energySection", energySection);
  v.Field("frameLoader", frameLoader);
  v.Field("monsterItemPrefab", monsterItemPrefab);
}

void UIEggCreation::Awake() {
  // The label is the selector's first child, so the order of children in the template matters.
  if (engine::RectTransform* selector = boostSelector.Get(); selector && selector->childCount() > 0)
    boost_label_ = selector->GetChild(0)->gameObject()->GetComponent<engine::Text>();
  BoostLabel(false);
  if (engine::Button* b = monsterButtonLeft.Get()) left_ = b->GetComponent<UIMonsterItem>();
  if (engine::Button* b = monsterButtonRight.Get()) right_ = b->GetComponent<UIMonsterItem>();
  if (engine::GameObject* panel = selectionPanel.Get()) {
    engine::Transform* t = panel->transform();
    // The cards go under the first child of the panel's first child; both levels are checked
    // because the nesting comes from the template.
    if (t->childCount() > 0 && t->GetChild(0)->childCount() > 0)
      monsters_container_ = t->GetChild(0)->GetChild(0);
  }
  MonsterManager::GetInstance().OnNewMonsterDiscovered.Add(
      this, [this](MonsterData* m) { AddMonsterToSelectionList(m); });
  // Comes last, after the references are found and the discovery event is subscribed;
  // ActivatePanel shows the panel again.
  gameObject()->SetActive(false);
}

void UIEggCreation::InitWhenLoaded() {
  if (LoaderManager* manager = LoaderManager::GetInstance())
    SubscribeOnce<ReplayingEvent<LoaderManager*>, LoaderManager*>(
        manager->OnCompleted(), this, [this](LoaderManager*) { Init(); });
}

void UIEggCreation::Init() {
  // A second call would add every click listener again, so that one click would act twice.
  if (initialized_) return;
  initialized_ = true;
  if (engine::Button* b = createEggButton.Get())
    b->onClick.AddListener(this, [this] { OnCreateEggClicked(); });
  if (engine::Button* b = closeButton.Get()) b->onClick.AddListener(this, [this] { ClosePanel(); });
  if (engine::Button* b = monsterButtonLeft.Get())
    b->onClick.AddListener(this, [this] { OnStartMonsterSelection(true); });
  if (engine::Button* b = monsterButtonRight.Get())
    b->onClick.AddListener(this, [this] { OnStartMonsterSelection(false); });
  for (std::size_t i = 0; i < boostButtons.size(); ++i) {
    engine::Button* b = boostButtons[i].Get();
    if (!b) continue;
    // The listener holds a handle and its own copy of the index, and reads the position at click
    // time, so the selector goes to where the button is then.
    engine::Ref<engine::Button> button(b);
    b->onClick.AddListener(this, [this, button, i] {
      if (button) OnBoostSelected(button->transform()->localPosition(), static_cast<int>(i));
    });
  }
  UpdateCosts();
  for (MonsterData* monster : MonsterManager::GetInstance().AvailableMonsters())
    AddMonsterToSelectionList(monster);
}

void UIEggCreation::ActivatePanel(int incubatorID) {
  incubator_id_ = incubatorID;
  gameObject()->SetActive(true);
}

void UIEggCreation::OnStartMonsterSelection(bool isLeftMonster) {
  if (engine::GameObject* panel = selectionPanel.Get()) panel->SetActive(true);
  // Remembered until a card is picked; OnMonsterSelected uses it to choose the slot.
  is_left_monster_open_ = isLeftMonster;
}

void UIEggCreation::AddMonsterToSelectionList(MonsterData* monster) {
  // The same monster can come from the initial fill and from the discovery event; the map keeps it
  // to one card. Keys are raw pointers, which ShowListCards compares by address and does not
  // dereference.
  if (!monster || monster_list_.contains(monster) || !monsterItemPrefab) return;
  engine::GameObject* copy =
      engine::Instantiate(monsterItemPrefab.Get(), monsters_container_.Get(), false);
  copy->SetActive(true);
  auto* card = copy->GetComponent<UIMonsterItem>();
  if (!card) return;
  card->Init(monster, frameLoader.Get(), false, true, false);
  card->OnMonsterSelected.Add(this, [this](MonsterData* m) { OnMonsterSelected(m); });
  monster_list_.emplace(monster, engine::Ref<UIMonsterItem>(card));
}

void UIEggCreation::OnMonsterSelected(MonsterData* monster) {
  if (engine::GameObject* panel = selectionPanel.Get()) panel->SetActive(false);
  UIMonsterItem* slot = is_left_monster_open_ ? left_.Get() : right_.Get();
  if (slot) slot->Init(monster, frameLoader.Get(), false, false, false);
  if (is_left_monster_open_) {
    is_left_monster_selected_ = true;
    OnLeftMonsterSelected.Raise();
  } else {
    is_right_monster_selected_ = true;
    OnRightMonsterSelected.Raise();
  }
  // Runs after the slot has its new monster, so the card just picked disappears and the one it
  // replaced comes back.
  ShowListCards();
  if (is_left_monster_selected_ && is_right_monster_selected_) UpdateCosts();
}

void UIEggCreation::ShowListCards() {
  const MonsterData* leftMonster = left_ ? left_->Monster() : nullptr;
  const MonsterData* rightMonster = right_ ? right_->Monster() : nullptr;
  for (auto& [monster, card] : monster_list_) {
    if (!card) continue;
    // One monster cannot be picked for both slots, because its card stays hidden while either slot
    // holds it.
    const bool inSlot = monster == leftMonster || monster == rightMonster;
    card->gameObject()->SetActive(!inSlot);
  }
}

void UIEggCreation::BoostLabel(bool animated) {
  engine::Text* label = boost_label_.Get();
  if (!label) return;
  std::string text = fmt::format("x{0}", selected_boost_);
  if (!animated) {
    label->SetText(text);
    return;
  }
  engine::TextOptions rich;
  rich.richText = true;
  // Joined to the sequence that OnBoostSelected has just created, so the text changes alongside
  // the selector's move.
  boost_sequence_.Join(engine::DOText(label, std::move(text), 0.2f, rich));
}

void UIEggCreation::OnBoostSelected(glm::vec3 targetPosition, int index) {
  // The label's multiplier skips 1: indexes 0, 1 and 2 show "x0", "x2" and "x3". The cost lookup
  // and the request use boost_index_, not this value.
  selected_boost_ = index == 0 ? 0 : index + 1;
  boost_index_ = index;
  // Stops a move still running from an earlier click, which would otherwise compete with the new
  // one for the selector.
  boost_sequence_.Kill();
  boost_sequence_ = engine::Tweens::CreateSequence();
  boost_sequence_.SetUnscaledTime(true).SetTarget(this);
  if (engine::RectTransform* selector = boostSelector.Get())
    boost_sequence_.Append(engine::DOLocalMoveX(selector, targetPosition.x, 0.2f));
  BoostLabel(true);
  UpdateCosts();
}

void UIEggCreation::UpdateCosts() {
  engine::Button* create = createEggButton.Get();
  // With a slot open the panel shows no cost. The stored totals are not reset here, so create must
  // stay disabled until both slots are filled and the totals are computed again.
  if (!is_left_monster_selected_ || !is_right_monster_selected_) {
    if (engine::Text* gold = goldCostText.Get()) gold->SetText("0");
    if (engine::GameObject* energy = energySection.Get()) energy->SetActive(false);
    if (create) create->SetInteractable(false);
    return;
  }
  const TitleData* title = TitleManager::GetInstance().Data();
  if (!title) return;
  energy_total_cost_ = Entry(title->EggCosts.Boost, boost_index_);
  // The gold cost is the sum over both parents: entries of 100 and 250 for their ranks give 350.
  // The crystal cost depends on the boost alone.
  gold_total_cost_ = Entry(title->EggCosts.Rank, RankOf(left_ ? left_->Monster() : nullptr)) +
                     Entry(title->EggCosts.Rank, RankOf(right_ ? right_->Monster() : nullptr));
  if (engine::Text* gold = goldCostText.Get()) gold->SetText(std::to_string(gold_total_cost_));
  if (engine::GameObject* energy = energySection.Get()) {
    energy->SetActive(energy_total_cost_ > 0);
    engine::Transform* t = energy->transform();
    // The crystal amount is looked for under the section's second child.
    if (t->childCount() > 1)
      if (auto* label = t->GetChild(1)->gameObject()->GetComponentInChildren<engine::Text>(true))
        label->SetText(std::to_string(energy_total_cost_));
  }
  if (create) create->SetInteractable(true);
}

void UIEggCreation::OnCreateEggClicked() {
  CurrencyManager& currencies = CurrencyManager::GetInstance();
  const bool goldOk = currencies.HasEnoughGold(gold_total_cost_);
  if (energy_total_cost_ > 0 && !goldOk && !currencies.HasEnoughCrystals(energy_total_cost_)) {
    // Crystals would not buy the missing gold and pay the boost: say what is short.
    ErrorHandlerObject::Instance().Activate(ErrorHandlerResult::ERROR::NO_CRYSTALS);
    return;
  }
  if (!goldOk) {
    // An empty action is accepted: the popup's balance subscription tests it before calling.
    UIBuyGoldWithGems::Open(gold_total_cost_, {});
    return;
  }
  CreateEgg();
}

void UIEggCreation::CreateEgg() {
  UIPlayfabLoadScreen::Instance().Activate();
  // The request must be made before ClosePanel, which clears both slots and sets the boost index
  // back to 0.
  EggManager::GetInstance().CreateEgg(
      incubator_id_, {left_ ? left_->Monster() : nullptr, right_ ? right_->Monster() : nullptr},
      boost_index_);
  ClosePanel();
}

void UIEggCreation::ClosePanel() {
  if (engine::GameObject* panel = selectionPanel.Get()) panel->SetActive(false);
  if (engine::Button* create = createEggButton.Get()) create->SetInteractable(false);
  // Cleared before OnBoostSelected below, whose call to UpdateCosts then takes the empty branch
  // and resets the cost display.
  is_left_monster_selected_ = false;
  is_right_monster_selected_ = false;
  if (UIMonsterItem* card = left_.Get()) card->ToogleAvailableGroup(false);
  if (UIMonsterItem* card = right_.Get()) card->ToogleAvailableGroup(false);
  glm::vec3 first(0.0f);
  if (!boostButtons.empty() && boostButtons.front())
    first = boostButtons.front()->transform()->localPosition();
  OnBoostSelected(first, 0);
  if (UIMonsterItem* card = left_.Get()) card->ClearMonster();
  if (UIMonsterItem* card = right_.Get()) card->ClearMonster();
  // Needs the slots already cleared, so that no card counts as used and the whole list is visible
  // next time.
  ShowListCards();
  gameObject()->SetActive(false);
}

}  // namespace game
