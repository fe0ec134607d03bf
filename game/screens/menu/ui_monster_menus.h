#pragma once
// The two small menus of the monsters page. The options menu floats by the tapped card and
// offers info or upgrade (the detail popup), use (a collection monster) or make leader (an army
// monster). Use switches to selection mode: the collection hides, the chosen card flies to the
// middle in the selection menu, and the next army card tapped is the slot it takes. The menus
// raise events; the monster collection performs the moves.
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/tween/tween.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace game {

class MonsterData;
class UIMonsterFrameLoader;
class UIMonsterInfoPopUp;
class UIMonsterItem;

class UIMonsterSelectionMenu : public engine::MonoBehaviour {
 public:
  static constexpr float MoveTime = 0.5f;

  engine::Ref<UIMonsterItem> monsterItem;  // the floating card
  engine::Ref<engine::Transform> centerPosition;

  void SetSelectedMonster(MonsterData* monster, UIMonsterFrameLoader* frameLoader,
                          glm::vec3 monsterPosition, engine::ScrollRect* scrollRect);
  void Hide();

  void Fields(engine::FieldVisitor& v) override;

 private:
  engine::Ref<engine::ScrollRect> scroll_rect_;
  engine::Tween move_;
};

class UIMonsterOptionsMenu : public engine::MonoBehaviour {
 public:
  using UpgradeEvent = std::function<void(MonsterData*)>;
  using UseEvent = std::function<void(MonsterData* collectionMonster, MonsterData* armyMonster)>;
  using LeaderEvent = std::function<void(MonsterData*)>;

  engine::Ref<engine::Button> infoButton;
  engine::Ref<engine::Button> useButton;
  engine::Ref<engine::Button> leaderButton;
  engine::Ref<UIMonsterFrameLoader> frameLoader;
  engine::Ref<engine::GameObject> monsterCollection;
  engine::Ref<UIMonsterSelectionMenu> monsterSelectedMenu;
  engine::Ref<engine::ScrollRect> monstersScrollRect;
  engine::Ref<UIMonsterInfoPopUp> infoPopUp;

  // The point the menu follows (the tapped card's anchor); set by the page.
  engine::Ref<engine::Transform> anchorTarget;

  MonsterData* monsterData() const { return monster_data_; }
  bool isOnSelectionMenu() const { return is_on_selection_menu_; }

  void SetAnchor(engine::Transform* anchor);
  void FollowAnchor();
  void SetSelectedMonster(MonsterData* monster);
  void UpdateButtonsState(bool showUpgrade);
  void ShowInfoButton(bool showUpgrade);
  void ShowUseButton();
  void ShowMakeLeaderButton();
  void Activate();
  void Deactivate();
  // Leaves selection mode: the floating card goes, the collection shows again.
  void EndSelection();

  void OnUpgradeClicked();
  void OnMakeLeaderClicked();
  void OnUseClicked();
  void OnInfoPopUpClosed();

  engine::Event<MonsterData*> OnUpgrade;
  engine::Event<MonsterData*, MonsterData*> OnUse;
  engine::Event<MonsterData*> OnMakeLeader;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void LateUpdate() override { FollowAnchor(); }

 private:
  engine::Ref<engine::Text> info_button_text_;
  MonsterData* monster_data_ = nullptr;
  bool is_on_selection_menu_ = false;
};

}  // namespace game
