#pragma once
// The storage's SQL, written once for both databases. Statements are written with
// PostgreSQL's numbered parameters ($1, $2, ...); the SQLite text (?1, ?2, ...) is made from it
// at compile time, so the two can never drift apart. Every value goes in as a bound
// parameter: no statement is ever built from a value.
#include <cstddef>

namespace backend::server::sql {

template <std::size_t N>
struct Statement {
  consteval Statement(const char (&text)[N]) {  // NOLINT: implicit from a literal on purpose
    for (std::size_t i = 0; i < N; ++i) {
      pg[i] = text[i];
      sqlite[i] = text[i] == '$' ? '?' : text[i];
    }
  }
  char pg[N] = {};
  char sqlite[N] = {};
};

// Accounts and sessions.
inline constexpr Statement kPlayerByDevice{
    "SELECT player_id, device_id, display_name, created FROM players WHERE device_id = $1"};
inline constexpr Statement kPlayerById{
    "SELECT player_id, device_id, display_name, created FROM players WHERE player_id = $1"};
inline constexpr Statement kCreatePlayer{
    "INSERT INTO players(player_id, device_id, display_name, created) VALUES($1, $2, $3, $4)"};
inline constexpr Statement kSetDisplayName{
    "UPDATE players SET display_name = $2 WHERE player_id = $1"};
inline constexpr Statement kPutSession{
    "INSERT INTO sessions(ticket_hash, player_id, expires) VALUES($1, $2, $3) "
    "ON CONFLICT(ticket_hash) DO UPDATE SET player_id = excluded.player_id, "
    "expires = excluded.expires"};
inline constexpr Statement kGetSession{
    "SELECT player_id, expires FROM sessions WHERE ticket_hash = $1"};
inline constexpr Statement kDeleteExpiredSessions{"DELETE FROM sessions WHERE expires <= $1"};

// Currencies.
inline constexpr Statement kBalances{"SELECT code, balance FROM currencies WHERE player_id = $1"};
// Read before a change. PostgreSQL locks the row until the end of the transaction; SQLite runs
// one writer at a time already.
inline constexpr Statement kPgBalanceForChange{
    "SELECT balance FROM currencies WHERE player_id = $1 AND code = $2 FOR UPDATE"};
inline constexpr Statement kSqliteBalanceForChange{
    "SELECT balance FROM currencies WHERE player_id = $1 AND code = $2"};
// PostgreSQL's change of an existing balance with its ledger row, in one statement: no row
// comes back when the player has no such balance or the change would leave 0 to 2^31-1.
inline constexpr Statement kPgChangeBalance{
    "WITH changed AS (UPDATE currencies SET balance = balance + $3::bigint "
    "  WHERE player_id = $1 AND code = $2 AND balance + $3::bigint BETWEEN 0 AND 2147483647 "
    "  RETURNING balance) "
    "INSERT INTO ledger(player_id, code, delta, balance_after, reason, request_id, created) "
    "SELECT $1, $2, $3::bigint, balance, $4::text, $5::text, $6::bigint FROM changed "
    "RETURNING balance_after"};
inline constexpr Statement kPutBalance{
    "INSERT INTO currencies(player_id, code, balance) VALUES($1, $2, $3) "
    "ON CONFLICT(player_id, code) DO UPDATE SET balance = excluded.balance"};
inline constexpr Statement kAddLedgerEntry{
    "INSERT INTO ledger(player_id, code, delta, balance_after, reason, request_id, created) "
    "VALUES($1, $2, $3, $4, $5, $6, $7)"};
// Both directions: balances without (enough) ledger, and ledger rows without a balance.
inline constexpr Statement kLedgerMismatches{
    "SELECT player_id, code, balance, total FROM ("
    "  SELECT c.player_id, c.code, c.balance, "
    "    (SELECT COALESCE(SUM(l.delta), 0) FROM ledger l "
    "     WHERE l.player_id = c.player_id AND l.code = c.code) AS total FROM currencies c"
    "  UNION ALL "
    "  SELECT l.player_id, l.code, 0, SUM(l.delta) FROM ledger l "
    "  WHERE NOT EXISTS (SELECT 1 FROM currencies c "
    "                    WHERE c.player_id = l.player_id AND c.code = l.code) "
    "  GROUP BY l.player_id, l.code) AS checks WHERE balance != total"};

// Player data.
inline constexpr Statement kAllData{
    "SELECT key, value, updated FROM player_data WHERE player_id = $1 AND scope = $2"};
inline constexpr Statement kDataByKey{
    "SELECT value, updated FROM player_data WHERE player_id = $1 AND scope = $2 AND key = $3"};
inline constexpr Statement kPutData{
    "INSERT INTO player_data(player_id, scope, key, value, updated) VALUES($1, $2, $3, $4, $5) "
    "ON CONFLICT(player_id, scope, key) DO UPDATE SET value = excluded.value, "
    "updated = excluded.updated"};

// Inventory. The columns of an item row, in the order the row reader expects them; the order
// of a player's items depends on the table's insertion key, which each database names its way.
#define BACKEND_ITEM_COLUMNS                                                        \
  "instance_id, item_id, item_class, display_name, remaining_uses, purchase_date, " \
  "unit_currency, unit_price, custom_data"
inline constexpr Statement kItem{"SELECT " BACKEND_ITEM_COLUMNS
                                 " FROM inventory WHERE player_id = $1 AND instance_id = $2"};
inline constexpr Statement kPgInventory{"SELECT " BACKEND_ITEM_COLUMNS
                                        " FROM inventory WHERE player_id = $1 ORDER BY seq"};
inline constexpr Statement kSqliteInventory{"SELECT " BACKEND_ITEM_COLUMNS
                                            " FROM inventory WHERE player_id = $1 ORDER BY rowid"};
#undef BACKEND_ITEM_COLUMNS
// Negative remaining uses stand for "unlimited", stored as NULL.
inline constexpr Statement kAddItem{
    "INSERT INTO inventory(instance_id, player_id, item_id, item_class, display_name, "
    "remaining_uses, purchase_date, unit_currency, unit_price, custom_data) "
    "VALUES($1, $2, $3, $4, $5, CASE WHEN $6 < 0 THEN NULL ELSE $6 END, $7, $8, $9, $10)"};
inline constexpr Statement kSetItemUses{
    "UPDATE inventory SET remaining_uses = $2 WHERE instance_id = $1"};
inline constexpr Statement kRemoveItem{"DELETE FROM inventory WHERE instance_id = $1"};

// Statistics and leaderboards.
inline constexpr Statement kStatistics{
    "SELECT name, value FROM statistics WHERE player_id = $1 ORDER BY name"};
inline constexpr Statement kPutStatistic{
    "INSERT INTO statistics(player_id, name, value) VALUES($1, $2, $3) "
    "ON CONFLICT(player_id, name) DO UPDATE SET value = excluded.value"};
inline constexpr Statement kLeaderboard{
    "SELECT s.player_id, p.display_name, s.value FROM statistics s "
    "JOIN players p ON p.player_id = s.player_id WHERE s.name = $1 "
    "ORDER BY s.value DESC, s.player_id ASC LIMIT $2 OFFSET $3"};
inline constexpr Statement kStatistic{
    "SELECT value FROM statistics WHERE player_id = $1 AND name = $2"};
inline constexpr Statement kPlayersAhead{
    "SELECT COUNT(*) FROM statistics WHERE name = $1 AND "
    "(value > $2 OR (value = $2 AND player_id < $3))"};
inline constexpr Statement kLeaderboardSize{"SELECT COUNT(*) FROM statistics WHERE name = $1"};

// Stored answers of state-changing requests.
inline constexpr Statement kStoredAnswer{
    "SELECT answer FROM request_answers WHERE player_id = $1 AND request_id = $2"};
inline constexpr Statement kClaimStoreTransaction{
    "INSERT INTO store_transactions(transaction_id, player_id, product_id, created) "
    "VALUES($1, $2, $3, $4) ON CONFLICT(transaction_id) DO NOTHING"};
inline constexpr Statement kStoreTransactionOwner{
    "SELECT player_id FROM store_transactions WHERE transaction_id = $1"};
inline constexpr Statement kStoreAnswer{
    "INSERT INTO request_answers(player_id, request_id, call, answer, created) "
    "VALUES($1, $2, $3, $4, $5) ON CONFLICT(player_id, request_id) DO UPDATE SET "
    "call = excluded.call, answer = excluded.answer, created = excluded.created"};
inline constexpr Statement kPurgeAnswers{"DELETE FROM request_answers WHERE created < $1"};

}  // namespace backend::server::sql
