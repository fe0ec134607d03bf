#pragma once
// Local platform store for real-money products. It knows a price list (StoreDef, or
// "settings.json" in its folder), answers product requests with localised prices and sells a
// product as a transaction with a fresh id and a signed receipt (store_receipt.h) under the key
// of its key file. The answers reach the listeners at once, on the caller's thread. Requests,
// purchases and re-deliveries are appended as JSON lines to "purchases.jsonl" in the folder.
//
// Like a real store, a sale stays pending until the buyer finishes it (FinishTransaction, once
// the purchase has been granted); pending sales are kept in "pending.json" in the folder, so
// they survive a restart and are reported again by RedeliverPending. The store may also report
// one transaction more than once (RedeliverLast): the buyer must grant each transaction id once.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace store {

struct StoreProduct {
  std::string id;
  std::string localizedPrice;  // "$1.99"
  float price = 0.0f;          // 1.99
  std::string currencyCode;    // "USD"
};

struct StoreTransaction {
  std::string transactionId;
  std::string productId;
  std::string receipt;  // signed JSON text, see MakeReceipt
  std::string error;    // empty on success
};

struct StoreDef {
  std::vector<StoreProduct> products;
  bool failProductRequests = false;  // product requests answer an error text
  bool cancelPurchases = false;      // the player cancels every purchase
  std::string purchaseError;         // non-empty: purchases fail with this text
  // The receipt signing key's file, shared with the backend that grants the sales; empty:
  // "receipt.key" in the store's folder. Made (owner-only) on the first sale when missing.
  // "settings.json" may name it too ("receiptKeyFile"), e.g. a remote backend's key file.
  std::filesystem::path receiptKeyFile;
};

// The crystal packs of the seed catalogue in US dollars.
StoreDef DefaultStoreDef();

class StoreBilling {
 public:
  using ProductsListener =
      std::function<void(const std::vector<StoreProduct>& products, const std::string& error)>;
  using PurchaseListener = std::function<void(const std::optional<StoreTransaction>&)>;

  explicit StoreBilling(std::filesystem::path folder, StoreDef def = DefaultStoreDef());

  void SetProductsListener(ProductsListener listener) { products_listener_ = std::move(listener); }
  void SetPurchaseListener(PurchaseListener listener) { purchase_listener_ = std::move(listener); }

  // Answers with the known products among `ids`, in the order asked.
  void RequestProducts(const std::vector<std::string>& ids);
  // Sells `productId` to the backend account `playerId`, whom the receipt names.
  void Purchase(const std::string& productId, const std::string& playerId = {});
  // Reports the last successful transaction sold or re-delivered again; false when there is
  // none.
  bool RedeliverLast();
  // Reports every pending (unfinished) sale again, oldest first; the number reported.
  int RedeliverPending();
  // The buyer has granted the sale: it is no longer pending. False for an unknown id.
  bool FinishTransaction(const std::string& transactionId);
  const std::vector<StoreTransaction>& Pending() const { return pending_; }

  StoreDef& def() { return def_; }
  const std::filesystem::path& purchasesFile() const { return file_; }
  const std::filesystem::path& pendingFile() const { return pending_file_; }
  std::filesystem::path receiptKeyFile() const;

 private:
  void Deliver(const std::optional<StoreTransaction>& transaction);
  void Record(const nlohmann::json& event) const;
  void LoadPending();
  bool SavePending() const;

  std::filesystem::path folder_;
  std::filesystem::path file_;
  std::filesystem::path pending_file_;
  StoreDef def_;
  ProductsListener products_listener_;
  PurchaseListener purchase_listener_;
  std::optional<StoreTransaction> last_;
  std::vector<StoreTransaction> pending_;
};

}  // namespace store
