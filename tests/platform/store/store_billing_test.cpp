/*
 * Exercises the store through its listeners, from product requests to signed receipts and sales
 * that wait to be finished. Results are checked right after each call, so the listeners must run
 * before the call returns. Tests change the definition through def() between calls, and the next
 * call must follow it.
 */
#include "platform/store/store_billing.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/store/store_receipt.h"

#include "tests/common/test_dir.h"

namespace {

TEST(StoreBilling, ProductsInTheOrderAskedAndUnknownOnesLeftOut) {
  store::StoreBilling billing(testing_support::TestDir());
  std::vector<store::StoreProduct> got;
  // Starts non-empty, so finding it empty later proves that the listener set it.
  std::string error = "unset";
  billing.SetProductsListener([&](const auto& p, const std::string& e) {
    got = p;
    error = e;
  });
  billing.RequestProducts({"crystals_large", "nothing", "crystals_small"});
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].id, "crystals_large");
  EXPECT_EQ(got[1].localizedPrice, "$1.99");
  EXPECT_TRUE(error.empty());
  billing.def().failProductRequests = true;
  billing.RequestProducts({"crystals_small"});
  // The failed request also calls the listener, with no products, which replaces the two from
  // before.
  EXPECT_TRUE(got.empty());
  EXPECT_FALSE(error.empty());
}

TEST(StoreBilling, PurchasesCancellationsErrorsAndRedelivery) {
  store::StoreBilling billing(testing_support::TestDir());
  // Each outcome has its own form: no value for a cancelled purchase, a transaction with an error
  // for a failed one, and one without an error for a sale.
  std::vector<std::optional<store::StoreTransaction>> seen;
  billing.SetPurchaseListener([&](const auto& t) { seen.push_back(t); });
  // Nothing has been sold yet, so there is nothing to deliver again.
  EXPECT_FALSE(billing.RedeliverLast());

  billing.Purchase("crystals_small");
  ASSERT_EQ(seen.size(), 1u);
  ASSERT_TRUE(seen[0]);
  EXPECT_TRUE(seen[0]->error.empty());
  const auto receipt = nlohmann::json::parse(seen[0]->receipt);
  EXPECT_EQ(receipt.at("productId"), "crystals_small");
  EXPECT_EQ(receipt.at("transactionId"), seen[0]->transactionId);

  billing.Purchase("crystals_small");
  EXPECT_NE(seen[1]->transactionId, seen[0]->transactionId) << "every sale has its own id";

  ASSERT_TRUE(billing.RedeliverLast());
  // seen[2] is the redelivery and repeats the id of the latest sale, seen[1], rather than creating
  // a new one.
  EXPECT_EQ(seen[2]->transactionId, seen[1]->transactionId);

  billing.Purchase("no_such_pack");
  EXPECT_FALSE(seen[3]->error.empty());
  EXPECT_TRUE(seen[3]->transactionId.empty());

  billing.def().cancelPurchases = true;
  billing.Purchase("crystals_small");
  EXPECT_FALSE(seen[4].has_value());
}

TEST(StoreBilling, ReceiptsAreSignedWithTheKeyOfTheKeyFile) {
  const auto dir = testing_support::TestDir();
  store::StoreDef def = store::DefaultStoreDef();
  def.receiptKeyFile = dir / "shared" / "store_receipt.key";
  store::StoreBilling billing(dir / "store", def);
  std::optional<store::StoreTransaction> sale;
  billing.SetPurchaseListener([&](const auto& t) { sale = t; });
  billing.Purchase("crystals_small", "player-1");
  ASSERT_TRUE(sale && sale->error.empty());
  struct stat info {};
  // Must come before LoadOrCreateReceiptKey below, which could create the file itself and hide
  // that the sale had not.
  ASSERT_EQ(::stat(def.receiptKeyFile.c_str(), &info), 0) << "made on the first sale";
  EXPECT_EQ(info.st_mode & 0777, 0600);
  const std::string key = store::LoadOrCreateReceiptKey(def.receiptKeyFile);
  const auto check = [&](const char* product, const std::string& transaction, const char* player) {
    // An empty result means the receipt is accepted, any other text is the reason for refusal. The
    // checks below change one argument at a time from the accepted set.
    return store::CheckReceipt(sale->receipt, product, transaction, player, key);
  };
  EXPECT_EQ(check("crystals_small", sale->transactionId, "player-1"), "");
  EXPECT_NE(check("crystals_large", sale->transactionId, "player-1"), "");
  EXPECT_NE(check("crystals_small", "local-other", "player-1"), "");
  EXPECT_EQ(check("crystals_small", sale->transactionId, "player-2"),
            "the receipt names another player");

  // A key file that cannot serve: the sale fails with the reason instead of an unsigned receipt.
  std::ofstream(dir / "short.key") << "short\n";
  // The temporary stream above is closed by now, so the short key is on disk. The sale must read
  // this new path and not go on using the key it loaded before.
  billing.def().receiptKeyFile = dir / "short.key";
  billing.Purchase("crystals_small");
  ASSERT_TRUE(sale);
  EXPECT_NE(sale->error.find("cannot sign receipts"), std::string::npos) << sale->error;
  EXPECT_TRUE(sale->receipt.empty());
}

TEST(StoreBilling, ASaleStaysPendingUntilFinishedAlsoAcrossARestart) {
  const auto dir = testing_support::TestDir();
  std::string first;
  {
    // The inner scope destroys this store, so the next one can learn of the sales only from the
    // folder.
    store::StoreBilling billing(dir);
    billing.Purchase("crystals_small");
    billing.Purchase("crystals_large");
    ASSERT_EQ(billing.Pending().size(), 2u);
    // Taken before the other sale is finished, this is the id of the earlier sale, the one that
    // must survive.
    first = billing.Pending()[0].transactionId;
    EXPECT_TRUE(billing.FinishTransaction(billing.Pending()[1].transactionId));
    EXPECT_FALSE(billing.FinishTransaction("local-unknown"));
  }
  store::StoreBilling again(dir);
  ASSERT_EQ(again.Pending().size(), 1u);
  EXPECT_EQ(again.Pending()[0].transactionId, first);
  std::vector<std::string> reported;
  // The buyer finishes each sale as it is reported.
  again.SetPurchaseListener([&](const auto& t) {
    reported.push_back(t->transactionId);
    // Finishing here changes the pending sales while RedeliverPending is still running, so it must
    // cope with entries vanishing during its own callbacks.
    again.FinishTransaction(t->transactionId);
  });
  EXPECT_EQ(again.RedeliverPending(), 1);
  EXPECT_EQ(reported, std::vector<std::string>{first});
  EXPECT_EQ(again.RedeliverPending(), 0);
  // A third store on the same folder shows that finishing was written to disk, not just noted in
  // memory.
  EXPECT_TRUE(store::StoreBilling(dir).Pending().empty());
}

}  // namespace
