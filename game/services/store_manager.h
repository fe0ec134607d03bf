#pragma once
// The shop's data and its three kinds of purchase: catalogue items bought with crystals on the
// backend (then consumed), store eggs ("BuyEggFromStore" after the egg container's purchase) and
// real-money crystal packs sold by the platform store and granted by the backend
// ("GrantStorePurchase", once per store transaction).
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "game/services/cloud_script.h"
#include "game/services/game_data_manager.h"
#include "platform/store/store_billing.h"

namespace game {

class MonsterData;

struct StoreIteminfo {
  backend::protocol::CatalogItem catalogItem;
  int itemPriceValue = 0;
  std::string itemPriceComplete;
  std::string itemCurrencyCode;
  bool isConsumable = true;
};

struct GrantStorePurchaseResult : CloudScriptResult {
  bool Granted = false;  // "granted": false when the transaction was granted before
  int Crystals = 0;      // "crystals": the balance after the grant
  void ReadJson(const Json& j) override {
    ReadKey(j, "granted", Granted);
    ReadKey(j, "crystals", Crystals);
  }
};

struct GrantStorePurchaseQuery : CloudScriptQuery<GrantStorePurchaseResult> {
  std::string productId;
  std::string transactionId;
  std::string receipt;
  std::string FunctionName() const override { return "GrantStorePurchase"; }

 protected:
  void WriteFields(Json& a) const override {
    a["productId"] = productId;
    a["transactionId"] = transactionId;
    a["receipt"] = receipt;
  }
};

class StoreManager : public GameDataManager<StoreManager> {
 public:
  static constexpr const char* CRYSTAL_CODE = "EC";
  static constexpr const char* GOLD_CODE = "MR";
  static constexpr const char* ENERGY_CLASS = "EnergyBundle";
  static constexpr const char* GOLD_CLASS = "GoldBundle";
  static constexpr const char* EGG_CLASS = "EggContainer";
  static constexpr const char* PACK_CLASS = "Pack";

  // The platform store's product ids (the catalogue ids of the real-money packs): a setting.
  std::vector<std::string> billingProducts = {"crystals_small", "crystals_large"};

  std::vector<backend::protocol::CatalogItem> catalogItems;
  std::vector<StoreIteminfo> energyItems;
  std::vector<backend::protocol::CatalogItem> goldItems;
  std::vector<backend::protocol::CatalogItem> eggItems;
  std::vector<backend::protocol::CatalogItem> packItems;

  engine::Event<> OnCatalogConstructed;
  engine::Event<> OnCatalogConstructionFailed;
  engine::Event<const std::string&, const std::string&> OnSuccessfulVirtualPurchase;
  engine::Event<> OnFailedVirtualPurchase;
  engine::Event<MonsterData*> OnSuccessfulEggPurchase;

  void StartVirtualPurchase(const backend::protocol::CatalogItem& item);
  void StartEggPurchase(const std::string& dropTableID);
  void StartRealPurchase(const StoreIteminfo& row);

  void CatalogDataLoaded(const CatalogItems& items) override;

 private:
  void OnProductsReceived(const std::vector<store::StoreProduct>& products,
                          const std::string& error);
  void OnPurchaseFinished(const std::optional<store::StoreTransaction>& transaction);
  void ConsumeItem(const std::string& instanceId, const std::string& itemId,
                   const std::string& itemClass);
  void CompletePurchase(const StoreIteminfo& row);
  const backend::protocol::CatalogItem* FindCatalogItem(const std::string& itemId) const;
};

}  // namespace game
