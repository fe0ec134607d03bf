#pragma once
// The monsters page of the menu (page 1): the battle-army cards (child k shows slot k), the
// collection cards in list order, the options menu of a tapped card and the two army moves'
// animations. The monster collection fills and binds the cards and performs the moves.
#include <functional>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/tween/tween.h"
#include "game/screens/menu/ui_menu_section.h"
#include "game/screens/menu/ui_monster_item.h"
#include "game/screens/menu/ui_monster_menus.h"

namespace game {

class MonsterData;
class ScrollRectEnsureVisible;

class UIMonsters : public UIMenuSection {
 public:
  using OptionsMenuActive = std::function<void()>;
  static constexpr int NUM_BATTLE_ARMY_SLOTS = 5;
  static constexpr float MoveTime = 0.5f;

  engine::Ref<engine::Transform> battleArmyContainer;
  engine::Ref<engine::Transform> collectionContainer;
  engine::Ref<UIMonsterOptionsMenu> monsterOptionsMenu;
  engine::Ref<UIMonsterSelectionMenu> monsterSelectionMenu;
  engine::Ref<engine::GameObject> monsterItemPrefab;
  engine::Ref<UIMonsterFrameLoader> frameLoader;
  engine::Ref<ScrollRectEnsureVisible> scEnsureVisible;

  engine::Event<> OnOptionsMenuActive;

  void Show(bool instant) override;
  void Hide(bool instant) override;

  void UseMonster(UIMonsterItem* target, std::function<void()> callback);
  void MakeLeader(MonsterData* inLead, MonsterData* inArmy, std::function<void()> callback);
  void RemoveMonster();
  void ActivateMonsterOptionsMenu(MonsterData* monster);

  void Fields(engine::FieldVisitor& v) override;

 private:
  UIMonsterItem* ArmyCard(int slot) const;
  engine::Sequence move_;
};

}  // namespace game
