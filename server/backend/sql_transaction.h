/*
 * Turns the calls of StorageTransaction into runs of the prepared statement texts and turns the
 * rows that come back into records. A call goes through self() to the derived class's Query, which
 * binds and runs the statement; reads then step the returned Rows, while writes drop them unread.
 * The template holds no state of its own: connection, commit and rollback belong to the derived
 * class. Calls that run several statements, such as ChangeBalance and ClaimStoreTransaction, count
 * on all of them being in one transaction. Columns are read by number, so a SELECT list and its
 * reader must change together.
 */
#pragma once
// The storage operations over SQL, shared by the SQL databases: which statement each one runs
// and how rows become records. A database's transaction derives from SqlTransaction<Self> and
// gives
//   Self::kBalanceForChange, Self::kInventory    its own forms of the two statements that differ
//   Rows Query(const sql::Statement<N>&, args...) runs a statement with its parameters bound in
//                                                 order ($1 first)
// where Rows steps through the result: bool Step() (true while a row is there), and the
// current row's std::string Text(int), std::int64_t Int(int) and bool IsNull(int).
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "server/backend/sql_statements.h"
#include "server/backend/storage.h"

namespace backend::server {

// An item's custom data, stored as one JSON object: texts stay texts, anything else is kept
// as its JSON text. Anything but an object reads as no data.
inline std::map<std::string, std::string> ReadCustomData(const std::string& json) {
  std::map<std::string, std::string> data;
  // With exceptions turned off, malformed text gives a discarded value, which is no object and so
  // ends in the empty map below. The parsed value needs a name because items() only refers to it
  // during the loop.
  const auto custom = protocol::Json::parse(json, nullptr, false);
  if (!custom.is_object()) return data;
  for (const auto& [key, value] : custom.items()) {
    // dump() on a string would add quotes, so strings are taken directly: {"a":"x","n":3} reads as
    // a = x and n = 3, both texts.
    data[key] = value.is_string() ? value.get<std::string>() : value.dump();
  }
  return data;
}

template <class Self>
class SqlTransaction : public StorageTransaction {
 public:
  std::optional<PlayerRow> FindPlayerByDevice(const std::string& deviceId) override {
    return ReadPlayer(self().Query(sql::kPlayerByDevice, deviceId));
  }
  std::optional<PlayerRow> GetPlayer(const std::string& playerId) override {
    return ReadPlayer(self().Query(sql::kPlayerById, playerId));
  }
  void CreatePlayer(const PlayerRow& p) override {
    // The result is dropped without a Step(), here and in the other writes, so Query must have run
    // the statement by the time it returns. This is a plain INSERT: a player or device id that is
    // already taken fails instead of replacing the row.
    self().Query(sql::kCreatePlayer, p.playerId, p.deviceId, p.displayName, p.created);
  }
  void SetDisplayName(const std::string& playerId, const std::string& name) override {
    self().Query(sql::kSetDisplayName, playerId, name);
  }
  void PutSession(const std::string& ticketHash, const SessionRow& s) override {
    self().Query(sql::kPutSession, ticketHash, s.playerId, s.expiresUnix);
  }
  std::optional<SessionRow> GetSession(const std::string& ticketHash) override {
    // Expiry is not tested here: a row past its time is still returned until DeleteExpiredSessions
    // removes it, so the caller compares the time.
    auto r = self().Query(sql::kGetSession, ticketHash);
    if (!r.Step()) return std::nullopt;
    return SessionRow{r.Text(0), r.Int(1)};
  }
  void DeleteExpiredSessions(std::int64_t nowUnix) override {
    self().Query(sql::kDeleteExpiredSessions, nowUnix);
  }

