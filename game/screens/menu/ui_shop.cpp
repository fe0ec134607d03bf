/*
 * Fills the shop's offer rows from the store lists and carries a purchase through to its result.
 * Store events drive it: a catalog event rebuilds the rows, and a click on a row starts a real or
 * a virtual purchase. When a virtual purchase of an egg succeeds, ProcessPurchase starts a second
 * step with the egg's drop table, and the monster that comes back reaches ProcessMonster for the
 * reveal. Rows and store entries are paired by index, so their order must agree.
 */
#include "game/screens/menu/ui_shop.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/debug.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/screens/menu/ui_currencies.h"
#include "game/screens/menu/ui_monster_reveal_screen.h"
#include "game/screens/previews/ui_3d_view_manager.h"
#include "game/services/monster_manager.h"
#include "game/services/store_manager.h"

namespace game {

namespace {
using backend::protocol::CatalogItem;

// A currency the item does not list counts as 0, so its label shows an amount of zero and the
// build goes on.
int Amount(const std::map<std::string, unsigned>& currencies, const char* code) {
  auto it = currencies.find(code);
  return it == currencies.end() ? 0 : static_cast<int>(it->second);
}

// The text of child `index` of the row (and of its child `inner` when given).
engine::Text* RowText(engine::GameObject* row, int index, int inner = -1) {
  // The indices follow the child order of the row objects. An index past the last child gives
  // null, which SetRowText skips.
  engine::Transform* t = row->transform();
  if (index >= t->childCount()) return nullptr;
  t = t->GetChild(index);
  if (inner >= 0) {
    if (inner >= t->childCount()) return nullptr;
    t = t->GetChild(inner);
  }
  return t->gameObject()->GetComponentInChildren<engine::Text>(true);
}

void SetRowText(engine::GameObject* row, int index, int inner, const std::string& text) {
  if (engine::Text* label = RowText(row, index, inner)) label->SetText(text);
}

// A row's button with only this click listener: a rebuild must never buy twice.
void BindRow(engine::GameObject* row, const engine::Object* owner, std::function<void()> onClick) {
  auto* button = row->GetComponent<engine::Button>();
  if (!button) return;
  button->onClick.RemoveAllListeners();
  button->onClick.AddListener(owner, [onClick = std::move(onClick)] { onClick(); });
}

// Rows and store entries must match one to one; otherwise that kind is left unbuilt.
template <class Entries>
bool RowsMatch(const std::vector<engine::Ref<engine::GameObject>>& rows, const Entries& entries,
               const char* kind) {
  // A row whose object is gone counts as a mismatch, because the builders use each row without
  // testing it. Two empty lists match and build nothing.
  const bool rowsAlive =
      std::all_of(rows.begin(), rows.end(), [](const auto& r) { return bool(r); });
  if (rows.size() == entries.size() && rowsAlive) return true;
  engine::Debug::LogError(std::string("[UIShop] Discordance between ") + kind +
                          " buttons and store items");
  return false;
}
}  // namespace

void UIShop::Fields(engine::FieldVisitor& v) {
  UIMenuSection::Fields(v);
  v.Field("energyItems", energyItems);
  v.Field("eggItems", eggItems);
  v.Field("goldItems", goldItems);
  v.Field("revealScreen", revealScreen);
}

// A failed catalog runs the same SetUpShop as a finished one, so the rows are checked against
// whatever the store lists hold then.
void UIShop::Awake() {
  StoreManager& store = StoreManager::GetInstance();
  store.OnCatalogConstructed.Add(this, [this] { SetUpShop(); });
  store.OnCatalogConstructionFailed.Add(this, [this] { SetUpShop(); });
  store.OnSuccessfulVirtualPurchase.Add(
      this, [this](const std::string& id, const std::string& cls) { ProcessPurchase(id, cls); });
  store.OnSuccessfulEggPurchase.Add(this, [this](MonsterData* m) { ProcessMonster(m); });
}

void UIShop::SetUpShop() {
  BuildEnergyItems();
  BuildEggItems();
  BuildGoldItems();
}

// These rows sell crystals: child 0 shows the crystals in the bundle and child 3 the real-money
// price.
void UIShop::BuildEnergyItems() {
  const auto& entries = StoreManager::GetInstance().energyItems;
  if (!RowsMatch(energyItems, entries, "ENERGY")) return;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    engine::GameObject* row = energyItems[i].Get();
    std::string price = entries[i].itemPriceComplete;
    // Closes up the price for the label, so "4.99 EUR" becomes "4.99EUR". The work is done on a
    // copy, and the store's own text keeps its spaces.
    price.erase(std::remove(price.begin(), price.end(), ' '), price.end());
    SetRowText(row, 3, -1, price);
    SetRowText(row, 0, -1,
               ShopAmountText(Amount(entries[i].catalogItem.bundledVirtualCurrencies,
                                     StoreManager::CRYSTAL_CODE)));
    BindRow(row, this, [i] {
      StoreManager& store = StoreManager::GetInstance();
      // The click holds only the index and reads the list again, so it buys the entry the store
      // has at that moment. The bounds test covers a list that has become shorter since the row
      // was built.
      if (i < store.energyItems.size()) store.StartRealPurchase(store.energyItems[i]);
    });
  }
}

