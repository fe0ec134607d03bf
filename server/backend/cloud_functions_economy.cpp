// Cloud functions of the economy: eggs and incubators, monster levels, gold, store eggs and
// titans. "Not enough gold/crystals" is a normal answer (the record's error kind, a false
// success flag or no answer, as each record allows), never a failed call.
#include <cmath>
#include <set>

#include "platform/store/store_receipt.h"
#include "server/backend/api_error.h"
#include "server/backend/cloud_functions.h"

namespace backend::server {
namespace {

using nlohmann::json;

// The number is sent as ErrorType inside a record's ErrorHandler, so these values are part of the
// answer format and must not be renumbered.
enum ErrorKind : int { kClean = 0, kNoGold = 1, kNoCrystals = 2 };

json ErrorHandler(ErrorKind kind) {
  return {{"ErrorType", static_cast<int>(kind)}};
}

// The table is ordered by rank, so its last key is the highest rank an egg can have. It must not
// be empty.
int MaxEggRank(const GameTuning& tuning) {
  return tuning.hatchHours.rbegin()->first;
}

// Checks the two parents and the incubator of a new egg; returns the parents' ranks.
std::pair<int, int> CheckEggRequest(CloudContext& c, const std::vector<std::string>& parents,
                                    int incubatorId) {
  if (parents.size() != 2) {
    throw ScriptFailure("InvalidArguments", "an egg needs exactly two parent monsters");
  }
  if (parents[0] == parents[1]) {
    throw ScriptFailure("InvalidArguments", "the two parents must be different monsters");
  }
  int ranks[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    const auto* monster = c.seed.FindMonster(parents[static_cast<size_t>(i)]);
    if (monster == nullptr) {
      throw ScriptFailure("UnknownMonster",
                          "no catalogue monster " + parents[static_cast<size_t>(i)]);
    }
    // Ownership needs both the inventory item and the monster's state record; either one alone is
    // refused.
    if (!c.player.OwnsItem(monster->code) || c.player.FindMonsterState(monster->code) == nullptr) {
      throw ScriptFailure("NotOwned", "the player does not own monster " + monster->code);
    }
    ranks[i] = monster->rank;
  }
  // Only an empty incubator passes. Callers run this check before they spend or write anything, so
  // a refusal here leaves the player as they were.
  if (c.player.Incubator(incubatorId).value("state", 0) != kIncubatorEmpty) {
    throw ScriptFailure("IncubatorNotEmpty",
                        "incubator " + std::to_string(incubatorId) + " cannot take an egg");
  }
  return {ranks[0], ranks[1]};
}

json EggResult(int rank, double hours, int incubatorId, int crystals, int gold, ErrorKind kind) {
  return {{"Rank", rank},         {"HatchingTime", hours}, {"IncubatorID", incubatorId},
          {"Crystals", crystals}, {"Gold", gold},          {"ErrorHandler", ErrorHandler(kind)}};
}

// Writes the egg without checking anything, so callers must have run CheckEggRequest and settled
// the payment first.
json PlaceEgg(CloudContext& c, int incubatorId, int rank, int crystals, int gold) {
  // A rank without a hatching time throws here, before the incubator is touched.
  const double hours = c.tuning().hatchHours.at(rank);
  auto& incubator = c.player.Incubator(incubatorId);
  incubator["state"] = kIncubatorIncubating;
  // The stored time is the moment of hatching, not a duration. Rounding up keeps a fraction of a
  // second from shortening the wait: 1.5 hours adds 5400 seconds, and 0.0001 hours (0.36 seconds)
  // adds 1.
  incubator["time"] = c.player.now() + static_cast<std::int64_t>(std::ceil(hours * 3600.0));
  incubator["rank"] = rank;
  return EggResult(rank, hours, incubatorId, crystals, gold, kClean);
}

json CreatePaidEgg(CloudContext& c, const std::vector<std::string>& parents, int boost,
                   int incubatorId) {
  const auto& t = c.tuning();
  const auto [rankA, rankB] = CheckEggRequest(c, parents, incubatorId);
  auto boostCost = t.eggBoostCost.find(boost);
  if (boost < 0 || boost > t.maxEggBoost || boostCost == t.eggBoostCost.end()) {
    throw ScriptFailure("InvalidArguments", "boost " + std::to_string(boost) + " is not offered");
  }
  // Each parent adds the gold cost of its own rank, so parents costing 100 and 250 make an egg of
  // 350 gold. The boost is priced apart, in crystals.
  const int gold = t.eggRankCost.at(rankA) + t.eggRankCost.at(rankB);
  const int crystals = boostCost->second;
  // Both balances are compared before either is spent, so a player who has the gold but lacks the
  // crystals gets the kNoCrystals answer with the gold untouched.
  if (c.player.Balance(kGold) < gold) return EggResult(0, 0, incubatorId, 0, 0, kNoGold);
  if (c.player.Balance(kCrystals) < crystals)
    return EggResult(0, 0, incubatorId, 0, 0, kNoCrystals);
  if (!c.player.Spend(kGold, gold, "CreateEgg")) return EggResult(0, 0, incubatorId, 0, 0, kNoGold);
  // The gold is already spent at this point, so this must fail the call: an ordinary kNoCrystals
  // answer would report a refusal after taking the gold.
  if (!c.player.Spend(kCrystals, crystals, "CreateEgg")) {
    throw ScriptFailure("NoCrystals", "crystal balance changed during the request");
  }
  // The better parent sets the base and the boost lifts it, up to the highest rank. Ranks 2 and 3
  // with boost 1 give 4; if the highest rank were 3, the result would stay 3.
  const int rank = std::min(MaxEggRank(t), std::max(rankA, rankB) + boost);
  return PlaceEgg(c, incubatorId, rank, crystals, gold);
}

json CreateEgg(CloudContext& c, const json& args) {
  return CreatePaidEgg(c, ArgTextList(args, "monsters"), ArgInt(args, "boost"),
                       ArgInt(args, "incubatorID"));
}

// The tutorial's egg is free, once per account; asked again it is an ordinary egg.
json CreateFirstEgg(CloudContext& c, const json& args) {
  const auto parents = ArgTextList(args, "monsters");
  const int boost = ArgInt(args, "boost");
  const int incubatorId = ArgInt(args, "incubatorID");
  auto& internal = c.player.Internal();
  if (internal.value("firstEggCreated", false)) {
    c.Log("The first egg was already created; this one is charged");
    return CreatePaidEgg(c, parents, boost, incubatorId);
  }
  // The checks come before the flag is set, so a refused request does not use up the free egg.
  CheckEggRequest(c, parents, incubatorId);
  internal["firstEggCreated"] = true;
  // The boost argument must still be a valid integer, but it has no effect on the free egg, whose
  // rank comes from the tuning alone.
  return PlaceEgg(c, incubatorId, c.tuning().firstEggRank, 0, 0);
}

// Crystal price of opening an egg `remaining` seconds before it hatches.
int OpenPrice(const GameTuning& t, int rank, std::int64_t remaining) {
  // Covers an egg past its time, and also the negative value OpenEgg passes when it subtracts the
  // grace from a short remainder.
  if (remaining <= 0) return 0;
  const double total = t.hatchHours.at(rank) * 3600.0;
  // The cap matters when OpenEgg adds the grace to a freshly placed egg: the sum can exceed the
  // full hatching time, but the price must not exceed the full cost.
  const double share = std::min(1.0, static_cast<double>(remaining) / total);
  // The table that prices creation in gold is read here as a crystal price. For a 2 hour egg
  // costing 50 with 1800 seconds left, the share is 0.25, and 12.5 rounds up to 13. Rounding up
  // keeps an unhatched egg with a positive cost from being free.
  return static_cast<int>(std::ceil(share * t.eggRankCost.at(rank)));
}

json OpenEgg(CloudContext& c, const json& args) {
  const int incubatorId = ArgInt(args, "incubatorID");
  const int offered = ArgInt(args, "crystals");
  const auto& t = c.tuning();
  auto& incubator = c.player.Incubator(incubatorId);
  const int state = incubator.value("state", 0);
  if (state != kIncubatorIncubating && state != kIncubatorReady) {
    throw ScriptFailure("NoEgg", "incubator " + std::to_string(incubatorId) + " holds no egg");
  }
  const int rank = incubator.value("rank", 0);
  // OpenPrice looks the rank up in both tables with at(), so a stored rank missing from either is
  // refused here with a clear error.
  if (!t.hatchHours.contains(rank) || !t.eggRankCost.contains(rank)) {
    throw ScriptFailure("BrokenEgg", "the egg's rank " + std::to_string(rank) + " is unknown");
  }
  // An egg whose time has passed counts as 0 seconds left and opens for 0 crystals, whether or not
  // its state was changed to ready.
  const std::int64_t remaining =
      std::max<std::int64_t>(0, incubator.value("time", 0LL) - c.player.now());
  const int price = OpenPrice(t, rank, remaining);
  // The client priced the egg from its copy of the server clock a moment ago; accept any price
  // the egg had within the grace window around now, and charge the price of now.
  const int grace = t.openEggPriceGraceSeconds;
  // With a 1 hour egg costing 64, 900 seconds left and a grace of 60, the price now is 16. Offers
  // from 15 (840 seconds) to 18 (960 seconds) are accepted, and 16 is charged for any of them.
  const int highest = OpenPrice(t, rank, remaining + grace);
  const int lowest = OpenPrice(t, rank, remaining - grace);
  if (offered < lowest || offered > highest) {
    throw ScriptFailure("PriceMismatch", "the egg costs " + std::to_string(price) +
                                             " crystals now, not " + std::to_string(offered));
  }
  // Payment comes before the draw, so a refused payment leaves the egg in its incubator and uses
  // no random number.
  if (!c.player.Spend(kCrystals, price, "OpenEgg")) {
    return {
        {"monster", ""}, {"exp", 0}, {"crystals", 0}, {"ErrorHandler", ErrorHandler(kNoCrystals)}};
  }
  // Each rank that can hatch needs a drop table with this name in the seed data: rank 3 draws from
  // egg_rank_3. DrawMonster throws when the table is absent.
  const std::string monster = DrawMonster(c, "egg_rank_" + std::to_string(rank));
  c.player.GrantMonster(monster);
  auto experience = t.eggExperience.find(rank);
  // A rank with no experience entry still hatches, for 0 experience.
  const int exp = experience != t.eggExperience.end() ? experience->second : 0;
  c.player.AddExperience(exp);
  // Emptying the slot is what keeps one egg from being opened twice: the state check above then
  // refuses the next call.
  incubator["state"] = kIncubatorEmpty;
  incubator["time"] = 0;
  incubator["rank"] = 0;
  return {{"monster", monster},
          {"exp", exp},
          {"crystals", price},
          {"ErrorHandler", ErrorHandler(kClean)}};
}

json BuyIncubatorSlot(CloudContext& c, const json& args) {
  const int cost = ArgInt(args, "Cost");
  const int id = ArgInt(args, "ID");
  const auto& t = c.tuning();
  auto& incubator = c.player.Incubator(id);
  const int state = incubator.value("state", 0);
  auto level = t.incubatorLevels.find(id);
  // A slot still stored as unavailable can be bought once the player's level meets its
  // requirement, so the sale does not depend on the stored state having been moved to locked
  // first. A slot with no level entry never counts as reached.
  const bool reached =
      level != t.incubatorLevels.end() && c.player.Statistic(kStatLevel) >= level->second;
  if (!(state == kIncubatorLocked || (state == kIncubatorUnavailable && reached))) {
    throw ScriptFailure("NotForSale", "incubator " + std::to_string(id) + " cannot be bought now");
  }
  auto price = t.incubatorCosts.find(id);
  if (price == t.incubatorCosts.end()) {
    throw ScriptFailure("NotForSale", "incubator " + std::to_string(id) + " has no price");
  }
  // This price is fixed, so the client's figure must match exactly, unlike the time-based price in
  // OpenEgg. The table's value is the one charged.
  if (cost != price->second) {
    throw ScriptFailure("PriceMismatch", "incubator " + std::to_string(id) + " costs " +
                                             std::to_string(price->second) + " gold");
  }
  if (!c.player.Spend(kGold, price->second, "BuyIncubatorSlot")) {
    return {{"ErrorHandler", ErrorHandler(kNoGold)}};
  }
  incubator["state"] = kIncubatorEmpty;
  return {{"ErrorHandler", ErrorHandler(kClean)}};
}

json LevelUpMonster(CloudContext& c, const json& args) {
  const std::string code = ArgText(args, "monsterID");
  const auto& t = c.tuning();
  auto* state = c.player.FindMonsterState(code);
  if (state == nullptr || !c.player.OwnsItem(code)) {
    throw ScriptFailure("NotOwned", "the player does not own monster " + code);
  }
  // One record serves the normal refusals below. Each of them returns before the level or the
  // copies change.
  const json refused = {{"success", false}, {"monsterCode", code}, {"experience", 0}};
  // A record without a level counts as level 1, so its first level-up looks up the cost of level
  // 2. The cost table also sets the limit: no entry for the next level means the monster is at its
  // highest.
  const int next = state->value("level", 1) + 1;
  auto cost = t.monsterLevelCost.find(next);
  if (cost == t.monsterLevelCost.end()) {
    c.Log("Monster " + code + " is at its highest level");
    return refused;
  }
  auto copies = t.monsterLevelCopies.find(next);
  // A level without its own entry needs 15 copies. The copies are used up by the level-up: a count
  // of 20 with 15 needed leaves 5.
  const int needed = copies != t.monsterLevelCopies.end() ? copies->second : 15;
  const int count = state->value("count", 0);
  if (count < needed) {
    c.Log("Monster " + code + " needs " + std::to_string(needed) + " copies");
    return refused;
  }
  if (!c.player.Spend(kGold, cost->second, "LevelUpMonster")) {
    c.Log("NO_GOLD");
    return refused;
  }
  (*state)["count"] = count - needed;
  (*state)["level"] = next;
  c.player.AddExperience(t.levelUpExperience);
  return {{"success", true}, {"monsterCode", code}, {"experience", t.levelUpExperience}};
}

json BuyGoldWithGems(CloudContext& c, const json& args) {
  const int gold = ArgInt(args, "gold");
  const auto& t = c.tuning();
  if (gold < 1 || gold > t.maxGoldPerPurchase) {
    throw ScriptFailure("InvalidArguments",
                        "gold must be 1 to " + std::to_string(t.maxGoldPerPurchase));
  }
  // Priced as the buy-gold window shows it: amount x rate, nearest integer, halves to even.
  const float product = static_cast<float>(gold) * static_cast<float>(t.goldToGemsRate);
  // At a rate of 0.5, 5 gold gives 2.5 and costs 2 crystals, while 7 gold gives 3.5 and costs 4.
  // Both the float arithmetic and the rounding affect the result, so changing either can make the
  // charge differ from the price shown.
  const int crystals = static_cast<int>(std::nearbyint(product));
  // At the same rate, 1 gold gives 0.5, which rounds to 0; without this check it would be handed
  // out for nothing.
  if (crystals < 1) {
    throw ScriptFailure("InvalidArguments", "that amount of gold is too small to buy");
  }
  if (!c.player.Spend(kCrystals, crystals, "BuyGoldWithGems")) return {{"isSuccessful", false}};
  c.player.Grant(kGold, gold, "BuyGoldWithGems");
  return {{"isSuccessful", true}};
}

// A store egg was paid for by buying its egg container (PurchaseItem records a credit for the
// container's drop table); this draws its monster.
json BuyEggFromStore(CloudContext& c, const json& args) {
  const std::string table = ArgText(args, "dropTableID");
  if (ArgInt(args, "crystals") != 0) {
    throw ScriptFailure("PriceMismatch",
                        "store eggs are paid by their purchase; crystals must be 0");
  }
  auto& credits = c.player.Internal()["eggCredits"];
  // A player with no credits yet has null here, and value() throws on anything but an object, so
  // it is made an empty one first.
  if (!credits.is_object()) credits = json::object();
  const int available = credits.value(table, 0);
  if (available < 1) {
    throw ScriptFailure("NoEggPurchased", "no purchased egg opens drop table " + table);
  }
  // Credits are counted per drop table, and each call uses one, so a credit for one table cannot
  // open an egg from another.
  credits[table] = available - 1;
  const std::string monster = DrawMonster(c, table);
  c.player.GrantMonster(monster);
  c.player.AddExperience(c.tuning().storeEggExperience);
  return {{"monster", monster}, {"experience", c.tuning().storeEggExperience}};
}

json UnlockTitan(CloudContext& c, const json& args) {
  const std::string titanId = ArgText(args, "titanId");
  const int offered = ArgInt(args, "crystals");
  const auto* item = c.seed.FindItem(titanId);
  if (item == nullptr || item->itemClass != "Titan") {
    throw ScriptFailure("UnknownTitan", "no catalogue titan " + titanId);
  }
  if (c.player.OwnsItem(titanId))
    throw ScriptFailure("AlreadyOwned", titanId + " is unlocked already");
  const auto& costs = c.tuning().titanCosts;
  // The price depends on how many titans the player already owns, not on which one is chosen: with
  // two owned, the entry for 2 applies. Having no entry for that count ends the sale. The count
  // must be read before the grant below, which would raise it.
  auto price = costs.find(c.player.CountItems("Titan"));
  if (price == costs.end()) throw ScriptFailure("NotForSale", "no further titan is for sale");
  if (offered != price->second) {
    throw ScriptFailure("PriceMismatch", "the next titan costs " + std::to_string(price->second) +
                                             " crystals, not " + std::to_string(offered));
  }
  if (!c.player.Spend(kCrystals, price->second, "UnlockTitan")) {
    // The record has no error kind: answering nothing makes the game report a failed unlock.
    c.Log("NO_CRYSTALS");
    return nullptr;
  }
  c.player.GrantItem(*item, kCrystals, static_cast<unsigned>(price->second));
  // The titan manager looks the titan up by its code and sets the balance from "crystals".
  return {{"titan", titanId.substr(6)}, {"crystals", c.player.Balance(kCrystals)}};
}

json SelectTitan(CloudContext& c, const json& args) {
  const std::string titanId = ArgText(args, "titanId");
  const auto* item = c.seed.FindItem(titanId);
  // An unknown code, an item of another class and a titan not owned all get the same NotOwned
  // error.
  if (item == nullptr || item->itemClass != "Titan" || !c.player.OwnsItem(titanId)) {
    throw ScriptFailure("NotOwned", "the player has no titan " + titanId);
  }
  auto& selection = c.player.Edit("selection");
  if (!selection.is_object()) selection = json::object();
  // Only the titan key is replaced, so other keys stored in the selection stay as they are.
  selection["titan"] = titanId;
  return {{"titan", titanId}};
}

// A real-money crystal pack sold by the platform store. The receipt must be signed by the store
// (under the key the two share) for the same product and transaction, bought by this player: a
// receipt a client wrote itself, or another player's, grants nothing. Each transaction id grants
// once across all players, so a purchase the store reports again is answered as already granted.
json GrantStorePurchase(CloudContext& c, const json& args) {
  const std::string productId = ArgText(args, "productId");
  const std::string transactionId = ArgText(args, "transactionId");
  const std::string receiptText = ArgText(args, "receipt");
  const auto* item = c.seed.FindItem(productId);
  if (item == nullptr || item->itemClass != "EnergyBundle") {
    throw ScriptFailure("UnknownProduct", "no real-money pack " + productId);
  }
  // The id is the key of both the claim and the player's own record, so an empty one could not
  // tell purchases apart.
  if (transactionId.empty()) throw ScriptFailure("InvalidReceipt", "no transaction id");
  const std::string& playerId = c.player.playerId();
  // CheckReceipt answers the reason for a refusal, or an empty text when it accepts. It runs
  // before the claim, so a refused receipt does not take the transaction id.
  if (const std::string refused =
          store::CheckReceipt(receiptText, productId, transactionId, playerId, c.storeReceiptKey);
      !refused.empty()) {
    throw ScriptFailure("InvalidReceipt", "store receipt refused: " + refused);
  }
  // Grants made before transactions were kept across players are still found in the player's
  // own record.
  auto& granted = c.player.Internal()["storeTransactions"];
  if (!granted.is_object()) granted = json::object();
  const auto claim =
      c.player.tx().ClaimStoreTransaction(transactionId, playerId, productId, c.player.now());
  // The claim names the player who holds the transaction, which may be someone who claimed it
  // earlier. Their id differing from this player's ends the call before anything is granted.
  if (claim.owner != playerId) {
    throw ScriptFailure("InvalidReceipt", "the store transaction was granted to another player");
  }
  // A fresh claim alone does not prove a new purchase, because an older grant may be found only in
  // the player's record. Both must be clear before crystals are given; a repeat gets the current
  // balance and no error.
  if (!claim.claimedNow || granted.contains(transactionId)) {
    c.Log("Store transaction granted already");
    return {{"granted", false}, {"crystals", c.player.Balance(kCrystals)}};
  }
  int crystals = 0;
  // A pack that lists no crystals adds none, but it is still recorded and answered as granted.
  if (auto it = item->bundledVirtualCurrencies.find(kCrystals);
      it != item->bundledVirtualCurrencies.end())
    crystals = static_cast<int>(it->second);
  if (crystals > 0) c.player.Grant(kCrystals, crystals, "StorePurchase");
  granted[transactionId] = productId;
  return {{"granted", true}, {"crystals", c.player.Balance(kCrystals)}};
}

}  // namespace

// FindCloudFunction matches the client's name against this list, so a handler must be entered here
// to be found. The list is built once, on the first call, and stays unchanged for the life of the
// program, which keeps the pointers handed out into it valid.
const std::vector<CloudFunction>& EconomyCloudFunctions() {
  static const std::vector<CloudFunction> functions = {
      {"CreateEgg", true, CreateEgg},
      {"CreateFirstEgg", true, CreateFirstEgg},
      {"OpenEgg", true, OpenEgg},
      {"BuyIncubatorSlot", true, BuyIncubatorSlot},
      {"LevelUpMonster", true, LevelUpMonster},
      {"BuyGoldWithGems", true, BuyGoldWithGems},
      {"BuyEggFromStore", true, BuyEggFromStore},
      {"UnlockTitan", true, UnlockTitan},
      {"SelectTitan", true, SelectTitan},
      {"GrantStorePurchase", true, GrantStorePurchase},
  };
  return functions;
}

}  // namespace backend::server
