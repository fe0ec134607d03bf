// "GrantStorePurchase": only a receipt signed by the platform store under the shared key grants
// crystals, once per store transaction; a forged or altered receipt is refused and changes
// nothing. Also the shared key file itself.
#include <sys/stat.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/store/store_receipt.h"
#include "server/backend/backend_config.h"
#include "tests/server/backend/backend_fixture.h"

namespace backend::server::testing {
namespace {

// Receipts are signed here in the test, so each case can choose its own product, transaction, key
// and player.
class StorePurchaseTest : public BackendFixture {
 protected:
  std::string Receipt(const std::string& product, const std::string& transaction,
                      const std::string& key, const std::string& playerId) {
    // The purchase time is a constant, so two receipts with the same other fields and key describe
    // the same sale.
    return store::MakeReceipt({product, transaction, 1'800'000'000, playerId}, key);
  }
  // Product and transaction are sent beside the receipt as well as inside it, which lets a test
  // make the two disagree.
  CloudAnswer Grant(const Session& s, const std::string& product, const std::string& transaction,
                    const std::string& receipt) {
    return Cloud(s, "GrantStorePurchase",
                 {{"productId", product}, {"transactionId", transaction}, {"receipt", receipt}});
  }
};

TEST_F(StorePurchaseTest, AGenuineReceiptGrantsItsPackOnce) {
  const Session s = Login("device-store");
  // A new player already owns crystals, so the grant is measured against this balance and not
  // against zero.
  const int before = Balances(s).at("EC");
  const std::string receipt = Receipt("crystals_small", "local-1", storeReceiptKey_, s.playerId);
  auto first = Grant(s, "crystals_small", "local-1", receipt);
  ASSERT_TRUE(first.error.empty()) << first.raw.dump();
  EXPECT_EQ(first.result.at("granted"), true);
  // The field crystals holds the new total, not the amount added.
  EXPECT_EQ(first.result.at("crystals"), before + 100);
  // A repeated report is not an error: the call succeeds and says that nothing was granted.
  auto again = Grant(s, "crystals_small", "local-1", receipt);
  ASSERT_TRUE(again.error.empty()) << again.raw.dump();
  EXPECT_EQ(again.result.at("granted"), false) << "the store reported it twice";
  EXPECT_EQ(Balances(s).at("EC"), before + 100);
  ExpectLedgerSound();
}

// One sale, one grant, whoever presents it: a second account gets nothing for it, neither with
// the buyer's receipt nor with one re-signed in its own name for the same transaction.
TEST_F(StorePurchaseTest, ATransactionGrantsOnceAcrossAllPlayers) {
  const Session buyer = Login("device-buyer");
  const Session other = Login("device-other");
  const int otherBefore = Balances(other).at("EC");
  const std::string bought = Receipt("crystals_small", "local-9", storeReceiptKey_, buyer.playerId);
  // The buyer's grant has to succeed first, since it ties the transaction to that player. The
  // assertion stops the test if it did not.
  ASSERT_EQ(Grant(buyer, "crystals_small", "local-9", bought).result.at("granted"), true);
  // The receipt is genuine but names the buyer, so it fails for whoever else presents it.
  auto borrowed = Grant(other, "crystals_small", "local-9", bought);
  EXPECT_EQ(borrowed.error, "InvalidReceipt") << borrowed.raw.dump();
  // Here the signature and the player both match, so what refuses the receipt is the record that
  // this transaction was already granted to someone else. The message check below confirms that
  // reason.
  auto renamed = Grant(other, "crystals_small", "local-9",
                       Receipt("crystals_small", "local-9", storeReceiptKey_, other.playerId));
  EXPECT_EQ(renamed.error, "InvalidReceipt") << renamed.raw.dump();
  EXPECT_NE(renamed.raw.dump().find("another player"), std::string::npos);
  EXPECT_EQ(Balances(other).at("EC"), otherBefore);
  ExpectLedgerSound();
}

TEST_F(StorePurchaseTest, AForgedOrAlteredReceiptIsRefusedAndGrantsNothing) {
  const Session s = Login("device-forger");
  const int before = Balances(s).at("EC");
  const std::string small = Receipt("crystals_small", "local-2", storeReceiptKey_, s.playerId);
  auto altered = nlohmann::json::parse(small);
  // The signature still belongs to the original time, so a change of one second must be enough to
  // invalidate it.
  altered["purchaseTime"] = 1'800'000'001;
  auto unsignedReceipt = nlohmann::json::parse(small);
  unsignedReceipt.erase("signature");
  auto badHex = nlohmann::json::parse(small);
  // Sixty-four zeros are readable as hex, so this case reaches the comparison of signatures
  // instead of failing as unreadable text.
  badHex["signature"] = std::string(64, '0');
  struct Case {
    const char* what;
    std::string product;
    std::string receipt;
  };
  for (const Case& c : {
           // What a client could write itself: the old unsigned form.
           Case{"unsigned", "crystals_small",
                R"({"store":"local","productId":"crystals_small","transactionId":"local-2"})"},
           Case{"no signature", "crystals_small", unsignedReceipt.dump()},
           Case{"zero signature", "crystals_small", badHex.dump()},
           Case{"another key", "crystals_small",
                Receipt("crystals_small", "local-2", "some-other-key-0123456789abcdefghijkl",
                        s.playerId)},
           Case{"another player's", "crystals_small",
                Receipt("crystals_small", "local-2", storeReceiptKey_, "someone-else")},
           Case{"altered time", "crystals_small", altered.dump()},
           // A genuine receipt of the small pack presented for the large one.
           Case{"other product", "crystals_large", small},
           Case{"not json", "crystals_small", "{"},
       }) {
    SCOPED_TRACE(c.what);
    // The cases use the transaction id of the genuine receipt, so a refusal that wrongly marked it
    // as used would show up in the last grant.
    auto answer = Grant(s, c.product, "local-2", c.receipt);
    EXPECT_EQ(answer.error, "InvalidReceipt") << answer.raw.dump();
    EXPECT_NE(answer.raw.dump().find("store receipt refused"), std::string::npos);
  }
  EXPECT_EQ(Balances(s).at("EC"), before);
  // The transaction was not marked: its genuine receipt still grants.
  auto genuine = Grant(s, "crystals_small", "local-2", small);
  ASSERT_TRUE(genuine.error.empty()) << genuine.raw.dump();
  EXPECT_EQ(genuine.result.at("granted"), true);
}

TEST_F(StorePurchaseTest, WithoutAKeyNoReceiptPasses) {
  // The service must be reopened to run without the key. The receipt below is signed with the same
  // empty key, so matching signatures alone must not be enough to pass.
  storeReceiptKey_.clear();
  OpenService();
  const Session s = Login("device-nokey");
  auto answer =
      Grant(s, "crystals_small", "local-3", Receipt("crystals_small", "local-3", "", s.playerId));
  EXPECT_EQ(answer.error, "InvalidReceipt");
}

TEST_F(StorePurchaseTest, TheKeyFileIsMadeOwnerOnlyAndSharedByBothSides) {
  // The test does not create the keys folder itself, so making the file includes making its
  // folder.
  const auto file = dir_ / "keys" / "store_receipt.key";
  const std::string made = store::LoadOrCreateReceiptKey(file);
  EXPECT_GE(made.size(), 32u);
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  // The mask removes the file type bits, leaving the permissions: 0600 lets the owner read and
  // write and gives others nothing.
  EXPECT_EQ(info.st_mode & 0777, 0600);
  EXPECT_EQ(LoadOrCreateKey(file), made) << "the backend reads the key the store made";
  // A second call must return the existing key; a new one would invalidate receipts signed before.
  EXPECT_EQ(store::LoadOrCreateReceiptKey(file), made);
  // Nine characters are below the 32 expected of a key. The file must be reported as an error, not
  // accepted or silently replaced.
  std::ofstream(dir_ / "short.key") << "too short\n";
  EXPECT_THROW(store::LoadOrCreateReceiptKey(dir_ / "short.key"), std::runtime_error);
}

}  // namespace
}  // namespace backend::server::testing
