#pragma once
// The egg creation panel over the Eggs page: two parent slots filled from a list of the
// player's monsters, an optional boost, the gold and crystal costs, and create. The balances
// decide between sending the request (through the egg manager) and offering the buy-gold
// popup; the panel closes as soon as the request leaves.
#include <map>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/screens/menu/ui_monster_item.h"

namespace game {

class MonsterData;

class UIEggCreation : public engine::MonoBehaviour {
 public:
  using LeftMonsterSelected = std::function<void()>;
  using RightMonsterSelected = std::function<void()>;

  engine::Ref<engine::Button> createEggButton;
  engine::Ref<engine::Button> closeButton;
  engine::Ref<engine::Button> monsterButtonLeft;
  engine::Ref<engine::Button> monsterButtonRight;
  std::vector<engine::Ref<engine::Button>> boostButtons;  // index 0: no boost
  engine::Ref<engine::RectTransform> boostSelector;
  engine::Ref<engine::GameObject> selectionPanel;
  engine::Ref<engine::Text> goldCostText;
  engine::Ref<engine::GameObject> energySection;
  engine::Ref<UIMonsterFrameLoader> frameLoader;
  engine::Ref<engine::GameObject> monsterItemPrefab;

  UIMonsterItem* LeftMonsterButton() const { return left_.Get(); }
  UIMonsterItem* RightMonsterButton() const { return right_.Get(); }
  const std::map<MonsterData*, engine::Ref<UIMonsterItem>>& monsterList() const {
    return monster_list_;
  }
  int boostIndex() const { return boost_index_; }
  int selectedBoost() const { return selected_boost_; }
  int goldTotalCost() const { return gold_total_cost_; }
  int energyTotalCost() const { return energy_total_cost_; }
  int incubatorID() const { return incubator_id_; }

  // Binds the controls and fills the list once start-up loading has completed (the page asks
  // at its Init, when the loaders run).
  void InitWhenLoaded();
  void ActivatePanel(int incubatorID);
  void OnStartMonsterSelection(bool isLeftMonster);
  void AddMonsterToSelectionList(MonsterData* monster);
  void OnMonsterSelected(MonsterData* monster);
  void OnBoostSelected(glm::vec3 targetPosition, int index);
  void UpdateCosts();
  void OnCreateEggClicked();
  void CreateEgg();
  void ClosePanel();

  engine::Event<> OnLeftMonsterSelected;
  engine::Event<> OnRightMonsterSelected;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;

 private:
  void Init();
  void BoostLabel(bool animated);
  void ShowListCards();

  engine::Ref<engine::Text> boost_label_;
  engine::Ref<UIMonsterItem> left_;
  engine::Ref<UIMonsterItem> right_;
  engine::Ref<engine::Transform> monsters_container_;
  std::map<MonsterData*, engine::Ref<UIMonsterItem>> monster_list_;
  int boost_index_ = 0;
  int selected_boost_ = 0;
  int incubator_id_ = 0;
  int gold_total_cost_ = 0;
  int energy_total_cost_ = 0;
  bool is_left_monster_open_ = true;
  bool is_left_monster_selected_ = false;
  bool is_right_monster_selected_ = false;
  bool initialized_ = false;
  engine::Sequence boost_sequence_;
};

}  // namespace game
