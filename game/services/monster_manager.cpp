/*
 * Builds two monster tables from the same catalogue items and splits the player's one into a
 * battle army and a collection, each monster tied to a card. LoadMonsters makes the split once,
 * after the loaders complete; later moves swap entries and then go through UpdateReferences, which
 * rebuilds the card map and can save the army. The army, collection and card map hold raw
 * pointers, while the tables' shared pointers own the monsters. A monster's SlotID is its army
 * slot or its index in the collection, depending on its state.
 */
#include "game/services/monster_manager.h"

#include <algorithm>
#include <cassert>

#include "engine/core/world.h"
#include "game/foundation/game_debug.h"
#include "game/foundation/loader_manager.h"
#include "game/screens/menu/ui_monsters.h"
#include "game/services/backend_session.h"
#include "game/services/cloud_script_records.h"
#include "game/services/egg_manager.h"
#include "game/services/player_data_manager.h"
#include "game/services/playfab_manager.h"

namespace game {

// [SECTION] Tables

void MonsterManager::Fill(Table& table, const CatalogItems& items) {
  for (auto& monster : MonsterData::Create(items)) {
    // A code already in the table is replaced in place, so the order stays that of first
    // appearance. Raw pointers to the replaced monster must not be used afterwards, as the table
    // no longer owns it.
    auto same = std::find_if(table.begin(), table.end(),
                             [&](const auto& m) { return m->Code() == monster->Code(); });
    if (same != table.end())
      *same = std::move(monster);
    else
      table.push_back(std::move(monster));
  }
}

MonsterData* MonsterManager::Find(const Table& table, const std::string& code) {
  for (const auto& m : table)
    if (m->Code() == code) return m.get();
  return nullptr;
}

std::vector<MonsterData*> MonsterManager::Monsters() const {
  std::vector<MonsterData*> all;
  for (const auto& m : monsters_) all.push_back(m.get());
  return all;
}

std::vector<MonsterData*> MonsterManager::AvailableMonsters() const {
  std::vector<MonsterData*> owned;
  for (const auto& m : monsters_)
    if (m->IsAvailable()) owned.push_back(m.get());
  return owned;
}

MonsterData* MonsterManager::GetMonster(Team team, const std::string& code) const {
  // Any team other than Blue is looked up in the opponent's table.
  MonsterData* found = Find(team == Team::Blue ? monsters_ : monsters_opponent_, code);
  if (!found) GameDebug::LogError("Cannot find the monster " + code + ".");
  return found;
}

void MonsterManager::CatalogDataLoaded(const CatalogItems& items) {
  Fill(monsters_, items);
  Fill(monsters_opponent_, items);
}

void MonsterManager::PlayerDataLoaded(const PlayerCombinedInfo& info) {
  // Only the player's table takes in the inventory; the opponent's copies keep their catalogue
  // state.
  MonsterData::Update(monsters_, info.inventory);
}

// [SECTION] Start-up

void MonsterManager::Init() {
  GameDataManager::Init();
  uiMonsters = engine::FindObjectOfType<UIMonsters>(true);
  if (auto* loaders = LoaderManager::GetInstance()) {
    loader_token_ = loaders->OnCompleted().Add([this](LoaderManager*) { LoadMonsters(); });
  }
  EggManager::GetInstance().OnEggHatch.Add([this](MonsterData* m) { OnEggHatch(m); });
}

void MonsterManager::LoadMonsters() {
  // This is public and also runs from the loader event. A second pass would instantiate the
  // collection cards again and add the menu handlers twice.
  if (loaded_) return;
  loaded_ = true;
  if (loader_token_ != 0) {
    if (auto* loaders = LoaderManager::GetInstance()) loaders->OnCompleted().Remove(loader_token_);
    loader_token_ = 0;
  }
  collectionMonsters.clear();
  battleArmyMonsters.clear();
  const auto* playerData = PlayerDataManager::GetInstance();
  // Stands in for the stored army when there is no player-data manager, which sends all monsters
  // to the collection.
  const std::vector<PlayerData::MonsterData> none;
  const auto& army = playerData ? playerData->SelectionData().Monsters : none;
  for (const auto& monster : monsters_) {
    // The loop runs over the table, not over the stored army, so a stored code without a matching
    // monster is passed over.
    auto entry = std::find_if(army.begin(), army.end(),
                              [&](const auto& e) { return e.code == monster->Code(); });
    if (entry == army.end()) {
      collectionMonsters.push_back(monster.get());
      continue;
    }
    const int slot = entry->slotIndex;
    // A stored army that breaks the slot rules (outside 0-4 or a slot named twice) keeps the
    // first monster of a slot; the others go to the collection.
    if (slot < 0 || slot >= NUM_BATTLE_ARMY_SLOTS || battleArmyMonsters.contains(slot)) {
      GameDebug::LogWarning("The stored army names slot " + std::to_string(slot) + " for " +
                            monster->Code() + "; it goes to the collection");
      collectionMonsters.push_back(monster.get());
      continue;
    }
    monster->ChangeState(slot == 0 ? MonsterData::STATE::LEADER : MonsterData::STATE::BATTLEARMY,
                         slot);
    battleArmyMonsters[slot] = monster.get();
  }
  monstersUIBinding.clear();
  // Only the collection's cards are instantiated here. The army binds to children that its
  // container already has.
  FillCollection(true, true);
  FillBattleArmy(true);
  if (uiMonsters && uiMonsters->monsterOptionsMenu) {
    auto* menu = uiMonsters->monsterOptionsMenu.Get();
    menu->OnMakeLeader.Add([this](MonsterData* m) { MakeLeaderMonster(m); });
    menu->OnUpgrade.Add([this](MonsterData* m) { UpgradeMonster(m); });
    menu->OnUse.Add([this](MonsterData* c, MonsterData* a) { UseMonster(c, a); });
  }
  // Comes after FillCollection, whose sort puts an owned monster, if there is one, at the front.
  CheckBattleArmyCompletion();
  OnMonstersLoaded.Raise();
}

// [SECTION] Cards

UIMonsterItem* MonsterManager::ArmyCard(int slot) const {
  if (!uiMonsters || !uiMonsters->battleArmyContainer) return nullptr;
  auto* container = uiMonsters->battleArmyContainer.Get();
  if (slot >= container->childCount()) return nullptr;
  return container->GetChild(slot)->gameObject()->GetComponent<UIMonsterItem>();
}

UIMonsterItem* MonsterManager::CollectionCard(int index) const {
  if (!uiMonsters || !uiMonsters->collectionContainer) return nullptr;
  auto* container = uiMonsters->collectionContainer.Get();
  if (index >= container->childCount()) return nullptr;
  return container->GetChild(index)->gameObject()->GetComponent<UIMonsterItem>();
}

void MonsterManager::FillCollection(bool needsInstantiation, bool updateProgressBar) {
  // Owned monsters come first, which CheckBattleArmyCompletion relies on when it looks only at the
  // front entry. Monsters of equal standing keep their previous order.
  std::stable_sort(collectionMonsters.begin(), collectionMonsters.end(),
                   [](const MonsterData* a, const MonsterData* b) {
                     if (a->IsAvailable() != b->IsAvailable()) return a->IsAvailable();
                     return a->Profile.Properties.Rank < b->Profile.Properties.Rank;
                   });
  for (std::size_t i = 0; i < collectionMonsters.size(); ++i) {
    const int index = static_cast<int>(i);
    if (needsInstantiation && uiMonsters && uiMonsters->monsterItemPrefab &&
        uiMonsters->collectionContainer) {
      engine::Instantiate(uiMonsters->monsterItemPrefab.Get(),
                          uiMonsters->collectionContainer.Get(), false);
    }
    // The index is stored after sorting because UseMonster later finds the monster's place in the
    // collection through SlotID.
    collectionMonsters[i]->ChangeState(MonsterData::STATE::COLLECTION, index);
    BindMonster(collectionMonsters[i], CollectionCard(index), updateProgressBar);
  }
}

void MonsterManager::FillBattleArmy(bool updateProgressBar) {
  for (const auto& [slot, monster] : battleArmyMonsters)
    BindMonster(monster, ArmyCard(slot), updateProgressBar);
}

void MonsterManager::BindMonster(MonsterData* monster, UIMonsterItem* card,
                                 bool updateProgressBar) {
  if (!card) return;
  card->Init(monster, uiMonsters ? uiMonsters->frameLoader.Get() : nullptr, updateProgressBar, true,
             false);
  // Cards are bound again after each move, so the handler is removed before it is added; otherwise
  // one tap would call OnMonsterSelected several times.
  card->OnMonsterSelected.Remove(this, &MonsterManager::OnMonsterSelected);
  card->OnMonsterSelected.Add(this, &MonsterManager::OnMonsterSelected);
  // emplace does not overwrite, so the map has to be emptied before the cards are rebound. Where
  // assertions are disabled, a second binding leaves the first card in the map.
  const bool fresh = monstersUIBinding.emplace(monster, card).second;
  assert(fresh && "a monster is bound to two cards");
  (void)fresh;
}

void MonsterManager::RefreshCard(MonsterData* monster) {
  auto it = monstersUIBinding.find(monster);
  if (it == monstersUIBinding.end() || !it->second) return;
  it->second->Init(monster, uiMonsters ? uiMonsters->frameLoader.Get() : nullptr, true, true,
                   false);
}

void MonsterManager::UpdateReferences(bool saveBattleArmy, bool updateProgressBar) {
  // Cleared before the two fills, since BindMonster expects no entry for the monster. The cards
  // stay where they are and only receive other monsters.
  monstersUIBinding.clear();
  FillBattleArmy(updateProgressBar);
  FillCollection(false, updateProgressBar);
  if (saveBattleArmy) SaveBattleArmySlots();
  SelectedMonster = nullptr;
}

void MonsterManager::OnMonsterSelected(MonsterData* monster) {
  if (uiMonsters) uiMonsters->ActivateMonsterOptionsMenu(monster);
  // Selecting the same monster twice clears the selection.
  SelectedMonster = SelectedMonster == monster ? nullptr : monster;
}

// [SECTION] Army moves

void MonsterManager::UseMonster(MonsterData* c, MonsterData* a) {
  // Swaps a collection monster with an army monster. With c at collection index 7 and a in slot 2,
  // a goes to index 7 and c to slot 2, as leader if a was the leader. Nothing changes if either is
  // null, a is not in the army or c is not at its recorded index.
  if (!c || !a) return;
  int slot = -1;
  for (const auto& [s, m] : battleArmyMonsters)
    if (m == a) slot = s;
  if (slot < 0) return;
  // The role and the index are read before ChangeState overwrites state and SlotID on both
  // monsters.
  const bool wasLeader = a->state == MonsterData::STATE::LEADER;
  const int collectionIndex = c->SlotID;
  if (collectionIndex < 0 || collectionIndex >= static_cast<int>(collectionMonsters.size()) ||
      collectionMonsters[static_cast<std::size_t>(collectionIndex)] != c)
    return;
  a->ChangeState(MonsterData::STATE::COLLECTION, collectionIndex);
  c->ChangeState(wasLeader ? MonsterData::STATE::LEADER : MonsterData::STATE::BATTLEARMY, slot);
  // By now a's SlotID is the collection index that c has left.
  collectionMonsters[static_cast<std::size_t>(a->SlotID)] = a;
  battleArmyMonsters[slot] = c;
  // Handed to the page as a callback, or run directly when there is no page. The rebuild skips the
  // progress bars, so the two swapped monsters are refreshed afterwards with theirs. The rebuild
  // also sorts the collection, so a may end up at an index other than the one it was given.
  auto finish = [this, a, c] {
    UpdateReferences(true, false);
    RefreshCard(a);
    RefreshCard(c);
  };
  auto target = monstersUIBinding.find(a);
  if (uiMonsters)
    uiMonsters->UseMonster(target != monstersUIBinding.end() ? target->second : nullptr, finish);
  else
    finish();
}

void MonsterManager::MakeLeaderMonster(MonsterData* a) {
  if (!a || a->state == MonsterData::STATE::COLLECTION) return;
  auto leader = battleArmyMonsters.find(0);
  if (leader == battleArmyMonsters.end()) return;
  MonsterData* l = leader->second;
  const int s0 = leader->first;
  // The old leader takes a's slot before a's own SlotID becomes 0. With a in slot 3, l goes to 3
  // and a to 0, and the two map writes below follow the new SlotIDs. If a already leads, it ends
  // up in slot 0 as before.
  l->ChangeState(MonsterData::STATE::BATTLEARMY, a->SlotID);
  a->ChangeState(MonsterData::STATE::LEADER, s0);
  battleArmyMonsters[a->SlotID] = a;
  battleArmyMonsters[l->SlotID] = l;
  auto finish = [this, a, l] {
    UpdateReferences(true, false);
    RefreshCard(a);
    RefreshCard(l);
  };
  if (uiMonsters)
    uiMonsters->MakeLeader(l, a, finish);
  else
    finish();
}

// Redraws the card and clears the selection; the monster's level is not changed here.
void MonsterManager::UpgradeMonster(MonsterData* monster) {
  RefreshCard(monster);
  SelectedMonster = nullptr;
}

void MonsterManager::SaveBattleArmySlots() {
  PlayFabManager* backend = PlayFabManager::GetInstance();
  // Without a backend, or offline, the new army stays in memory only.
  if (!backend || backend->IsOffline()) return;
  UpdateBattleArmyQuery query;
  for (const auto& [slot, monster] : battleArmyMonsters)
    query.monsters.push_back({monster->Code(), monster->SlotID});
  backend->CallCloudScript(std::move(query), {}, true, false);
}

void MonsterManager::CheckBattleArmyCompletion() {
  // Acts only when the army has exactly four entries and the front of the collection is owned.
  // That monster then takes slot 4, the last one.
  if (battleArmyMonsters.size() != NUM_BATTLE_ARMY_SLOTS - 1 || collectionMonsters.empty() ||
      !collectionMonsters.front()->IsAvailable())
    return;
  MonsterData* first = collectionMonsters.front();
  battleArmyMonsters[NUM_BATTLE_ARMY_SLOTS - 1] = first;
  first->ChangeState(MonsterData::STATE::BATTLEARMY, NUM_BATTLE_ARMY_SLOTS - 1);
  collectionMonsters.erase(collectionMonsters.begin());
  monstersUIBinding.erase(first);
  // The page is told before UpdateReferences, because rebinding matches monsters to cards by child
  // index and the collection is now one shorter.
  if (uiMonsters) uiMonsters->RemoveMonster();
  UpdateReferences(true, false);
}

// [SECTION] Hatch refresh

void MonsterManager::OnEggHatch(MonsterData* monster) {
  // Remembered across two asynchronous steps: the inventory request below, then the player-data
  // load that ends in ReloadData.
  monsterToUpgrade = monster;
  backend::protocol::CombinedInfoRequest request;
  request.getUserInventory = true;
  BackendSession::Current().Client().GetPlayerCombinedInfo(
      request,
      [this](const backend::protocol::CombinedInfoResult& result) {
        PlayerDataLoaded(result.infoResultPayload);
        auto* playerData = PlayerDataManager::GetInstance();
        if (!playerData) return;
        // A non-zero token means that a reload is already awaited, so a further hatch does not add
        // a second handler.
        if (reload_token_ == 0)
          reload_token_ = playerData->OnDataLoaded.Add([this] { ReloadData(); });
        playerData->LoadData();
      },
      [](const backend::protocol::BackendError& error) {
        engine::Debug::LogError(
            "Playfab error: " + std::string(backend::protocol::BackendErrorName(error.code)) + " " +
            error.message);
      });
}

void MonsterManager::ReloadData() {
  if (auto* playerData = PlayerDataManager::GetInstance()) {
    // Unsubscribing makes the handler run once per wait, and the zero token lets the next hatch
    // subscribe again.
    playerData->OnDataLoaded.Remove(reload_token_);
    reload_token_ = 0;
    MonsterData* m = monsterToUpgrade;
    if (!m) return;
    const auto* stored = playerData->MonstersData().FindMonster(m->Code());
    // A stored record with a count of 0 is announced as a discovery; a monster without a record
    // raises nothing.
    if (stored && stored->Count == 0) OnNewMonsterDiscovered.Raise(m);
    if (loaded_) {
      // Ownership may have changed, so the collection is sorted and bound again with progress
      // bars. Nothing is saved unless the completion check then fills the last slot.
      UpdateReferences(false, true);
      CheckBattleArmyCompletion();
    }
    // Runs last because it finds the card through the rebuilt map.
    UpgradeMonster(m);
  }
}

}  // namespace game
