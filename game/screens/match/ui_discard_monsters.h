#pragma once
// The panel on which the player removes two of the opponent's five battle-army monsters before
// a match: the cards in army slots (slot 0, the leader, cannot be chosen), a 20 s countdown
// after which the panel chooses for the player, and the ready button, usable with two cards
// chosen. It hands the opponent's list without the chosen monsters back and destroys itself.
//
// The chosen cards are found in the opponent's list by slot, so two monsters of one code are
// told apart; the opponent's entry is the one whose player id is not the local player's.
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/services/cloud_script_records.h"

namespace game {

class UIMonsterFrameLoader;
class UIMonsterItem;

class UIDiscardMonsters : public engine::MonoBehaviour {
 public:
  static constexpr float MAX_DECISION_TIME = 20.0f;
  static constexpr int DISCARDS = 2;
  static constexpr const char* TemplateName = "Screens/DiscardMonstersScreen";

  std::vector<engine::Ref<UIMonsterItem>> monsters;  // index = army slot, 0 = the leader
  engine::Ref<engine::Text> timeText;
  engine::Ref<engine::Button> readyButton;
  std::string greyScaleMat = "UI/GreyScale";

  // The assets with the two chosen monsters removed from the opponent's list.
  engine::Event<const GetGameAssetsResult&> OnDiscardReady;

  // `localPlayerId`: the local player's backend id (the opponent's entry is the other one);
  // empty: the second entry is the opponent's.
  void Init(const GetGameAssetsResult& assets, const std::string& localPlayerId = {});
  void OnButtonSelected(UIMonsterItem* card);
  void OnReadyClicked();
  const std::vector<UIMonsterItem*>& SelectedMonsters() const { return selectedMonsters_; }
  // The random source of the automatic choice (tests seed it).
  static std::function<int(int count)>& Draw();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;

 private:
  void ChangeVisualSelection(UIMonsterItem* card, bool available);
  engine::Routine Countdown();
  engine::Routine AutomaticCheck();
  GetGameAssetsResult::PlayerAssets* Opponent();

  GetGameAssetsResult assets_;
  std::string localPlayerId_;
  std::vector<UIMonsterItem*> selectedMonsters_;
  std::vector<bool> shown_;  // per slot: a card was given a monster
  std::vector<std::pair<UIMonsterItem*, engine::EventToken>> subscriptions_;
  UIMonsterFrameLoader* frameLoader_ = nullptr;
  bool confirmed_ = false;
};

}  // namespace game
