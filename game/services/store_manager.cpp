/*
 * Builds the shop's lists from the catalogue and the platform store's products, then runs the
 * purchases. A crystal purchase passes from StartVirtualPurchase to ConsumeItem, which raises the
 * success event. A real-money sale goes out through StartRealPurchase but comes back through the
 * purchase listener set in CatalogDataLoaded, so the catalogue has to be loaded first;
 * OnPurchaseFinished then has the backend grant it, and CompletePurchase uses up the bought item
 * and tells the listeners.
 */
#include "game/services/store_manager.h"

#include <fmt/format.h>

#include "engine/runtime/time.h"
#include "game/foundation/game_debug.h"
#include "game/screens/overlays/error_handler_object.h"
#include "game/screens/overlays/ui_playfab_load_screen.h"
#include "game/services/analytics_manager.h"
#include "game/services/backend_session.h"
#include "game/services/cloud_script_records.h"
#include "game/services/experience_fly_in.h"
#include "game/services/monster_manager.h"
#include "game/services/platform_services.h"
#include "game/services/playfab_manager.h"

namespace game {
namespace {
using backend::protocol::CatalogItem;

// A missing backend manager counts as offline, so callers need only this one test.
bool Offline() {
  PlayFabManager* backend = PlayFabManager::GetInstance();
  return !backend || backend->IsOffline();
}
void HideBusy() {
  UIPlayfabLoadScreen::Instance().Deactivate();
}
// A currency the map does not list counts as 0, so a missing price or bundle entry is not an
// error.
unsigned Amount(const std::map<std::string, unsigned>& currencies, const char* code) {
  auto it = currencies.find(code);
  return it == currencies.end() ? 0u : it->second;
}
void Log(const std::string& text) {
  engine::Debug::Log(text);
}
}  // namespace

// The pointer leads into catalogItems and holds only until the next CatalogDataLoaded replaces
// that vector; use it at once and do not store it.
const CatalogItem* StoreManager::FindCatalogItem(const std::string& itemId) const {
  for (const auto& item : catalogItems)
    if (item.itemId == itemId) return &item;
  return nullptr;
}

// [SECTION] Catalogue

void StoreManager::CatalogDataLoaded(const CatalogItems& items) {
  // The catalogue is stored before anything is asked of the store, because both listeners look
  // items up in it. The listeners are set before RequestProducts and RedeliverPending for the same
  // reason: an answer may come as soon as those are called.
  catalogItems = items;
  auto& billing = PlatformServices::Current().Store();
  billing.SetProductsListener([this](const auto& products, const std::string& error) {
    OnProductsReceived(products, error);
  });
  billing.SetPurchaseListener([this](const auto& t) { OnPurchaseFinished(t); });
  billing.RequestProducts(billingProducts);
  // Sales the backend has not granted yet (it was unreachable, or the game stopped first) are
  // still pending at the store: they are granted now, each once.
  billing.RedeliverPending();
}

void StoreManager::OnProductsReceived(const std::vector<store::StoreProduct>& products,
                                      const std::string& error) {
  // On an error the lists keep what they held and OnCatalogConstructed is not raised.
  if (!error.empty()) {
    engine::Debug::LogWarning("[Store] Item request failed: " + error);
    return;
  }
  // The lists are rebuilt from nothing, so a second product answer does not double the rows.
  energyItems.clear();
  goldItems.clear();
  eggItems.clear();
  packItems.clear();
  for (const auto& item : catalogItems) {
    StoreIteminfo row;
    row.catalogItem = item;
    // Joins the store's product to the catalogue item by id. An item the store does not sell keeps
    // price 0 and empty price and currency texts, yet it is still listed below.
    for (const auto& product : products) {
      if (product.id != item.itemId) continue;
      row.itemPriceComplete = product.localizedPrice;
      row.itemCurrencyCode = product.currencyCode;
      const float cents = product.price * 100.0f;
      row.itemPriceValue = static_cast<int>(cents);
      break;
    }
    // Only the energy class keeps the whole row with its store price; the other three keep the
    // plain catalogue item. An item of a class not named here stays in catalogItems alone.
    if (item.itemClass == ENERGY_CLASS)
      energyItems.push_back(std::move(row));
    else if (item.itemClass == GOLD_CLASS)
      goldItems.push_back(item);
    else if (item.itemClass == PACK_CLASS)
      packItems.push_back(item);
    else if (item.itemClass == EGG_CLASS)
      eggItems.push_back(item);
  }
  engine::Time::SetTimeScale(1.0f);
  OnCatalogConstructed.Raise();
}

// [SECTION] Crystal purchases

void StoreManager::StartVirtualPurchase(const CatalogItem& item) {
  UIPlayfabLoadScreen::Instance().Activate();
  // The price is the item's crystal entry. For example, an item priced at {"EC": 20, "MR": 500} is
  // requested for 20 crystals, and its "MR" price plays no part.
  const int price = static_cast<int>(Amount(item.virtualCurrencyPrices, CRYSTAL_CODE));
  Log(fmt::format("[Store] Starting Virtual Purchase | Item ID: {0} | Price: {1}", item.itemId,
                  price));
  if (Offline()) {
    HideBusy();
    return;
  }
  backend::protocol::PurchaseRequest request{item.catalogVersion, CRYSTAL_CODE, price, item.itemId};
  auto& client = BackendSession::Current().Client();
  client.PurchaseItem(
      request,
      [this](const backend::protocol::PurchaseResult& result) {
        // One purchase can yield several item instances, and each is consumed by its own request.
        // Two instances therefore mean two ConsumeItem calls and, if both succeed, two success
        // events.
        for (const auto& instance : result.items) {
          Log(fmt::format("[Store] Successful Virtual purchase: {0} | {1} | {2} | {3}",
                          instance.itemId, instance.itemClass, instance.unitCurrency,
                          instance.unitPrice));
          if (auto* analytics = AnalyticsManager::GetInstance()) {
            // The crystals spent are booked as a sink. A gold bundle is also booked as a source,
            // with the gold amount read from its catalogue entry: a bundle holding 500 "MR" bought
            // for 20 "EC" gives a sink of 20 and a source of 500.
            analytics->Sink(instance.itemId, instance.itemClass,
                            static_cast<int>(instance.unitPrice), CRYSTAL_CODE);
            if (instance.itemClass == GOLD_CLASS) {
              for (const auto& gold : goldItems) {
                if (gold.itemId != instance.itemId) continue;
                analytics->Source(
                    gold.itemId, gold.itemClass,
                    static_cast<float>(Amount(gold.bundledVirtualCurrencies, GOLD_CODE)),
                    GOLD_CODE);
                break;
              }
            }
          }
          ConsumeItem(instance.itemInstanceId, instance.itemId, instance.itemClass);
        }
        // Asked for once per purchase, after the loop, and not once per instance.
        if (PlayFabManager* backend = PlayFabManager::GetInstance()) backend->UpdateCurrencies();
      },
      [this](const backend::protocol::BackendError& error) {
        ReportAnalyticsError("[Store] OnVirtualPurchaseFailed: {0}", error.message);
        HideBusy();
        ErrorHandlerObject::Instance().Activate(ErrorHandlerResult::ERROR::NO_CRYSTALS);
        OnFailedVirtualPurchase.Raise();
      },
      client.NewRequestId());
}

// The last step of a crystal purchase: the success event depends on this answer, not on the
// purchase's own. Each way out takes the busy screen down, but the offline one raises neither the
// success nor the failure event.
void StoreManager::ConsumeItem(const std::string& instanceId, const std::string& itemId,
                               const std::string& itemClass) {
  if (Offline()) {
    engine::Debug::LogWarning(
        fmt::format("[Store] Couldn't consume item. No internet or not logged in: {0} || {1}",
                    itemId, itemClass));
    HideBusy();
    return;
  }
  Log(fmt::format("[Store] Consuming item: {0} | {1}", instanceId, itemId));
  auto& client = BackendSession::Current().Client();
  // The callback holds its own copies of the item id and class, because the parameters are
  // references into the purchase answer and may be gone when this answer arrives.
  client.ConsumeItem(
      {instanceId, 1},
      [this, itemId, itemClass](const backend::protocol::ConsumeResult&) {
        Log(fmt::format("[Store] Item successfully consumed: {0} | {1}", itemId, itemClass));
        HideBusy();
        OnSuccessfulVirtualPurchase.Raise(itemId, itemClass);
      },
      [this](const backend::protocol::BackendError& error) {
        ReportAnalyticsError("[Store] Item not consumed. Error: {0}", error.message);
        HideBusy();
        OnFailedVirtualPurchase.Raise();
      },
      client.NewRequestId());
}

// [SECTION] Store eggs

void StoreManager::StartEggPurchase(const std::string& dropTableID) {
  PlayFabManager* backend = PlayFabManager::GetInstance();
  if (!backend || backend->IsOffline()) {
    HideBusy();
    return;
  }
  BuyEggFromStoreQuery query;
  query.dropTableID = dropTableID;
  backend->CallCloudScript<BuyEggFromStoreQuery>(
      std::move(query),
      [this](const BuyEggFromStoreResult& result) {
        if (!result.HasValidResponse()) {
          ReportAnalyticsError("[BuyEggFromStore] Error: {0}", result.Error());
          return;
        }
        HideBusy();
        // The experience is handed over before the event is raised, so it is already set when a
        // listener starts to show the new monster.
        ExperienceFlyIn::Current().SetExperienceToGive(result.Experience);
        OnSuccessfulEggPurchase.Raise(MonsterManager::GetInstance().GetMonster(result.MonsterCode));
      },
      true, true);
}

// [SECTION] Real-money purchases

void StoreManager::StartRealPurchase(const StoreIteminfo& row) {
  // The busy screen stays up after this method returns. The sale's outcome arrives later in
  // OnPurchaseFinished, which has to take the screen down on its own paths.
  UIPlayfabLoadScreen::Instance().Activate();
  if (Offline()) {
    Log("[Store] User didn't have an internet connection. Reseting purchase data.");
    HideBusy();
    return;
  }
  const auto& item = row.catalogItem;
  Log(fmt::format(
      "[Store] Starting Real Purchase | Item ID: {0} | Price: {1} | Energy Quantity: {2} | Item "
      "Type: {3} | Currency Code: {4}",
      item.itemId, row.itemPriceValue, Amount(item.bundledVirtualCurrencies, CRYSTAL_CODE),
      item.itemClass, row.itemCurrencyCode));
  // The receipt names the buyer, so that it grants nothing to another account.
  const PlayFabManager* backend = PlayFabManager::GetInstance();
  PlatformServices::Current().Store().Purchase(item.itemId,
                                               backend != nullptr ? backend->PlayerID() : "");
}

// Also runs for pending sales the store delivers again, so it must not assume that
// StartRealPurchase was called in this session. An empty optional means that the buyer cancelled;
// a transaction with an error text is a failed sale.
void StoreManager::OnPurchaseFinished(const std::optional<store::StoreTransaction>& transaction) {
  if (!transaction) {
    Log("[Store] Purchase canceled by user");
    HideBusy();
    return;
  }
  if (!transaction->error.empty()) {
    ReportAnalyticsError("[Store] Purchase error: {0}", transaction->error);
    HideBusy();
    return;
  }
  PlayFabManager* backend = PlayFabManager::GetInstance();
  if (!backend || backend->IsOffline()) {
    // Left pending at the store: it is granted when the store reports it again online.
    engine::Debug::LogWarning("[Store] Purchase not granted yet (offline): " +
                              transaction->transactionId);
    HideBusy();
    return;
  }
  // The crystals are granted by the backend, which checks the receipt and grants each store
  // transaction once: a transaction the store reports again is only acknowledged. The sale is
  // finished at the store only once the backend has answered; until then it stays pending.
  GrantStorePurchaseQuery query;
  query.productId = transaction->productId;
  query.transactionId = transaction->transactionId;
  query.receipt = transaction->receipt;
  // Copied because the transaction is only a reference for the length of this call, while the
  // backend's answer may come later.
  const std::string productId = transaction->productId;
  const std::string transactionId = transaction->transactionId;
  backend->CallCloudScript<GrantStorePurchaseQuery>(
      std::move(query),
      [this, productId, transactionId](const GrantStorePurchaseResult& result) {
        // Returning here skips FinishTransaction, so the sale stays pending at the store and can
        // be delivered again by RedeliverPending.
        if (!result.HasValidResponse()) {
          ReportAnalyticsError("[Store] Purchase error: {0}", result.Error());
          HideBusy();
          return;
        }
        // Finished before Granted is looked at, so that a sale granted earlier is closed too;
        // otherwise the store would go on delivering it at each catalogue load.
        PlatformServices::Current().Store().FinishTransaction(transactionId);
        // A repeated sale ends here, which keeps it from being counted twice in analytics and from
        // raising a second success event.
        if (!result.Granted) {
          Log("[Store] Purchase granted already: " + productId);
          HideBusy();
          return;
        }
        Log("[Store] Real Purchase succeeded");
        // Looked up in catalogItems and not in energyItems, because a redelivered sale can be
        // answered before the product list has filled the rows.
        if (const CatalogItem* item = FindCatalogItem(productId)) {
          if (auto* analytics = AnalyticsManager::GetInstance())
            analytics->Source(
                item->itemId, item->itemClass,
                static_cast<float>(Amount(item->bundledVirtualCurrencies, CRYSTAL_CODE)),
                CRYSTAL_CODE);
        }
        for (const auto& row : energyItems) {
          if (row.catalogItem.itemId != productId) continue;
          CompletePurchase(row);
          return;
        }
        HideBusy();
      },
      true, false);
}

// Runs once the backend has granted the sale. The inventory clean-up goes its own way: the success
// event does not wait for it, and a failure there is only reported, since the crystals are already
// granted.
void StoreManager::CompletePurchase(const StoreIteminfo& row) {
  const auto& item = row.catalogItem;
  Log(fmt::format("[Store] Purchase info: {0} | {1} | {2}", item.itemId, item.itemClass,
                  row.itemPriceComplete));
  if (!Offline()) {
    // The callback takes a copy of the id, as the row belongs to energyItems, which a new product
    // answer clears.
    const std::string itemId = item.itemId;
    BackendSession::Current().Client().GetUserInventory(
        [itemId](const backend::protocol::InventoryResult& result) {
          for (const auto& instance : result.inventory) {
            // Goes through the whole inventory without stopping at the first match, so an instance
            // left over from an earlier sale is consumed too. An instance with no uses left is
            // passed over.
            if (instance.itemId != itemId || instance.remainingUses <= 0) continue;
            Log("[Store] Consumable item: " + itemId);
            // Tested again because the connection may have been lost between the inventory request
            // and its answer.
            if (Offline()) continue;
            const std::string instanceId = instance.itemInstanceId;
            auto& client = BackendSession::Current().Client();
            client.ConsumeItem(
                {instanceId, 1},
                [instanceId](const backend::protocol::ConsumeResult&) {
                  Log("[StoreController] Item succesfully consumed: " + instanceId);
                },
                [](const backend::protocol::BackendError& error) {
                  ReportAnalyticsError("[StoreController] Error when consuming item: {0}",
                                       error.message);
                },
                client.NewRequestId());
          }
        },
        [](const backend::protocol::BackendError& error) {
          ReportAnalyticsError("[PlayfabError] Error: {0}", error.message);
        });
  }
  if (PlayFabManager* backend = PlayFabManager::GetInstance()) backend->UpdateCurrencies();
  HideBusy();
  OnSuccessfulVirtualPurchase.Raise(item.itemId, item.itemClass);
}

}  // namespace game
