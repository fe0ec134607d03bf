/*
 * Keeps one player's documents in docs_ and statistics in stats_ for the length of a request,
 * while balances and inventory are asked from the transaction at each call. Document access goes
 * through Load(), which parses on first use and remembers whether the caller meant to change the
 * value. Changed documents wait in memory until Save() runs, so a caller that edits and does not
 * save loses the edit; currency, statistic and item changes reach the transaction at once.
 */
#include "server/backend/player_state.h"

#include "platform/crypto/secure_random.h"
#include "server/backend/api_error.h"

namespace backend::server {

using platform::crypto::RandomHex;

PlayerState::PlayerState(StorageTransaction& tx, const SeedData& seed, std::string playerId,
                         std::string requestId, std::int64_t nowUnix)
    : tx_(tx),
      seed_(seed),
      playerId_(std::move(playerId)),
      requestId_(std::move(requestId)),
      now_(nowUnix) {}

// A document that is not stored is cached as JSON null, so callers must test its type. The
// returned reference stays valid while further documents load, because std::map does not move its
// nodes.
nlohmann::json& PlayerState::Load(DataScope scope, const std::string& key, bool dirty) {
  auto id = std::make_pair(static_cast<int>(scope), key);
  auto it = docs_.find(id);
  if (it == docs_.end()) {
    Entry entry;
    auto data = tx_.GetData(playerId_, scope, {key});
    if (auto found = data.find(key); found != data.end()) {
      // With exceptions turned off, broken text parses to a discarded value, reported here before
      // it can enter the cache.
      entry.value = nlohmann::json::parse(found->second.value, nullptr, false);
      if (entry.value.is_discarded()) {
        throw ApiError(protocol::BackendErrorCode::ServerError, 500,
                       "stored player data '" + key + "' is not valid JSON");
      }
    }
    it = docs_.emplace(id, std::move(entry)).first;
  }
  // The mark only accumulates: reading a document through Doc() after Edit() must not cancel the
  // pending write.
  it->second.dirty = it->second.dirty || dirty;
  return it->second.value;
}

const nlohmann::json& PlayerState::Doc(const std::string& key) {
  return Load(DataScope::ReadOnly, key, false);
}

nlohmann::json& PlayerState::Edit(const std::string& key) {
  return Load(DataScope::ReadOnly, key, true);
}

// Marks the document dirty even when the caller only reads it, so the next Save() writes it.
nlohmann::json& PlayerState::Internal() {
  auto& doc = Load(DataScope::Internal, "server", true);
  if (!doc.is_object()) doc = nlohmann::json::object();
  return doc;
}

void PlayerState::Save() {
  for (auto& [id, entry] : docs_) {
    if (!entry.dirty) continue;
    tx_.PutData(playerId_, static_cast<DataScope>(id.first), id.second, entry.value.dump(), now_);
    // After this, a reference kept from an earlier Edit() no longer gets its changes written; call
    // Edit() again to mark the document.
    entry.dirty = false;
  }
}

int PlayerState::Balance(const std::string& currency) {
  auto balances = tx_.GetBalances(playerId_);
  auto it = balances.find(currency);
  return it != balances.end() ? it->second : 0;
}

bool PlayerState::Spend(const std::string& currency, int amount, const std::string& reason) {
  // A negative price would turn into a credit once the sign is flipped below.
  if (amount < 0) throw ScriptFailure("InvalidArguments", "a price cannot be negative");
  if (amount == 0) return true;
  return tx_.ChangeBalance(playerId_, currency, -amount, reason, requestId_, now_);
}

void PlayerState::Grant(const std::string& currency, int amount, const std::string& reason) {
  // Zero and negative amounts are ignored without an error, so a grant cannot take currency away.
  if (amount <= 0) return;
  if (!tx_.ChangeBalance(playerId_, currency, amount, reason, requestId_, now_)) {
    throw ScriptFailure("BalanceLimit", "the " + currency + " balance cannot grow further");
  }
}

int PlayerState::Statistic(const std::string& name) {
  if (!statsLoaded_) {
    for (const auto& stat : tx_.GetStatistics(playerId_)) stats_[stat.statisticName] = stat.value;
    statsLoaded_ = true;
  }
  auto it = stats_.find(name);
  return it != stats_.end() ? it->second : 0;
}

void PlayerState::SetStatistic(const std::string& name, int value) {
  // Called for its loading: stats_ must be filled before the new value goes in, or a later first
  // load would write over it.
  Statistic(name);
  stats_[name] = value;
  tx_.SetStatistic(playerId_, name, value);
}

bool PlayerState::OwnsItem(const std::string& itemId) {
  for (const auto& item : tx_.GetInventory(playerId_)) {
    if (item.itemId == itemId && item.remainingUses != 0) return true;
  }
  return false;
}

// Counts instances rather than uses: one instance with five uses left adds 1.
int PlayerState::CountItems(const std::string& itemClass) {
  int count = 0;
  for (const auto& item : tx_.GetInventory(playerId_)) {
    if (item.itemClass == itemClass && item.remainingUses != 0) ++count;
  }
  return count;
}

// Records the price on the instance but charges nothing; payment is the caller's step.
protocol::ItemInstance PlayerState::GrantItem(const protocol::CatalogItem& item,
                                              const std::string& currency, unsigned price) {
  protocol::ItemInstance instance;
  instance.itemId = item.itemId;
  instance.itemInstanceId = RandomHex(8);
  instance.itemClass = item.itemClass;
  instance.displayName = item.displayName;
  instance.remainingUses = item.consumableUses;
  instance.purchaseDate = now_;
  instance.unitCurrency = currency;
  instance.unitPrice = price;
  tx_.AddItem(playerId_, instance);
  return instance;
}

// The "experience" document holds only progress within the current level. With base 100, mult 50
// and pow 1.5, granting 300 at level 1 from zero pays 100 and 150, stores 50 at level 3 and
// returns 2.
int PlayerState::AddExperience(int amount) {
  if (amount <= 0) return 0;
  auto& experience = Edit("experience");
  long long total = (experience.is_number_integer() ? experience.get<long long>() : 0) + amount;
  // A player without the statistic reads as 0, and the level curve needs at least 1.
  int level = std::max(1, Statistic(kStatLevel));
  int gained = 0;
  // Bounded: a sound level curve grows, and no grant covers more than a few levels.
  for (int guard = 0; guard < 1000; ++guard) {
    const int needed = seed_.tuning().ExpForNextLevel(level);
    if (needed < 1 || total < needed) break;
    total -= needed;
    ++level;
    ++gained;
  }
  experience = total;
  if (gained > 0) SetStatistic(kStatLevel, level);
  return gained;
}

// Goes through Edit(), so a mere lookup also marks the document for saving. The pointer leads into
// the array and goes stale when the array grows.
nlohmann::json* PlayerState::FindMonsterState(const std::string& code) {
  auto& doc = Edit("monsters");
  if (!doc.is_object()) doc = {{"monsters", nlohmann::json::array()}};
  auto& list = doc["monsters"];
  if (!list.is_array()) list = nlohmann::json::array();
  for (auto& entry : list) {
    if (entry.value("code", std::string()) == code) return &entry;
  }
  return nullptr;
}

// The count leaves out the first copy: three grants of one code end with count 2. The inventory
// gets an item only when no usable one is there.
void PlayerState::GrantMonster(const std::string& code) {
  if (auto* state = FindMonsterState(code)) {
    (*state)["count"] = state->value("count", 0) + 1;
  } else {
    Edit("monsters")["monsters"].push_back({{"code", code}, {"count", 0}, {"level", 1}});
  }
  if (!OwnsItem(code)) {
    const auto* item = seed_.FindItem(code);
    if (item == nullptr) throw ScriptFailure("UnknownMonster", "no catalogue monster " + code);
    GrantItem(*item, "", 0);
  }
}

nlohmann::json& PlayerState::Incubator(int id) {
  auto& doc = Edit("incubators");
  // The object test comes first because indexing a JSON string or number by name throws.
  if (doc.is_object() && doc["incubators"].is_array()) {
    for (auto& incubator : doc["incubators"]) {
      if (incubator.value("id", -1) == id) return incubator;
    }
  }
  throw ScriptFailure("UnknownIncubator", "the player has no incubator " + std::to_string(id));
}

}  // namespace backend::server
