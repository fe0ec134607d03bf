#include "platform/store/store_billing.h"

#include <fstream>
#include <random>
#include <system_error>

#include <nlohmann/json.hpp>

namespace store {
namespace {

std::string NewTransactionId() {
  std::random_device device;
  std::uniform_int_distribution<unsigned> digit(0, 15);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id = "local-";
  for (int i = 0; i < 32; ++i) id += kHex[digit(device)];
  return id;
}

}  // namespace

StoreDef DefaultStoreDef() {
  StoreDef def;
  def.products = {{"crystals_small", "$1.99", 1.99f, "USD"},
                  {"crystals_large", "$9.99", 9.99f, "USD"}};
  return def;
}

StoreBilling::StoreBilling(std::filesystem::path folder, StoreDef def)
    : file_(folder / "purchases.jsonl"), def_(std::move(def)) {
  std::ifstream in(folder / "settings.json", std::ios::binary);
  if (!in) return;
  const auto settings = nlohmann::json::parse(in, nullptr, false);
  if (!settings.is_object()) return;
  try {
    if (auto it = settings.find("products"); it != settings.end() && it->is_array()) {
      def_.products.clear();
      for (const auto& p : *it) {
        def_.products.push_back({p.at("id").get<std::string>(),
                                 p.value("localizedPrice", std::string()), p.value("price", 0.0f),
                                 p.value("currencyCode", std::string())});
      }
    }
    def_.failProductRequests = settings.value("failProductRequests", def_.failProductRequests);
    def_.cancelPurchases = settings.value("cancelPurchases", def_.cancelPurchases);
    def_.purchaseError = settings.value("purchaseError", def_.purchaseError);
  } catch (const nlohmann::json::exception&) {
    // A broken settings file keeps the settings given in code.
  }
}

void StoreBilling::RequestProducts(const std::vector<std::string>& ids) {
  Record(nlohmann::json{{"type", "products"}, {"ids", ids}}.dump());
  std::vector<StoreProduct> found;
  std::string error;
  if (def_.failProductRequests) {
    error = "the store is not available";
  } else {
    for (const auto& id : ids)
      for (const auto& product : def_.products)
        if (product.id == id) {
          found.push_back(product);
          break;
        }
  }
  if (products_listener_) products_listener_(found, error);
}

void StoreBilling::Purchase(const std::string& productId) {
  if (def_.cancelPurchases) {
    Record(nlohmann::json{{"type", "cancelled"}, {"productId", productId}}.dump());
    Deliver(std::nullopt);
    return;
  }
  StoreTransaction transaction;
  transaction.productId = productId;
  bool known = false;
  for (const auto& product : def_.products) known = known || product.id == productId;
  if (!known) {
    transaction.error = "unknown product " + productId;
  } else if (!def_.purchaseError.empty()) {
    transaction.error = def_.purchaseError;
  } else {
    transaction.transactionId = NewTransactionId();
    transaction.receipt = nlohmann::json{{"store", "local"},
                                         {"productId", productId},
                                         {"transactionId", transaction.transactionId}}
                              .dump();
    last_ = transaction;
  }
  Record(nlohmann::json{{"type", "purchase"},
                        {"productId", productId},
                        {"transactionId", transaction.transactionId},
                        {"error", transaction.error}}
             .dump());
  Deliver(transaction);
}

bool StoreBilling::RedeliverLast() {
  if (!last_) return false;
  Record(nlohmann::json{{"type", "redelivery"}, {"transactionId", last_->transactionId}}.dump());
  Deliver(last_);
  return true;
}

void StoreBilling::Deliver(const std::optional<StoreTransaction>& transaction) {
  if (purchase_listener_) purchase_listener_(transaction);
}

void StoreBilling::Record(const std::string& line) const {
  std::error_code ec;
  std::filesystem::create_directories(file_.parent_path(), ec);
  std::ofstream out(file_, std::ios::app | std::ios::binary);
  if (out) out << line << '\n';
}

}  // namespace store
