#pragma once
// The monsters page of the menu (page 1): the battle-army cards (child k shows slot k), the
// collection cards in list order, the options menu of a tapped card and the two army moves'
// animations.
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/routine/mono_behaviour.h"
#include "game/screens/menu/ui_menu_section.h"
#include "game/screens/menu/ui_monster_item.h"

namespace game {

class MonsterData;

// The options menu of a card: "use" on a collection monster then a tap on an army card, "make
// leader" on an army monster, and the detail popup's accepted level-up.
class UIMonsterOptionsMenu : public engine::MonoBehaviour {
 public:
  engine::Event<MonsterData*, MonsterData*> OnUse;  // collection monster, army monster
  engine::Event<MonsterData*> OnMakeLeader;
  engine::Event<MonsterData*> OnUpgrade;
  MonsterData* boundMonster = nullptr;
  bool shown = false;
};

class UIMonsters : public UIMenuSection {
 public:
  void Show(bool instant) override;
  void Hide(bool instant) override;

  static constexpr int NUM_BATTLE_ARMY_SLOTS = 5;
  static constexpr float MoveTime = 0.5f;

  engine::Ref<engine::Transform> battleArmyContainer;
  engine::Ref<engine::Transform> collectionContainer;
  engine::Ref<UIMonsterOptionsMenu> monsterOptionsMenu;
  engine::Ref<engine::GameObject> monsterItemPrefab;
  engine::Ref<UIMonsterFrameLoader> frameLoader;

  engine::Event<MonsterData*> OnOptionsMenu;

  void UseMonster(UIMonsterItem* target, std::function<void()> callback);
  void MakeLeader(MonsterData* inLead, MonsterData* inArmy, std::function<void()> callback);
  void RemoveMonster();
  void ActivateMonsterOptionsMenu(MonsterData* monster);

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace game
