#pragma once
// The service's storage, behind one interface so that the database can be swapped.
//
// All work happens inside a transaction: a request opens one (`Begin`), does its reads and
// writes through it and commits; a transaction dropped without `Commit` is rolled back, so a
// request that fails half-way leaves nothing behind. Write transactions are exclusive from the
// start, which makes "check the balance, then spend" one atomic step.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/protocol/backend_models.h"

namespace backend::server {

struct PlayerRow {
  std::string playerId;
  std::string deviceId;
  std::string displayName;
  std::int64_t created = 0;
};

struct SessionRow {
  std::string playerId;
  std::int64_t expiresUnix = 0;
};

// Where a player's data key lives: user data (the client may read it), read-only data (the
// client may read it, only the server writes it) and internal data (never sent to a client).
enum class DataScope : int { User = 0, ReadOnly = 1, Internal = 2 };

struct LedgerMismatch {
  std::string playerId;
  std::string currency;
  std::int64_t balance = 0;
  std::int64_t ledgerSum = 0;
};

class StorageTransaction {
 public:
  virtual ~StorageTransaction() = default;
  virtual void Commit() = 0;
  // Serialises write transactions that touch the same key (a player id, a device id) until the
  // end of this transaction. Storages whose writers already run one at a time ignore it.
  virtual void LockKey(const std::string& key) { (void)key; }

  // Accounts and sessions.
  virtual std::optional<PlayerRow> FindPlayerByDevice(const std::string& deviceId) = 0;
  virtual std::optional<PlayerRow> GetPlayer(const std::string& playerId) = 0;
  virtual void CreatePlayer(const PlayerRow& player) = 0;
  virtual void SetDisplayName(const std::string& playerId, const std::string& name) = 0;
  virtual void PutSession(const std::string& ticketHash, const SessionRow& session) = 0;
  virtual std::optional<SessionRow> GetSession(const std::string& ticketHash) = 0;
  virtual void DeleteExpiredSessions(std::int64_t nowUnix) = 0;

  // Currencies. `ChangeBalance` writes the balance and its ledger row together and refuses
  // (returns false, nothing written) a change that would make the balance negative.
  virtual std::map<std::string, int> GetBalances(const std::string& playerId) = 0;
  virtual bool ChangeBalance(const std::string& playerId, const std::string& currency, int delta,
                             const std::string& reason, const std::string& requestId,
                             std::int64_t nowUnix) = 0;
  virtual std::vector<LedgerMismatch> CheckLedger() = 0;

  // Key/value player data; each value is a JSON text.
  virtual std::map<std::string, protocol::UserDataRecord> GetData(
      const std::string& playerId, DataScope scope, const std::vector<std::string>& keys) = 0;
  virtual void PutData(const std::string& playerId, DataScope scope, const std::string& key,
                       const std::string& value, std::int64_t nowUnix) = 0;

  // Inventory.
  virtual std::vector<protocol::ItemInstance> GetInventory(const std::string& playerId) = 0;
  virtual std::optional<protocol::ItemInstance> GetItem(const std::string& playerId,
                                                        const std::string& instanceId) = 0;
  virtual void AddItem(const std::string& playerId, const protocol::ItemInstance& item) = 0;
  virtual void SetItemUses(const std::string& instanceId, int remainingUses) = 0;
  virtual void RemoveItem(const std::string& instanceId) = 0;

  // Statistics and leaderboards. Leaderboard order: value descending, then player id
  // ascending, so players with equal values keep a stable order.
  virtual std::vector<protocol::StatisticValue> GetStatistics(const std::string& playerId) = 0;
  virtual void SetStatistic(const std::string& playerId, const std::string& name, int value) = 0;
  virtual std::vector<protocol::LeaderboardEntry> GetLeaderboard(const std::string& name,
                                                                 int startPosition,
                                                                 int maxResults) = 0;
  virtual std::optional<int> GetLeaderboardPosition(const std::string& name,
                                                    const std::string& playerId) = 0;
  virtual int CountLeaderboard(const std::string& name) = 0;

  // Platform store transactions, granted once across all players: claims `transactionId` for
  // the player when nobody holds it. Says who holds it now (the player, or the one who
  // presented it first) and whether this call made the claim.
  struct StoreClaim {
    std::string owner;
    bool claimedNow = false;
  };
  virtual StoreClaim ClaimStoreTransaction(const std::string& transactionId,
                                           const std::string& playerId,
                                           const std::string& productId, std::int64_t nowUnix) = 0;

  // Answers of state-changing requests, by player and request id, for safe retries.
  virtual std::optional<std::string> GetStoredAnswer(const std::string& playerId,
                                                     const std::string& requestId) = 0;
  virtual void StoreAnswer(const std::string& playerId, const std::string& requestId,
                           const std::string& call, const std::string& answer,
                           std::int64_t nowUnix) = 0;
  virtual void PurgeAnswers(std::int64_t olderThanUnix) = 0;
};

class Storage {
 public:
  virtual ~Storage() = default;
  // Read transactions may run side by side; write transactions run one at a time. A read
  // transaction never writes: a database may run its statements without a transaction.
  virtual std::unique_ptr<StorageTransaction> Begin(bool write) = 0;
};

}  // namespace backend::server
