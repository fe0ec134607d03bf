/*
 * Reads the seed folder's JSON files into one SeedData and stops with a SeedError at the first
 * problem, so a caller gets complete content or none. The order inside Load() matters: title data
 * fills the tuning maps, the catalogue checks monster ranks against them, drop tables and the
 * start state look up catalogue entries, and the rules check the first egg rank against the
 * hatching times. Reader does the type and range checks and puts file and field into the message.
 * The Find methods afterwards return pointers into the loaded containers, or null for an unknown
 * id.
 */
#include "server/backend/seed_data.h"

#include <limits>
#include <utility>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

namespace backend::server {
namespace {

using OrderedJson = nlohmann::ordered_json;

// Checked access to one file's JSON. The methods are templates because title data is read as
// ordered_json and the other files as plain json.
class Reader {
 public:
  explicit Reader(std::string file) : file_(std::move(file)) {}

  // Being noreturn, it lets callers go straight on after a failed check without a return value of
  // their own.
  [[noreturn]] void Fail(const std::string& field, const std::string& problem) const {
    throw SeedError(file_ + ": " + field + ": " + problem);
  }

  // Top-level callers pass an empty field, so the message names just the key; nested ones give a
  // path such as "levelExp.base". The result refers into the given object, which must outlive it.
  template <class J>
  const J& Member(const J& object, const std::string& key, const std::string& field) const {
    if (!object.is_object()) Fail(field, "is not an object");
    auto it = object.find(key);
    if (it == object.end()) Fail(field.empty() ? key : field + "." + key, "is missing");
    return *it;
  }

  template <class J>
  int Int(const J& value, const std::string& field) const {
    if (!value.is_number_integer()) Fail(field, "is not an integer");
    // The library keeps non-negative parsed integers as unsigned and negative ones as signed, so
    // each kind is compared in its own type. Without this, 3000000000 would be narrowed to a wrong
    // int instead of being refused.
    const bool fits = value.is_number_unsigned()
                          ? value.template get<std::uint64_t>() <=
                                static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                          : std::in_range<int>(value.template get<std::int64_t>());
    if (!fits) Fail(field, "is out of range");
    return value.template get<int>();
  }
  // Whole numbers are accepted too, so 3 reads as 3.0.
  template <class J>
  double Number(const J& value, const std::string& field) const {
    if (!value.is_number()) Fail(field, "is not a number");
    return value.template get<double>();
  }
  template <class J>
  std::string Text(const J& value, const std::string& field) const {
    if (!value.is_string()) Fail(field, "is not a text");
    return value.template get<std::string>();
  }

  // An object with decimal integer member names, read into a map.
  template <class J, class V, class F>
  std::map<int, V> IntMap(const J& value, const std::string& field, F read) const {
    if (!value.is_object()) Fail(field, "is not an object");
    std::map<int, V> map;
    for (const auto& [key, entry] : value.items()) {
      // stoi stops at the first character it cannot use, so the consumed length is compared with
      // the name: "12a" gives 12 with 2 of 3 characters used and is refused. For "abc" it throws,
      // and used stays 0 against a length of 3.
      std::size_t used = 0;
      int number = 0;
      try {
        number = std::stoi(key, &used);
      } catch (const std::exception&) {
        used = 0;
      }
      if (used != key.size()) Fail(field + "." + key, "member name is not an integer");
      // Names that differ as text but not as numbers, such as "1" and "01", share one slot, and
      // the one read later stays.
      map[number] = read(entry, field + "." + key);
    }
    return map;
  }

 private:
  std::string file_;
};

// The caller's choice of J decides the member order: ordered_json keeps that of the document,
// plain json sorts by name. An empty file fails as invalid JSON.
template <class J>
J ReadJsonFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SeedError(path.string() + ": cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  try {
    return J::parse(text.str());
  } catch (const nlohmann::json::parse_error& error) {
    throw SeedError(path.string() + ": not valid JSON: " + error.what());
  }
}

MatchReward ReadReward(const Reader& r, const nlohmann::json& value, const std::string& field) {
  MatchReward reward;
  reward.gold = r.Int(r.Member(value, "gold", field), field + ".gold");
  reward.crystals = r.Int(r.Member(value, "crystals", field), field + ".crystals");
  reward.leaguePoints = r.Int(r.Member(value, "leaguePoints", field), field + ".leaguePoints");
  reward.experience = r.Int(r.Member(value, "experience", field), field + ".experience");
  // League points are left out of this test, so a reward may take them away.
  if (reward.gold < 0 || reward.crystals < 0 || reward.experience < 0) {
    r.Fail(field, "gold, crystals and experience must not be negative");
  }
  return reward;
}

}  // namespace

