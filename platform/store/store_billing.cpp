/*
 * Sells products from a configured price list and tracks each sale until the buyer finishes it. A
 * purchase is signed, put on the pending list, saved, logged and then handed to the purchase
 * listener, all inside the call. The pending list in memory is the working copy: it is loaded once
 * at construction and its file is rewritten after a sale or a finish. Re-deliveries go through the
 * same listener, which therefore has to recognise transaction ids it has already granted.
 */
#include "platform/store/store_billing.h"

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/json/json_reader.h"

#include "platform/analytics/record_file.h"
#include "platform/crypto/secure_random.h"
#include "platform/store/store_receipt.h"

namespace store {
namespace {

std::string NewTransactionId() {
  // Random rather than counted, so no counter has to be kept across restarts.
  return "local-" + platform::crypto::RandomHex(16);
}

}  // namespace

StoreDef DefaultStoreDef() {
  StoreDef def;
  // The price text and the number are separate values, neither derived from the other, so a price
  // change must touch both.
  def.products = {{"crystals_small", "$1.99", 1.99f, "USD"},
                  {"crystals_large", "$9.99", 9.99f, "USD"}};
  return def;
}

StoreBilling::StoreBilling(std::filesystem::path folder, StoreDef def)
    : folder_(std::move(folder)),
      file_(folder_ / "purchases.jsonl"),
      pending_file_(folder_ / "pending.json"),
      def_(std::move(def)) {
  // Comes before the settings are read, because a missing or unusable settings file returns early
  // and the unfinished sales must be loaded even then.
  LoadPending();
  std::ifstream in(folder_ / "settings.json", std::ios::binary);
  if (!in) return;
  const auto settings = engine::ReadJson(in).value_or(nlohmann::json());
  if (!settings.is_object()) return;
  try {
    if (auto it = settings.find("products"); it != settings.end() && it->is_array()) {
      // A products array replaces the list given in code instead of adding to it; an empty array
      // leaves nothing to sell.
      def_.products.clear();
      for (const auto& p : *it) {
        def_.products.push_back({p.at("id").get<std::string>(),
                                 p.value("localizedPrice", std::string()), p.value("price", 0.0f),
                                 p.value("currencyCode", std::string())});
      }
    }
    // The current value serves as the default, so a key absent from the file leaves the setting
    // from code in place.
    def_.failProductRequests = settings.value("failProductRequests", def_.failProductRequests);
    def_.cancelPurchases = settings.value("cancelPurchases", def_.cancelPurchases);
    def_.purchaseError = settings.value("purchaseError", def_.purchaseError);
    if (auto it = settings.find("receiptKeyFile"); it != settings.end() && it->is_string())
      def_.receiptKeyFile = it->get<std::string>();
  } catch (const nlohmann::json::exception&) {
    // A broken settings file keeps the settings given in code.
  }
}

void StoreBilling::RequestProducts(const std::vector<std::string>& ids) {
  Record(nlohmann::json{{"type", "products"}, {"ids", ids}});
  std::vector<StoreProduct> found;
  std::string error;
  if (def_.failProductRequests) {
    error = "the store is not available";
  } else {
    // Looping over the ids on the outside gives the answer the order asked. An unknown id is
    // dropped without an error, and an id asked twice is answered twice.
    for (const auto& id : ids)
      for (const auto& product : def_.products)
        if (product.id == id) {
          found.push_back(product);
          break;
        }
  }
  if (products_listener_) products_listener_(found, error);
}

void StoreBilling::Purchase(const std::string& productId, const std::string& playerId) {
  if (def_.cancelPurchases) {
    Record(nlohmann::json{{"type", "cancelled"}, {"productId", productId}});
    // A cancellation is reported as no transaction at all, while a failure is a transaction with
    // its error text set. Listeners tell the two apart this way.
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
    try {
      // The key, the id and the receipt are all made before any member changes, so an exception
      // from one of them leaves the last sale and the pending list as they were.
      const std::string key = LoadOrCreateReceiptKey(receiptKeyFile());
      ReceiptFields fields;
      fields.productId = productId;
      fields.transactionId = NewTransactionId();
      fields.playerId = playerId;
      fields.purchaseTime = std::chrono::duration_cast<std::chrono::seconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count();
      transaction.receipt = MakeReceipt(fields, key);
      transaction.transactionId = fields.transactionId;
      last_ = transaction;
      // Added before the delivery below, since a listener may call FinishTransaction from inside
      // its callback and the entry has to be there to be found.
      pending_.push_back(transaction);
      SavePending();
    } catch (const std::exception& e) {
      transaction.error = std::string("the store cannot sign receipts: ") + e.what();
    }
  }
  // Failed purchases are logged too, with an empty transaction id and the reason in the error
  // field.
  Record(nlohmann::json{{"type", "purchase"},
                        {"productId", productId},
                        {"transactionId", transaction.transactionId},
                        {"error", transaction.error}});
  Deliver(transaction);
}

bool StoreBilling::RedeliverLast() {
  // Finishing a sale does not clear the last one, so a sale that is already finished can be
  // reported again here.
  if (!last_) return false;
  Record(nlohmann::json{{"type", "redelivery"}, {"transactionId", last_->transactionId}});
  Deliver(last_);
  return true;
}

int StoreBilling::RedeliverPending() {
  // A copy: a listener may finish transactions while they are reported.
  const auto pending = pending_;
  for (const auto& transaction : pending) {
    Record(nlohmann::json{{"type", "redelivery"}, {"transactionId", transaction.transactionId}});
    // Moves the last sale along, so that RedeliverLast afterwards repeats the newest of these.
    last_ = transaction;
    Deliver(transaction);
  }
  return static_cast<int>(pending.size());
}

bool StoreBilling::FinishTransaction(const std::string& transactionId) {
  // A copy: the id may be one of the pending entries' own.
  const std::string id = transactionId;
  for (auto it = pending_.begin(); it != pending_.end(); ++it) {
    if (it->transactionId != id) continue;
    // Destroys the entry and invalidates the iterator, so the loop must not go on from here; the
    // copied id is still good for the log line.
    pending_.erase(it);
    Record(nlohmann::json{{"type", "finished"}, {"transactionId", id}});
    SavePending();
    return true;
  }
  return false;
}

std::filesystem::path StoreBilling::receiptKeyFile() const {
  return def_.receiptKeyFile.empty() ? folder_ / "receipt.key" : def_.receiptKeyFile;
}

void StoreBilling::LoadPending() {
  std::ifstream in(pending_file_, std::ios::binary);
  if (!in) return;
  const auto list = engine::ReadJson(in).value_or(nlohmann::json());
  if (!list.is_array()) return;
  for (const auto& entry : list) {
    if (!entry.is_object()) continue;
    StoreTransaction transaction;
    transaction.transactionId = entry.value("transactionId", std::string());
    transaction.productId = entry.value("productId", std::string());
    transaction.receipt = entry.value("receipt", std::string());
    // An entry without an id is skipped, as the id is what a sale is finished by.
    if (!transaction.transactionId.empty()) pending_.push_back(std::move(transaction));
  }
}

bool StoreBilling::SavePending() const {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& t : pending_)
    list.push_back(
        {{"transactionId", t.transactionId}, {"productId", t.productId}, {"receipt", t.receipt}});
  return records::WriteWhole(pending_file_, list.dump(2));
}

void StoreBilling::Deliver(const std::optional<StoreTransaction>& transaction) {
  if (purchase_listener_) purchase_listener_(transaction);
}

void StoreBilling::Record(const nlohmann::json& event) const {
  records::AppendJsonLine(file_, event);
}

}  // namespace store