void UIShop::BuildEggItems() {
  const auto& entries = StoreManager::GetInstance().eggItems;
  if (!RowsMatch(eggItems, entries, "EGG")) return;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    engine::GameObject* row = eggItems[i].Get();
    SetRowText(
        row, 2, 0,
        ShopAmountText(Amount(entries[i].virtualCurrencyPrices, StoreManager::CRYSTAL_CODE)));
    BindRow(row, this,
            [item = entries[i]] { StoreManager::GetInstance().StartVirtualPurchase(item); });
  }
}

// Child 3 shows the price in crystals and child 0 the gold received. The two amounts come from
// different maps of the same item: its prices and its bundled currencies.
void UIShop::BuildGoldItems() {
  const auto& entries = StoreManager::GetInstance().goldItems;
  if (!RowsMatch(goldItems, entries, "GOLD")) return;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    engine::GameObject* row = goldItems[i].Get();
    SetRowText(
        row, 3, 0,
        ShopAmountText(Amount(entries[i].virtualCurrencyPrices, StoreManager::CRYSTAL_CODE)));
    SetRowText(
        row, 0, -1,
        ShopAmountText(Amount(entries[i].bundledVirtualCurrencies, StoreManager::GOLD_CODE)));
    BindRow(row, this,
            [item = entries[i]] { StoreManager::GetInstance().StartVirtualPurchase(item); });
  }
}

void UIShop::BuildPackItems() {
  // SetUpShop does not call this; a call ends in the exception and touches no row.
  throw std::logic_error("UIShop::BuildPackItems is not implemented: packs are not shown");
}

// Reacts to eggs alone; other classes, gold packs among them, need no further step here. The event
// carries just an id, so the item is looked up again to find its drop table, and the first table
// is used.
void UIShop::ProcessPurchase(const std::string& itemID, const std::string& itemClass) {
  if (itemClass != StoreManager::EGG_CLASS) return;
  const auto& eggs = StoreManager::GetInstance().eggItems;
  auto it = std::find_if(eggs.begin(), eggs.end(),
                         [&](const CatalogItem& e) { return e.itemId == itemID; });
  if (it == eggs.end() || it->containerResultTables.empty()) {
    engine::Debug::LogError("[UIShop] The egg " + itemID + " names no drop table");
    return;
  }
  // Must come before the egg purchase starts, because its result arrives in ProcessMonster, which
  // calls Init on this same screen.
  if (UIMonsterRevealScreen* reveal = revealScreen.Get()) reveal->PreActivateScreen();
  StoreManager::GetInstance().StartEggPurchase(it->containerResultTables.front());
}

// A null monster changes nothing. The hatch is reported to MonsterManager even when no reveal
// screen is set.
void UIShop::ProcessMonster(MonsterData* monster) {
  if (!monster) return;
  if (UIMonsterRevealScreen* reveal = revealScreen.Get()) reveal->Init(monster);
  MonsterManager::GetInstance().OnEggHatch(monster);
}

void UIShop::Show(bool instant) {
  if (UI3DViewManager* previews = UI3DViewManager::GetInstance()) previews->HideAllCameras();
  UIMenuSection::Show(instant);
}

}  // namespace game