// Gives base + (level - 1)^pow * mult, cut down to a whole number. With 100, 50 and 1.5, levels 1,
// 2 and 3 need 100, 150 and 241 (from 241.4). The level must be at least 1, since a negative base
// with a fractional power gives NaN, which has no valid int conversion. The constants pass through
// float before the double arithmetic; dropping that step can shift a threshold by one.
int GameTuning::ExpForNextLevel(int level) const {
  const float base = static_cast<float>(levelBase);
  const float mult = static_cast<float>(levelMult);
  const float pow = static_cast<float>(levelPow);
  return static_cast<int>(static_cast<double>(base) +
                          std::pow(static_cast<double>(level - 1), static_cast<double>(pow)) *
                              static_cast<double>(mult));
}

SeedData SeedData::Load(const std::filesystem::path& folder) {
  SeedData seed;
  GameTuning& t = seed.tuning_;

  // Title data: every key the game reads must be there with a sound value.
  {
    const auto path = folder / "title_data.json";
    const Reader r(path.string());
    // Read in document order because the arena list below keeps the order of its names.
    const auto title = ReadJsonFile<OrderedJson>(path);
    if (!title.is_object()) r.Fail("(document)", "is not an object");
    // Members that are not checked below are served as well. A string value keeps its JSON quotes
    // in the dumped text.
    for (const auto& [key, value] : title.items()) seed.titleDataTexts_[key] = value.dump();
    // Has to run before the lookups below: title is const, and indexing a const JSON object with
    // an absent key is undefined behaviour.
    for (const char* key :
         {"arenaParams", "availableIncubators", "battleParams", "cameraParams", "contents",
          "eggCosts", "eggHatchingTime", "levelExp", "maxEggBoost", "monsterLevel",
          "monsterLevelCosts", "timeCrystalCost", "titanCosts", "incubatorCosts",
          "cloudScriptRevision", "lastVersion", "goldToGemsRate"}) {
      r.Member(title, key, "");
    }
    auto intValue = [&](const OrderedJson& v, const std::string& f) { return r.Int(v, f); };
    // Despite the name, zero passes; only values below zero are refused.
    auto positive = [&](const OrderedJson& v, const std::string& f) {
      int value = r.Int(v, f);
      if (value < 0) r.Fail(f, "must not be negative");
      return value;
    };
    const auto& eggCosts = title["eggCosts"];
    t.eggBoostCost = r.IntMap<OrderedJson, int>(r.Member(eggCosts, "boost", "eggCosts"),
                                                "eggCosts.boost", positive);
    t.eggRankCost = r.IntMap<OrderedJson, int>(r.Member(eggCosts, "rank", "eggCosts"),
                                               "eggCosts.rank", positive);
    t.hatchHours = r.IntMap<OrderedJson, double>(title["eggHatchingTime"], "eggHatchingTime",
                                                 [&](const OrderedJson& v, const std::string& f) {
                                                   double hours = r.Number(v, f);
                                                   if (!(hours > 0)) r.Fail(f, "must be above 0");
                                                   return hours;
                                                 });
    const auto& levelExp = title["levelExp"];
    t.levelBase = r.Number(r.Member(levelExp, "base", "levelExp"), "levelExp.base");
    t.levelMult = r.Number(r.Member(levelExp, "mult", "levelExp"), "levelExp.mult");
    t.levelPow = r.Number(r.Member(levelExp, "pow", "levelExp"), "levelExp.pow");
    // Can be tested only once base, mult and pow are all set. PlayerState::AddExperience() stops
    // at a threshold below 1, so with such a curve nobody would leave level 1. Higher levels are
    // not tested here.
    if (t.ExpForNextLevel(1) < 1) r.Fail("levelExp", "level 1 must need some experience");
    t.maxEggBoost = positive(title["maxEggBoost"], "maxEggBoost");
    t.monsterLevelCopies =
        r.IntMap<OrderedJson, int>(title["monsterLevel"], "monsterLevel", positive);
    t.monsterLevelCost =
        r.IntMap<OrderedJson, int>(title["monsterLevelCosts"], "monsterLevelCosts", positive);
    t.titanCosts = r.IntMap<OrderedJson, int>(title["titanCosts"], "titanCosts", positive);
    t.incubatorCosts =
        r.IntMap<OrderedJson, int>(title["incubatorCosts"], "incubatorCosts", positive);
    t.incubatorLevels =
        r.IntMap<OrderedJson, int>(title["availableIncubators"], "availableIncubators", intValue);
    // This value is checked but not copied into the tuning; it leaves here only as title data
    // text. The same holds for cloudScriptRevision and lastVersion.
    if (r.Int(title["timeCrystalCost"], "timeCrystalCost") < 1) {
      r.Fail("timeCrystalCost", "must be at least 1");
    }
    t.goldToGemsRate = r.Number(title["goldToGemsRate"], "goldToGemsRate");
    if (!(t.goldToGemsRate > 0)) r.Fail("goldToGemsRate", "must be above 0");
    if (r.Int(title["cloudScriptRevision"], "cloudScriptRevision") < 560) {
      r.Fail("cloudScriptRevision", "must be at least 560");
    }
    r.Text(title["lastVersion"], "lastVersion");
    if (!title["arenaParams"].is_object() || title["arenaParams"].empty()) {
      r.Fail("arenaParams", "must name at least one arena");
    }
    // The two members need only be present; their values are not looked at.
    for (const auto& [name, params] : title["arenaParams"].items()) {
      r.Member(params, "lighting", "arenaParams." + name);
      r.Member(params, "monsterProfile", "arenaParams." + name);
      t.arenas.push_back(name);
    }
    // One direction only: an incubator with a price needs an availability level, while a level
    // without a price is accepted.
    for (const auto& [id, cost] : t.incubatorCosts) {
      if (!t.incubatorLevels.contains(id)) {
        r.Fail("availableIncubators", "has no entry for incubator " + std::to_string(id));
      }
      (void)cost;
    }
    // The ranks in eggRankCost serve as the reference set for the load: each needs a hatching time
    // here and a drop table further down, and monsters may only use ranks found in it.
    for (const auto& [rank, cost] : t.eggRankCost) {
      if (!t.hatchHours.contains(rank)) {
        r.Fail("eggHatchingTime", "has no entry for rank " + std::to_string(rank));
      }
      (void)cost;
    }
    if (!t.eggBoostCost.contains(0)) r.Fail("eggCosts.boost", "needs the entry 0 (no boost)");
  }

  // Catalogue.
  {
    const auto path = folder / "catalog.json";
    const Reader r(path.string());
    const auto doc = ReadJsonFile<nlohmann::json>(path);
    // Read before the items, because an item without its own version takes this one.
    seed.catalogVersion_ = r.Text(r.Member(doc, "catalogVersion", ""), "catalogVersion");
    const auto& items = r.Member(doc, "items", "");
    if (!items.is_array()) r.Fail("items", "is not an array");
    for (size_t i = 0; i < items.size(); ++i) {
      const std::string field = "items[" + std::to_string(i) + "]";
      // A copy, since customData may be rewritten before the item is converted.
      nlohmann::json item = items[i];
      if (!item.is_object()) r.Fail(field, "is not an object");
      // Custom data may be written as an object for readability; it is served as a JSON text.
      if (auto it = item.find("customData"); it != item.end() && !it->is_string()) {
        *it = it->dump();
      }
      protocol::CatalogItem parsed;
      try {
        // Conversion errors carry no file or position, so they are rethrown with the item's index
        // in the field name.
        parsed = item.get<protocol::CatalogItem>();
      } catch (const nlohmann::json::exception& error) {
        r.Fail(field, error.what());
      }
      if (parsed.itemId.empty()) r.Fail(field + ".itemId", "is empty");
      if (parsed.catalogVersion.empty()) parsed.catalogVersion = seed.catalogVersion_;
      // The index holds one position per id, so a second item of the same id would hide the first
      // from FindItem().
      if (seed.itemIndex_.contains(parsed.itemId)) {
        r.Fail(field + ".itemId", "'" + parsed.itemId + "' is listed twice");
      }
      if (parsed.itemClass == "Monster") {
        // Unreadable text gives a discarded value here, which the object test on the next line
        // then refuses.
        const auto profile = nlohmann::json::parse(parsed.customData, nullptr, false);
        if (!profile.is_object()) r.Fail(field + ".customData", "is not a JSON object");
        const auto& properties = r.Member(profile, "properties", field + ".customData");
        const std::string code =
            r.Text(r.Member(properties, "code", field + ".customData.properties"),
                   field + ".customData.properties.code");
        // PlayerState::GrantMonster() uses a single code both for the player's monster record and
        // for the catalogue lookup, so the two must match.
        if (code != parsed.itemId) {
          r.Fail(field + ".customData.properties.code", "must equal the item id");
        }
        const std::string rankText =
            r.Text(r.Member(properties, "rank", field + ".customData.properties"),
                   field + ".customData.properties.rank");
        int rank = 0;
        try {
          rank = std::stoi(rankText);
        } catch (const std::exception&) {
          r.Fail(field + ".customData.properties.rank", "is not a decimal number");
        }
        // Through the title data checks above, a rank with a cost also has a hatching time.
        if (!t.eggRankCost.contains(rank)) {
          r.Fail(field + ".customData.properties.rank",
                 "rank " + rankText + " has no entry in title data eggCosts.rank");
        }
        seed.monsters_.push_back({code, rank});
      } else if (parsed.itemClass == "Titan") {
        // rfind with position 0 can match only at the start, which makes this a prefix test.
        if (parsed.itemId.rfind("titan_", 0) != 0)
          r.Fail(field + ".itemId", "must start with titan_");
        seed.titanIds_.push_back(parsed.itemId);
      } else if (parsed.itemClass == "EggContainer" && parsed.containerResultTables.empty()) {
        r.Fail(field + ".containerResultTables", "an egg container needs a drop table");
      }
      // Must come before the push_back: the current size is the position the item is about to take
      // (0 for the first), and the move leaves parsed.itemId unspecified. Positions are stored
      // rather than pointers because the vector reallocates as it grows.
      seed.itemIndex_[parsed.itemId] = seed.catalog_.size();
      seed.catalog_.push_back(std::move(parsed));
    }
    if (seed.monsters_.size() < 2) r.Fail("items", "needs at least two monsters");
    if (seed.titanIds_.empty()) r.Fail("items", "needs at least one titan");
  }

  // Drop tables.
  {
    const auto path = folder / "drop_tables.json";
    const Reader r(path.string());
    const auto doc = ReadJsonFile<nlohmann::json>(path);
    if (!doc.is_object()) r.Fail("(document)", "is not an object");
    // Each table needs at least one entry and each weight is at least 1, so the weights of a
    // loaded table never add up to zero.
    for (const auto& [id, entries] : doc.items()) {
      if (!entries.is_array() || entries.empty()) r.Fail(id, "must be a non-empty array");
      std::vector<DropEntry> table;
      for (size_t i = 0; i < entries.size(); ++i) {
        const std::string field = id + "[" + std::to_string(i) + "]";
        DropEntry entry;
        entry.monster = r.Text(r.Member(entries[i], "monster", field), field + ".monster");
        entry.weight = r.Int(r.Member(entries[i], "weight", field), field + ".weight");
        if (entry.weight < 1) r.Fail(field + ".weight", "must be at least 1");
        // Works only because the catalogue block has already filled the monster list.
        if (seed.FindMonster(entry.monster) == nullptr) {
          r.Fail(field + ".monster", "'" + entry.monster + "' is not a catalogue monster");
        }
        table.push_back(entry);
      }
      seed.dropTables_[id] = std::move(table);
    }
    // Rank 3, for example, needs a table called "egg_rank_3".
    for (const auto& [rank, cost] : t.eggRankCost) {
      if (!seed.dropTables_.contains("egg_rank_" + std::to_string(rank))) {
        r.Fail("egg_rank_" + std::to_string(rank), "is missing (needed by eggs of that rank)");
      }
      (void)cost;
    }
    // This waits until all tables are in, and it covers items of every class that name a table,
    // not just egg containers.
    for (const auto& item : seed.catalog_) {
      for (const auto& table : item.containerResultTables) {
        if (!seed.dropTables_.contains(table)) {
          r.Fail(table, "is missing (named by catalogue item '" + item.itemId + "')");
        }
      }
    }
  }

  // Start state of a new player.
  {
    const auto path = folder / "player_start.json";
    const Reader r(path.string());
    // Kept whole as JSON for playerStart(); the checks below only read it.
    seed.playerStart_ = ReadJsonFile<nlohmann::json>(path);
    const auto& start = seed.playerStart_;
    for (const auto& [code, amount] : r.Member(start, "virtualCurrency", "").items()) {
      if (r.Int(amount, "virtualCurrency." + code) < 0)
        r.Fail("virtualCurrency." + code, "is negative");
    }
    // Only its presence is required; the values are not examined.
    r.Member(start, "statistics", "");
    for (const auto& id : r.Member(start, "titans", "")) {
      if (seed.FindItem(r.Text(id, "titans")) == nullptr)
        r.Fail("titans", "unknown titan " + id.dump());
    }
    for (const auto& code : r.Member(start, "monsters", "")) {
      if (seed.FindMonster(r.Text(code, "monsters")) == nullptr) {
        r.Fail("monsters", "unknown monster " + code.dump());
      }
    }
    // The three documents must exist, but their shape is not checked here.
    const auto& readOnly = r.Member(start, "readOnlyData", "");
    for (const char* key : {"selection", "incubators", "monsters"})
      r.Member(readOnly, key, "readOnlyData");
  }

  // Server rules.
  {
    const auto path = folder / "rules.json";
    const Reader r(path.string());
    const auto rules = ReadJsonFile<nlohmann::json>(path);
    const auto& match = r.Member(rules, "match", "");
    // The three outcomes share one reader, so each must list all four reward members, even those
    // that are zero.
    t.win = ReadReward(r, r.Member(match, "win", "match"), "match.win");
    t.tie = ReadReward(r, r.Member(match, "tie", "match"), "match.tie");
    t.loss = ReadReward(r, r.Member(match, "loss", "match"), "match.loss");
    t.leaguePointsPerScorePoint = r.Int(r.Member(match, "leaguePointsPerScorePoint", "match"),
                                        "match.leaguePointsPerScorePoint");
    t.discardCount = r.Int(r.Member(match, "discardCount", "match"), "match.discardCount");
    t.resultPairingSeconds =
        r.Int(r.Member(match, "resultPairingSeconds", "match"), "match.resultPairingSeconds");
    t.matchPairWindowSeconds =
        r.Int(r.Member(match, "matchPairWindowSeconds", "match"), "match.matchPairWindowSeconds");
    if (t.discardCount < 0) r.Fail("match.discardCount", "is negative");
    const auto& computer = r.Member(rules, "computerOpponent", "");
    t.computerPlayerId =
        r.Text(r.Member(computer, "playerId", "computerOpponent"), "computerOpponent.playerId");
    t.computerDisplayName = r.Text(r.Member(computer, "displayName", "computerOpponent"),
                                   "computerOpponent.displayName");
    t.computerDiscardCount = r.Int(r.Member(computer, "discardCount", "computerOpponent"),
                                   "computerOpponent.discardCount");
    // Unlike the cost maps, this one accepts negative values.
    t.eggExperience = r.IntMap<nlohmann::json, int>(
        r.Member(rules, "eggExperience", ""), "eggExperience",
        [&](const nlohmann::json& v, const std::string& f) { return r.Int(v, f); });
    t.storeEggExperience = r.Int(r.Member(rules, "storeEggExperience", ""), "storeEggExperience");
    t.levelUpExperience = r.Int(r.Member(rules, "levelUpExperience", ""), "levelUpExperience");
    t.firstEggRank = r.Int(r.Member(rules, "firstEggRank", ""), "firstEggRank");
    // hatchHours comes from the title data, so the rules have to be read after it.
    if (!t.hatchHours.contains(t.firstEggRank)) r.Fail("firstEggRank", "has no hatching time");
    t.maxGoldPerPurchase = r.Int(r.Member(rules, "maxGoldPerPurchase", ""), "maxGoldPerPurchase");
    t.openEggPriceGraceSeconds =
        r.Int(r.Member(rules, "openEggPriceGraceSeconds", ""), "openEggPriceGraceSeconds");
    t.requestIdRetentionSeconds =
        r.Int(r.Member(rules, "requestIdRetentionSeconds", ""), "requestIdRetentionSeconds");
  }
  return seed;
}

// The pointer leads into catalog_ and is valid while this SeedData lives unchanged.
const protocol::CatalogItem* SeedData::FindItem(const std::string& itemId) const {
  auto it = itemIndex_.find(itemId);
  return it != itemIndex_.end() ? &catalog_[it->second] : nullptr;
}

// Null also for catalogue items of another class, even though FindItem() knows them. The scan is
// linear over the monsters.
const MonsterInfo* SeedData::FindMonster(const std::string& code) const {
  for (const auto& monster : monsters_) {
    if (monster.code == code) return &monster;
  }
  return nullptr;
}

const std::vector<DropEntry>* SeedData::FindDropTable(const std::string& id) const {
  auto it = dropTables_.find(id);
  return it != dropTables_.end() ? &it->second : nullptr;
}

}  // namespace backend::server
