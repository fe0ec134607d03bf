#pragma once
// Local platform store for real-money products. It knows a price list (StoreDef, or
// "settings.json" in its folder), answers product requests with localised prices and sells a
// product as a transaction with a fresh id and a receipt naming product and transaction. The
// answers reach the listeners at once, on the caller's thread. Requests, purchases and
// re-deliveries are appended as JSON lines to "purchases.jsonl" in the folder.
//
// Like a real store it may report one transaction more than once (RedeliverLast): the buyer must
// grant each transaction id once.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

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
  std::string receipt;  // JSON text {"store", "productId", "transactionId"}
  std::string error;    // empty on success
};

struct StoreDef {
  std::vector<StoreProduct> products;
  bool failProductRequests = false;  // product requests answer an error text
  bool cancelPurchases = false;      // the player cancels every purchase
  std::string purchaseError;         // non-empty: purchases fail with this text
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
  void Purchase(const std::string& productId);
  // Reports the last successful transaction again; false when there is none.
  bool RedeliverLast();

  StoreDef& def() { return def_; }
  const std::filesystem::path& purchasesFile() const { return file_; }

 private:
  void Deliver(const std::optional<StoreTransaction>& transaction);
  void Record(const std::string& line) const;

  std::filesystem::path file_;
  StoreDef def_;
  ProductsListener products_listener_;
  PurchaseListener purchase_listener_;
  std::optional<StoreTransaction> last_;
};

}  // namespace store