  std::map<std::string, int> GetBalances(const std::string& playerId) override {
    auto r = self().Query(sql::kBalances, playerId);
    // Currencies without a row are absent from the map, not 0. The narrowing to int fits because
    // ChangeBalance stores nothing outside 0 to the int maximum.
    std::map<std::string, int> balances;
    while (r.Step()) balances[r.Text(0)] = static_cast<int>(r.Int(1));
    return balances;
  }
  bool ChangeBalance(const std::string& playerId, const std::string& currency, int delta,
                     const std::string& reason, const std::string& requestId,
                     std::int64_t nowUnix) override {
    // A currency the player has no row for counts as 0, so a first credit creates the row and a
    // first debit is refused.
    std::int64_t balance = 0;
    {
      // The inner scope ends the read before the writes start. The new balance is computed here
      // and written as an absolute value, so the row must not change in between; that is why this
      // statement has a form for each database.
      auto r = self().Query(Self::kBalanceForChange, playerId, currency);
      if (r.Step()) balance = r.Int(0);
    }
    // Added in 64 bits so the range test sees the true sum: 2147483647 + 1 gives 2147483648 and is
    // refused, where int would overflow. A refusal comes before any write, leaving balance and
    // ledger as they were.
    const std::int64_t after = balance + delta;
    if (after < 0 || after > std::numeric_limits<int>::max()) return false;
    self().Query(sql::kPutBalance, playerId, currency, after);
    // Must stay paired with the balance write above, as CheckLedger expects each balance to equal
    // the sum of its ledger deltas.
    self().Query(sql::kAddLedgerEntry, playerId, currency, delta, after, reason, requestId,
                 nowUnix);
    return true;
  }
  std::vector<LedgerMismatch> CheckLedger() override {
    // A row comes back only for a disagreement: balance 50 with deltas +100 and -30 is reported as
    // 50 against 70. An empty result means that all balances add up.
    auto r = self().Query(sql::kLedgerMismatches);
    std::vector<LedgerMismatch> mismatches;
    while (r.Step()) mismatches.push_back({r.Text(0), r.Text(1), r.Int(2), r.Int(3)});
    return mismatches;
  }

  std::map<std::string, protocol::UserDataRecord> GetData(
      const std::string& playerId, DataScope scope, const std::vector<std::string>& keys) override {
    std::map<std::string, protocol::UserDataRecord> data;
    const int scopeValue = static_cast<int>(scope);
    // An empty key list asks for everything in the scope, not for nothing.
    if (keys.empty()) {
      auto r = self().Query(sql::kAllData, playerId, scopeValue);
      while (r.Step()) data[r.Text(0)] = {r.Text(1), r.Int(2)};
      return data;
    }
    for (const auto& key : keys) {
      // The rows end with each pass, which frees the statement before it is bound to the next key.
      // Keys without a record are left out, and a repeated key just fills the same entry again.
      auto r = self().Query(sql::kDataByKey, playerId, scopeValue, key);
      if (r.Step()) data[key] = {r.Text(0), r.Int(1)};
    }
    return data;
  }
  void PutData(const std::string& playerId, DataScope scope, const std::string& key,
               const std::string& value, std::int64_t nowUnix) override {
    self().Query(sql::kPutData, playerId, static_cast<int>(scope), key, value, nowUnix);
  }

  std::vector<protocol::ItemInstance> GetInventory(const std::string& playerId) override {
    auto r = self().Query(Self::kInventory, playerId);
    std::vector<protocol::ItemInstance> items;
    while (r.Step()) items.push_back(ReadItem(r));
    return items;
  }
  std::optional<protocol::ItemInstance> GetItem(const std::string& playerId,
                                                const std::string& instanceId) override {
    auto r = self().Query(sql::kItem, playerId, instanceId);
    if (!r.Step()) return std::nullopt;
    return ReadItem(r);
  }
  void AddItem(const std::string& playerId, const protocol::ItemInstance& item) override {
    // The arguments follow the numbering in kAddItem, where the instance id comes before the
    // player id. The price is widened to 64 bits, so the full unsigned range is stored without
    // turning negative.
    self().Query(sql::kAddItem, item.itemInstanceId, playerId, item.itemId, item.itemClass,
                 item.displayName, item.remainingUses, item.purchaseDate, item.unitCurrency,
                 static_cast<std::int64_t>(item.unitPrice), protocol::Json(item.customData).dump());
  }
  void SetItemUses(const std::string& instanceId, int remainingUses) override {
    // The row is chosen by instance id alone; GetItem is the lookup that also matches the player.
    // An unknown id changes nothing.
    self().Query(sql::kSetItemUses, instanceId, remainingUses);
  }
  void RemoveItem(const std::string& instanceId) override {
    self().Query(sql::kRemoveItem, instanceId);
  }

