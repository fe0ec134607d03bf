#pragma once
// The Eggs page of the menu (page 3): a row of incubator buttons and, below them, the action
// panel of the selected incubator's state: buy the incubator, open the egg creation panel, open
// an incubating egg now for crystals, or open a ready egg. Every change goes to the backend and
// is followed by a reload of the player data, which rebuilds the buttons.
#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/screens/menu/ui_button_incubator.h"
#include "game/screens/menu/ui_incubator_view.h"
#include "game/screens/menu/ui_menu_section.h"

namespace game {

class EggData;
class UIEggCreation;
class UIMonsterRevealScreen;
struct BuyIncubatorSlotResult;
struct OpenEggResult;

class UIEggs : public UIMenuSection {
 public:
  using STATUS = IncubatorStatus;
  // Where each incubator button keeps its price label.
  static constexpr const char* CostTextPath = "Content/Locked/Action Panel/Value Group/Value";

  engine::Ref<UIEggCreation> eggCreationPanel;
  engine::Ref<UIMonsterRevealScreen> revealScreen;
  std::vector<engine::Ref<UIButtonIncubator>> incubatorButtons;  // index = incubator id
  std::vector<engine::Ref<UIIncubatorView>> incubatorViews;
  engine::Ref<engine::Text> lockedViewCostLabel;
  engine::Ref<engine::Text> unavailableViewLevelLabel;
  engine::Ref<engine::Text> incubatingViewTimeLabel;
  engine::Ref<engine::Text> incubatingViewCostLabel;

  void Init() override;
  void Load() override;
  void Show(bool instant) override;
  void Hide(bool instant) override;

  engine::Button* GetActionButton(int index) const;
  int selectedButtonID() const { return selected_button_id_; }
  engine::Button* actionButton() const { return action_button_.Get(); }
  const std::vector<int>& incubatorCosts() const { return incubator_costs_; }

  void ChangeSelectionStatus(int id);

  void Fields(engine::FieldVisitor& v) override;

 private:
  void ReloadData();
  void ReloadPlayerData();
  void LoadButtons();
  void LoadViews();
  void LoadCostTexts();
  void LoadTextsInfo();
  void SetInfoTexts(int id);
  void UpdateTimer(const TimeSpan& remaining);
  void OnViewAction(STATUS fromStatus);
  void BuyIncubatorSlot();
  void OnUnlockSlot(const BuyIncubatorSlotResult& result);
  void OnEggCreated(EggData* egg);
  void OnReadyToHatch(EggData* egg);
  void OnOpenEgg(const OpenEggResult& result);
  void OnExperienceUpdated();
  UIButtonIncubator* Button(int id) const;

  std::vector<int> incubator_costs_;
  std::vector<engine::Ref<engine::Text>> incubator_cost_texts_;
  int selected_button_id_ = 0;
  engine::Ref<engine::Button> action_button_;
  engine::EventToken timer_token_ = 0;
  engine::Ref<UIButtonIncubator> timer_source_;
  engine::EventToken reload_token_ = 0;
};

}  // namespace game
