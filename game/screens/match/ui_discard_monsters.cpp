/*
 * Runs the discard choice from the dealt cards to the edited asset list. Init copies the assets,
 * fills the cards by army slot and starts the countdown; clicks then toggle cards in
 * selectedMonsters_. Either the ready button or the end of the countdown leads to OnReadyClicked,
 * which removes the chosen slots from the opponent's list, raises OnDiscardReady and destroys the
 * panel. Init relies on the frame loader that Awake looks up.
 */
#include "game/screens/match/ui_discard_monsters.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "game/screens/menu/ui_monster_item.h"
#include "game/services/monster_data.h"
#include "game/services/monster_manager.h"
#include "game/services/playfab_manager.h"

namespace game {

// Returns a reference to one static function, so assigning to it replaces the source for every
// panel. A replacement must return an index from 0 to count - 1, as the result is used unchecked;
// the default's bounds are inclusive, so a count of 4 gives 0 to 3.
std::function<int(int)>& UIDiscardMonsters::Draw() {
  static std::function<int(int)> draw = [](int count) {
    static std::mt19937 random(std::random_device{}());
    return std::uniform_int_distribution<int>(0, count - 1)(random);
  };
  return draw;
}

void UIDiscardMonsters::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("monsters", monsters);
  v.Field("timeText", timeText);
  v.Field("readyButton", readyButton);
  v.Field("greyScaleMat", greyScaleMat);
}

void UIDiscardMonsters::Awake() {
  if (engine::Button* b = readyButton.Get()) {
    b->SetInteractable(false);
    b->onClick.AddListener(this, [this] { OnReadyClicked(); });
  }
  auto loaders = engine::FindObjectsOfType<UIMonsterFrameLoader>();
  frameLoader_ = loaders.empty() ? nullptr : loaders.front();
}

// The pointer leads into assets_, so what OnReadyClicked erases through it is gone from the list
// handed out. If no entry has a different player id, the second entry is taken; with a single
// entry that is the local player's, the result is null.
GetGameAssetsResult::PlayerAssets* UIDiscardMonsters::Opponent() {
  auto& all = assets_.Assets;
  if (!localPlayerId_.empty())
    for (auto& entry : all)
      if (entry.PlayerID != localPlayerId_) return &entry;
  return all.size() > 1 ? &all[1] : nullptr;
}

void UIDiscardMonsters::Init(const GetGameAssetsResult& assets, const std::string& localPlayerId) {
  assets_ = assets;
  localPlayerId_ = localPlayerId;
  if (localPlayerId_.empty())
    if (PlayFabManager* backend = PlayFabManager::GetInstance())
      localPlayerId_ = backend->PlayerID();
  const GetGameAssetsResult::PlayerAssets* opponent = Opponent();
  const auto catalogue = MonsterManager::GetInstance().Monsters();
  // Limits how many of the opponent's entries are read, not which cards they fill: each entry
  // names its own slot below. Without an opponent it is 0, and the countdown still runs.
  const std::size_t count = opponent ? std::min(opponent->Monsters.size(), monsters.size()) : 0;
  shown_.assign(monsters.size(), false);
  for (std::size_t i = 0; i < count; ++i) {
    const auto& info = opponent->Monsters[i];
    auto found = std::find_if(catalogue.begin(), catalogue.end(),
                              [&](const MonsterData* m) { return m && m->Code() == info.Code; });
    // SlotIndex is text. std::stoi throws on text that is no number or does not fit an int, and
    // the slot then stays -1, so the range test below skips that entry: "2" fills card 2, "x"
    // fills none.
    int slot = -1;
    try {
      slot = std::stoi(info.SlotIndex);
    } catch (const std::exception&) {
    }
    if (slot < 0 || slot >= static_cast<int>(monsters.size())) continue;
    UIMonsterItem* card = monsters[static_cast<std::size_t>(slot)].Get();
    if (!card) continue;
    PlayerData::MonstersStateData state;
    state.Code = info.Code;
    state.Count = 0;
    state.Level = info.Level;
    card->Init(found != catalogue.end() ? *found : nullptr, frameLoader_, state);
    ChangeVisualSelection(card, true);
    shown_[static_cast<std::size_t>(slot)] = true;
    // The leader's card gets no subscription, so clicking it never reaches OnButtonSelected. The
    // tokens are kept so that AutomaticCheck can take the cards out of play.
    if (slot != 0)
      subscriptions_.emplace_back(card, card->OnButtonSelected.Add(this, [this](UIMonsterItem* c) {
        OnButtonSelected(c);
      }));
  }
  StartCoroutine(Countdown());
}