  std::vector<protocol::StatisticValue> GetStatistics(const std::string& playerId) override {
    auto r = self().Query(sql::kStatistics, playerId);
    std::vector<protocol::StatisticValue> stats;
    while (r.Step()) stats.push_back({r.Text(0), static_cast<int>(r.Int(1))});
    return stats;
  }
  void SetStatistic(const std::string& playerId, const std::string& name, int value) override {
    self().Query(sql::kPutStatistic, playerId, name, value);
  }
  std::vector<protocol::LeaderboardEntry> GetLeaderboard(const std::string& name, int startPosition,
                                                         int maxResults) override {
    // LIMIT is $2 and OFFSET is $3, so maxResults goes before startPosition.
    auto r = self().Query(sql::kLeaderboard, name, maxResults, startPosition);
    std::vector<protocol::LeaderboardEntry> entries;
    // Positions count from 0 and continue from the offset: a page starting at 20 numbers its
    // entries 20, 21, 22.
    int position = startPosition;
    while (r.Step()) {
      entries.push_back({r.Text(0), r.Text(1), position++, static_cast<int>(r.Int(2))});
    }
    return entries;
  }
  std::optional<int> GetLeaderboardPosition(const std::string& name,
                                            const std::string& playerId) override {
    std::int64_t value = 0;
    {
      auto r = self().Query(sql::kStatistic, playerId, name);
      if (!r.Step()) return std::nullopt;
      value = r.Int(0);
    }
    // The position is the number of players ahead, with ties going to the smaller id as in
    // kLeaderboard's order. With C at 70 and A and B at 50, B has two ahead and gets 2, the same
    // number GetLeaderboard gives.
    return Count(self().Query(sql::kPlayersAhead, name, value, playerId));
  }
  int CountLeaderboard(const std::string& name) override {
    return Count(self().Query(sql::kLeaderboardSize, name));
  }

  StoreClaim ClaimStoreTransaction(const std::string& transactionId, const std::string& playerId,
                                   const std::string& productId, std::int64_t nowUnix) override {
    // Each call closes its rows on return, so the same statement can run again after the insert.
    // An empty text means that nobody holds the transaction.
    auto owner = [&] {
      auto r = self().Query(sql::kStoreTransactionOwner, transactionId);
      return r.Step() ? r.Text(0) : std::string();
    };
    // Any earlier claim ends here with false, even one by the same player, so a repeated call is
    // never reported as a new claim.
    if (std::string held = owner(); !held.empty()) return {held, false};
    self().Query(sql::kClaimStoreTransaction, transactionId, playerId, productId, nowUnix);
    // Read again after the claim: under PostgreSQL a concurrent claim by another player waits
    // for that one's commit and then leaves its row in place. Writers of one player never run
    // side by side, so a claim that names this player is this call's.
    std::string held = owner();
    return {held, held == playerId};
  }

  std::optional<std::string> GetStoredAnswer(const std::string& playerId,
                                             const std::string& requestId) override {
    auto r = self().Query(sql::kStoredAnswer, playerId, requestId);
    // No value means that the request has no stored answer, which differs from a stored answer
    // that is empty.
    if (!r.Step()) return std::nullopt;
    return r.Text(0);
  }
  void StoreAnswer(const std::string& playerId, const std::string& requestId,
                   const std::string& call, const std::string& answer,
                   std::int64_t nowUnix) override {
    self().Query(sql::kStoreAnswer, playerId, requestId, call, answer, nowUnix);
  }
  void PurgeAnswers(std::int64_t olderThanUnix) override {
    // Strictly older rows go: an answer created exactly at the given time stays.
    self().Query(sql::kPurgeAnswers, olderThanUnix);
  }

 private:
  // Valid only while Self is the class that really derives from this one, as the cast is not
  // checked.
  Self& self() { return static_cast<Self&>(*this); }

  // Takes a forwarding reference so that the temporary returned by Query can be passed straight
  // in.
  template <class Rows>
  static std::optional<PlayerRow> ReadPlayer(Rows&& r) {
    if (!r.Step()) return std::nullopt;
    return PlayerRow{r.Text(0), r.Text(1), r.Text(2), r.Int(3)};
  }
  template <class Rows>
  static int Count(Rows&& r) {
    return r.Step() ? static_cast<int>(r.Int(0)) : 0;
  }
  template <class Rows>
  static protocol::ItemInstance ReadItem(Rows& r) {
    protocol::ItemInstance item;
    item.itemInstanceId = r.Text(0);
    item.itemId = r.Text(1);
    item.itemClass = r.Text(2);
    item.displayName = r.Text(3);
    // AddItem stores negative uses as NULL, and NULL comes back as -1, so an unlimited item stays
    // apart from one with 0 uses left.
    item.remainingUses = r.IsNull(4) ? -1 : static_cast<int>(r.Int(4));
    item.purchaseDate = r.Int(5);
    item.unitCurrency = r.Text(6);
    item.unitPrice = static_cast<unsigned>(r.Int(7));
    item.customData = ReadCustomData(r.Text(8));
    return item;
  }
};

}  // namespace backend::server
