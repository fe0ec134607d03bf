#include "platform/store/store_billing.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/common/test_dir.h"

namespace {

TEST(StoreBilling, ProductsInTheOrderAskedAndUnknownOnesLeftOut) {
  store::StoreBilling billing(testing_support::TestDir());
  std::vector<store::StoreProduct> got;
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
  EXPECT_TRUE(got.empty());
  EXPECT_FALSE(error.empty());
}

TEST(StoreBilling, PurchasesCancellationsErrorsAndRedelivery) {
  store::StoreBilling billing(testing_support::TestDir());
  std::vector<std::optional<store::StoreTransaction>> seen;
  billing.SetPurchaseListener([&](const auto& t) { seen.push_back(t); });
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
  EXPECT_EQ(seen[2]->transactionId, seen[1]->transactionId);

  billing.Purchase("no_such_pack");
  EXPECT_FALSE(seen[3]->error.empty());
  EXPECT_TRUE(seen[3]->transactionId.empty());

  billing.def().cancelPurchases = true;
  billing.Purchase("crystals_small");
  EXPECT_FALSE(seen[4].has_value());
}

}  // namespace