// A click toggles a card. With two already chosen, a third takes the place of the latest one: A
// and B chosen, then C clicked, leaves A and C, and B looks available again.
void UIDiscardMonsters::OnButtonSelected(UIMonsterItem* card) {
  if (confirmed_) return;
  auto chosen = std::find(selectedMonsters_.begin(), selectedMonsters_.end(), card);
  if (chosen != selectedMonsters_.end()) {
    selectedMonsters_.erase(chosen);
  } else {
    if (static_cast<int>(selectedMonsters_.size()) >= DISCARDS) {
      ChangeVisualSelection(selectedMonsters_.back(), true);
      selectedMonsters_.pop_back();
    }
    selectedMonsters_.push_back(card);
  }
  // Available means not chosen, so flipping the flag greys a card just added and restores one just
  // removed. The list and this flag must change together.
  ChangeVisualSelection(card, !card->IsAvailable());
  if (engine::Button* b = readyButton.Get())
    b->SetInteractable(static_cast<int>(selectedMonsters_.size()) == DISCARDS);
}

void UIDiscardMonsters::ChangeVisualSelection(UIMonsterItem* card, bool available) {
  if (engine::Image* picture = card->picture.Get())
    picture->material = available ? "" : greyScaleMat;
  card->SetIsAvailable(available);
}

// Waits before it writes, so the label gets 19 after the first second and 0 after the twentieth;
// only then does the automatic choice start.
engine::Routine UIDiscardMonsters::Countdown() {
  int t = static_cast<int>(MAX_DECISION_TIME);
  while (t > 0) {
    co_await engine::WaitForSeconds{1.0f};
    --t;
    if (engine::Text* label = timeText.Get()) label->SetText(std::to_string(t));
  }
  StartCoroutine(AutomaticCheck());
}

// A full choice by the player is kept. With fewer than two cards, the partial choice is dropped
// and drawn anew, so a card the player had picked may or may not be picked again.
engine::Routine UIDiscardMonsters::AutomaticCheck() {
  if (static_cast<int>(selectedMonsters_.size()) < DISCARDS) {
    std::vector<std::size_t> candidates;
    // Starts at 1 to leave out the leader, and takes only slots that Init gave a monster.
    for (std::size_t slot = 1; slot < monsters.size(); ++slot)
      if (shown_[slot]) candidates.push_back(slot);
    for (UIMonsterItem* card : selectedMonsters_) ChangeVisualSelection(card, true);
    selectedMonsters_.clear();
    for (int i = 0; i < DISCARDS && !candidates.empty(); ++i) {
      const int index = Draw()(static_cast<int>(candidates.size()));
      const std::size_t slot = candidates[static_cast<std::size_t>(index)];
      // Removing the drawn slot keeps the second draw from repeating it: from 1, 2, 3, 4 a draw of
      // 2 takes slot 3 and leaves 1, 2, 4. If the candidates run out, the loop ends with fewer
      // than two cards.
      candidates.erase(candidates.begin() + index);
      UIMonsterItem* card = monsters[slot].Get();
      ChangeVisualSelection(card, false);
      selectedMonsters_.push_back(card);
    }
  }
  // From here the choice is fixed: button and cards stop responding, and the result stays visible
  // for one second before it is confirmed.
  if (static_cast<int>(selectedMonsters_.size()) == DISCARDS) {
    if (engine::Button* b = readyButton.Get()) b->SetInteractable(false);
    for (auto& [card, token] : subscriptions_)
      if (card) card->OnButtonSelected.Remove(token);
    subscriptions_.clear();
  }
  co_await engine::WaitForSeconds{1.0f};
  OnReadyClicked();
}

// The button and the countdown both end here, and confirmed_ lets only the first call through. The
// coroutines are stopped so that no timer acts on a panel that is about to go.
void UIDiscardMonsters::OnReadyClicked() {
  if (confirmed_) return;
  confirmed_ = true;
  StopAllCoroutines();
  if (GetGameAssetsResult::PlayerAssets* opponent = Opponent()) {
    // The chosen cards become slot numbers in text form, because SlotIndex in the opponent's list
    // is text too.
    std::vector<std::string> slots;
    for (UIMonsterItem* card : selectedMonsters_)
      for (std::size_t slot = 0; slot < monsters.size(); ++slot)
        if (monsters[slot].Get() == card) slots.push_back(std::to_string(slot));
    auto& list = opponent->Monsters;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const auto& info) {
                                return std::find(slots.begin(), slots.end(), info.SlotIndex) !=
                                       slots.end();
                              }),
               list.end());
  }
  OnDiscardReady.Raise(assets_);
  engine::Object::Destroy(gameObject());
}

}  // namespace game
