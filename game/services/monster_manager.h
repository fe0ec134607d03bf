#pragma once
// Every monster kind of the catalogue twice (the player's table and the opponent's), the player's
// battle army (five slots, slot 0 the leader) and collection, the monsters page's cards and its
// two army moves, saved with "UpdateBattleArmy".
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/battle/match/game_player.h"
#include "game/services/game_data_manager.h"
#include "game/services/monster_data.h"

namespace game {

class UIMonsters;
class UIMonsterItem;
class LoaderManager;

class MonsterManager : public GameDataManager<MonsterManager> {
 public:
  static constexpr int NUM_BATTLE_ARMY_SLOTS = 5;

  // The own table's monsters, in catalogue order, and the owned ones among them.
  std::vector<MonsterData*> Monsters() const;
  std::vector<MonsterData*> AvailableMonsters() const;

  MonsterData* GetMonster(Team team, const std::string& code) const;
  MonsterData* GetMonster(const std::string& code) const { return GetMonster(Team::Blue, code); }

  void OnEggHatch(MonsterData* monster);

  std::vector<MonsterData*> collectionMonsters;
  std::map<int, MonsterData*> battleArmyMonsters;
  std::map<MonsterData*, UIMonsterItem*> monstersUIBinding;
  MonsterData* SelectedMonster = nullptr;

  engine::Event<MonsterData*> OnNewMonsterDiscovered;
  engine::Event<> OnMonstersLoaded;

  void Init() override;

  // The army moves of the options menu (public for the screens and tests).
  void UseMonster(MonsterData* collectionMonster, MonsterData* armyMonster);
  void MakeLeaderMonster(MonsterData* armyMonster);
  void UpgradeMonster(MonsterData* monster);
  void OnMonsterSelected(MonsterData* monster);
  // Places the army and the collection from the stored selection (once per run).
  void LoadMonsters();

 protected:
  void CatalogDataLoaded(const CatalogItems& items) override;
  void PlayerDataLoaded(const PlayerCombinedInfo& info) override;

 private:
  using Table = std::vector<std::shared_ptr<MonsterData>>;
  static void Fill(Table& table, const CatalogItems& items);
  static MonsterData* Find(const Table& table, const std::string& code);

  void FillCollection(bool needsInstantiation, bool updateProgressBar);
  void FillBattleArmy(bool updateProgressBar);
  void BindMonster(MonsterData* monster, UIMonsterItem* card, bool updateProgressBar);
  void RefreshCard(MonsterData* monster);
  void UpdateReferences(bool saveBattleArmy, bool updateProgressBar);
  void SaveBattleArmySlots();
  void CheckBattleArmyCompletion();
  void ReloadData();
  UIMonsterItem* ArmyCard(int slot) const;
  UIMonsterItem* CollectionCard(int index) const;

  Table monsters_;
  Table monsters_opponent_;
  engine::Ref<UIMonsters> uiMonsters;
  MonsterData* monsterToUpgrade = nullptr;
  bool loaded_ = false;
  engine::EventToken loader_token_ = 0;
  engine::EventToken reload_token_ = 0;
};

}  // namespace game
