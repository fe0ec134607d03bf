#include "game/screens/menu/ui_monsters.h"

#include "engine/core/world.h"
#include "game/foundation/runtime_helpers.h"
#include "game/screens/previews/ui_3d_view_manager.h"
#include "game/services/monster_manager.h"

namespace game {

void UIMonsters::Fields(engine::FieldVisitor& v) {
  UIMenuSection::Fields(v);
  v.Field("battleArmyContainer", battleArmyContainer);
  v.Field("collectionContainer", collectionContainer);
  v.Field("monsterOptionsMenu", monsterOptionsMenu);
  v.Field("monsterItemPrefab", monsterItemPrefab);
  v.Field("frameLoader", frameLoader);
}

void UIMonsters::Show(bool instant) {
  if (UI3DViewManager* previews = UI3DViewManager::GetInstance())
    previews->ChangeCamera(UI3DViewManager::CAMERA_TYPE::MONSTERS);
  UIMenuSection::Show(instant);
}

void UIMonsters::Hide(bool instant) {
  if (monsterOptionsMenu) monsterOptionsMenu->shown = false;
  MonsterManager::GetInstance().SelectedMonster = nullptr;
  UIMenuSection::Hide(instant);
}

void UIMonsters::UseMonster(UIMonsterItem* /*target*/, std::function<void()> callback) {
  if (monsterOptionsMenu) monsterOptionsMenu->shown = false;
  BehaviourExtensions::Invoke(
      this,
      [callback = std::move(callback)] {
        if (callback) callback();
      },
      MoveTime);
}

void UIMonsters::MakeLeader(MonsterData* /*inLead*/, MonsterData* /*inArmy*/,
                            std::function<void()> callback) {
  BehaviourExtensions::Invoke(
      this,
      [callback = std::move(callback)] {
        if (callback) callback();
      },
      MoveTime);
}

void UIMonsters::RemoveMonster() {
  if (!collectionContainer || collectionContainer->childCount() == 0) return;
  engine::Transform* first = collectionContainer->GetChild(0);
  // Out of the container at once, so the rebind that follows sees one card fewer.
  first->SetParent(nullptr, false);
  engine::World::Require().Destroy(first->gameObject());
}

void UIMonsters::ActivateMonsterOptionsMenu(MonsterData* monster) {
  if (!monsterOptionsMenu) return;
  const bool second = MonsterManager::GetInstance().SelectedMonster == monster;
  monsterOptionsMenu->shown = !second;
  monsterOptionsMenu->boundMonster = monster;
  OnOptionsMenu.Raise(monster);
}

}  // namespace game
