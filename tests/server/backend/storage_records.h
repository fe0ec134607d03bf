/*
 * Writes a fixed set of records in one committed transaction, then reads them back in a second,
 * read-only one and compares them. The ids are constants, so the storage passed in must not hold
 * them yet. A failed ASSERT leaves just this function, and the calling test carries on after it.
 */
#pragma once
// What every storage must give back as it was put in, whatever the database: the checks run
// against each back end with its own fresh storage.
#include <gtest/gtest.h>

#include "server/backend/storage.h"

namespace backend::server::testing {

inline void ExpectRecordsRoundTrip(Storage& storage) {
  protocol::ItemInstance unlimited;
  unlimited.itemInstanceId = "i-2";  // listed second although its id sorts first
  unlimited.itemId = "Incubator";
  unlimited.itemClass = "Incubators";
  unlimited.displayName = "Incubator";
  unlimited.remainingUses = -1;
  unlimited.purchaseDate = 1700000000;
  unlimited.unitCurrency = "MR";
  unlimited.unitPrice = 4000000000u;  // past the range of an int
  // The quotes and the semicolon must come back as plain data; a statement built by pasting the
  // value in would break on them.
  unlimited.customData = {{"slot", "2"}, {"note", "it's \"quoted\"; DROP TABLE inventory"}};
  // The copy keeps the price and date and then gets an empty customData, so an empty map is
  // covered as well.
  protocol::ItemInstance counted = unlimited;
  counted.itemInstanceId = "i-10";
  counted.itemId = "Ticket";
  counted.remainingUses = 3;
  counted.customData = {};
  {
    auto tx = storage.Begin(true);
    tx->CreatePlayer({"p1", "device-1", "Ann", 11});
    tx->PutSession("t1", {"p1", 100});
    tx->PutSession("t1", {"p1", 200});  // a session renewed under the same ticket
    tx->AddItem("p1", counted);
    tx->AddItem("p1", unlimited);
    // Setting the uses to zero keeps the item: it is still listed below with 0 uses, and removing
    // it is left to the caller.
    tx->SetItemUses("i-10", 0);
    tx->StoreAnswer("p1", "r1", "Call", "first", 5);
    // The same player and request id again: the later answer replaces the earlier one.
    tx->StoreAnswer("p1", "r1", "Call", "second", 6);
    tx->PutData("p1", DataScope::User, "k", "1", 7);
    tx->PutData("p1", DataScope::User, "k", "2", 8);
    // The same key in another scope is a separate entry and must not overwrite the user's value.
    tx->PutData("p1", DataScope::Internal, "k", "hidden", 9);
    tx->Commit();
  }
  auto tx = storage.Begin(false);
  ASSERT_TRUE(tx->GetSession("t1").has_value());
  EXPECT_EQ(tx->GetSession("t1")->expiresUnix, 200);
  EXPECT_EQ(tx->GetStoredAnswer("p1", "r1"), "second");
  EXPECT_FALSE(tx->GetStoredAnswer("p1", "r2").has_value());

  const auto items = tx->GetInventory("p1");
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].itemInstanceId, "i-10") << "items come back in the order they were added";
  EXPECT_EQ(items[0].remainingUses, 0);
  EXPECT_TRUE(items[0].customData.empty());
  EXPECT_EQ(items[1].remainingUses, -1) << "unlimited uses survive as unlimited";
  EXPECT_EQ(items[1].unitPrice, 4000000000u);
  EXPECT_EQ(items[1].purchaseDate, 1700000000);
  EXPECT_EQ(items[1].customData, unlimited.customData);
  ASSERT_TRUE(tx->GetItem("p1", "i-2").has_value());
  EXPECT_EQ(tx->GetItem("p1", "i-2")->itemClass, "Incubators");
  EXPECT_FALSE(tx->GetItem("p2", "i-2").has_value()) << "another player's item is not found";

  // An empty key list asks for the whole scope. One entry comes back, so the internal value does
  // not show up among the user's data.
  const auto data = tx->GetData("p1", DataScope::User, {});
  ASSERT_EQ(data.size(), 1u);
  EXPECT_EQ(data.at("k").value, "2");
  EXPECT_EQ(data.at("k").lastUpdated, 8);
  // Of the two keys named, the missing one is simply absent from the result.
  EXPECT_EQ(tx->GetData("p1", DataScope::Internal, {"k", "missing"}).size(), 1u);
}

}  // namespace backend::server::testing
