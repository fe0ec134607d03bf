// Cloud functions of a match: the match assets of both sides, the discard choices, the
// opponent's card, the result and its rewards, and the doubled gold after an advert.
//
// "GetGameAssets" starts a match for the caller (kept in the caller's internal document);
// "SetFinalOpponentMonsters" keeps a choice among the opponent's army of the size the discard
// rule leaves; "SetGameResult" counts only for that match and only once, and
// "CalculateRewards" pays a result set that way, once.
//
// Each device reports its own result, so between two players a result is paid only when both
// reports agree (opposite results, score differences that sum to 0): until the other report
// is in, "CalculateRewards" answers "ResultPending" and the device asks again. Two reports
// that disagree pay nothing. A match against the computer, or one whose opponent sent no
// report within `resultPairingSeconds` of the caller's (the opponent left), is paid from the
// caller's one report. Each player's rewards are computed and granted in that player's own
// request, from the reports as stored, so no request writes another player's documents.
#include <algorithm>
#include <cstdlib>
#include <set>

#include "platform/crypto/secure_random.h"
#include "server/backend/api_error.h"
#include "server/backend/cloud_functions.h"

namespace backend::server {

using platform::crypto::RandomHex;

namespace {

using nlohmann::json;

constexpr const char* kStarted = "started";
constexpr const char* kResultSet = "result";
constexpr const char* kRewarded = "rewarded";
constexpr const char* kDisputed = "disputed";

std::uint64_t Fnv1a(const std::string& text) {
  std::uint64_t hash = 1469598103934665603ull;
  for (unsigned char ch : text) {
    hash ^= ch;
    hash *= 1099511628211ull;
  }
  return hash;
}

json ReadDoc(StorageTransaction& tx, const std::string& playerId, DataScope scope,
             const std::string& key) {
  auto data = tx.GetData(playerId, scope, {key});
  auto it = data.find(key);
  if (it == data.end()) return nullptr;
  return json::parse(it->second.value, nullptr, false);
}

int StatisticOf(StorageTransaction& tx, const std::string& playerId, const std::string& name) {
  for (const auto& stat : tx.GetStatistics(playerId)) {
    if (stat.statisticName == name) return stat.value;
  }
  return 0;
}

// One side's entry of the match assets: titan and army of a real player.
json PlayerEntry(StorageTransaction& tx, const std::string& playerId) {
  const json selection = ReadDoc(tx, playerId, DataScope::ReadOnly, "selection");
  const json collection = ReadDoc(tx, playerId, DataScope::ReadOnly, "monsters");
  const int level = std::max(1, StatisticOf(tx, playerId, kStatLevel));
  json monsters = json::array();
  if (selection.is_object() && selection.contains("monsters") && selection["monsters"].is_array()) {
    std::vector<std::pair<int, std::string>> army;
    for (const auto& entry : selection["monsters"]) {
      army.emplace_back(entry.value("slotIndex", 0), entry.value("code", std::string()));
    }
    std::sort(army.begin(), army.end());
    for (const auto& [slot, code] : army) {
      int monsterLevel = 1;
      if (collection.is_object() && collection["monsters"].is_array()) {
        for (const auto& state : collection["monsters"]) {
          if (state.value("code", std::string()) == code) monsterLevel = state.value("level", 1);
        }
      }
      monsters.push_back(
          {{"code", code}, {"slotIndex", std::to_string(slot)}, {"level", monsterLevel}});
    }
  }
  const std::string titan = selection.is_object() ? selection.value("titan", std::string()) : "";
  return {{"playerId", playerId},
          {"titan", {{"name", titan}, {"level", level}}},
          {"monsters", monsters}};
}

// The computer opponent's entry: a random titan and five random monsters at about the
// player's own strength.
json ComputerEntry(CloudContext& c, const json& playerEntry) {
  const auto& seed = c.seed;
  std::uniform_int_distribution<size_t> titanPick(0, seed.titanIds().size() - 1);
  const std::string titan = seed.titanIds()[titanPick(c.rng)];
  int levelSum = 0;
  int count = 0;
  for (const auto& monster : playerEntry["monsters"]) {
    levelSum += monster.value("level", 1);
    ++count;
  }
  const int monsterLevel = count > 0 ? std::max(1, (levelSum + count / 2) / count) : 1;
  std::vector<std::string> codes;
  for (const auto& monster : seed.monsters()) codes.push_back(monster.code);
  std::shuffle(codes.begin(), codes.end(), c.rng);
  codes.resize(std::min<size_t>(5, codes.size()));
  json monsters = json::array();
  for (size_t i = 0; i < codes.size(); ++i) {
    monsters.push_back(
        {{"code", codes[i]}, {"slotIndex", std::to_string(i)}, {"level", monsterLevel}});
  }
  return {{"playerId", c.tuning().computerPlayerId},
          {"titan", {{"name", titan}, {"level", playerEntry["titan"].value("level", 1)}}},
          {"monsters", monsters}};
}

std::vector<std::string> CodesOf(const json& entry) {
  std::vector<std::string> codes;
  for (const auto& monster : entry["monsters"])
    codes.push_back(monster.value("code", std::string()));
  return codes;
}

json& OpenMatch(CloudContext& c, const char* state) {
  auto& match = c.player.Internal()["match"];
  if (!match.is_object() || match.value("state", std::string()) != state) {
    throw ScriptFailure("NoMatch",
                        std::string("the player has no match ") +
                            (std::string(state) == kStarted ? "in progress" : "with a result"));
  }
  return match;
}

json GetGameAssets(CloudContext& c, const json& args) {
  const auto players = ArgTextList(args, "players");
  const std::string& self = c.player.playerId();
  if (players.empty() || players.size() > 2 ||
      std::find(players.begin(), players.end(), self) == players.end()) {
    throw ScriptFailure("InvalidArguments",
                        "players must list the caller and at most one opponent");
  }
  std::string opponent;
  for (const auto& id : players) {
    if (id != self) opponent = id;
  }
  if (players.size() == 2 && opponent.empty()) {
    throw ScriptFailure("InvalidArguments", "a player cannot play against themselves");
  }
  if (!opponent.empty() && !c.player.tx().GetPlayer(opponent)) {
    throw ScriptFailure("UnknownPlayer", "no player " + opponent);
  }
  json assets = json::array();
  for (const auto& id : players) assets.push_back(PlayerEntry(c.player.tx(), id));
  json computerFinal = nullptr;
  if (opponent.empty()) {
    assets.push_back(ComputerEntry(c, assets[0]));
    // The computer's discard choice among the player's monsters, made now.
    auto codes = CodesOf(assets[0]);
    std::shuffle(codes.begin(), codes.end(), c.rng);
    const int keep =
        std::max<int>(1, static_cast<int>(codes.size()) - c.tuning().computerDiscardCount);
    if (static_cast<int>(codes.size()) > keep) codes.resize(static_cast<size_t>(keep));
    computerFinal = codes;
  }
  // Both devices of a match must load the same arena: pick it from the pair of players.
  const auto& arenas = c.tuning().arenas;
  std::string arena;
  if (opponent.empty()) {
    std::uniform_int_distribution<size_t> pick(0, arenas.size() - 1);
    arena = arenas[pick(c.rng)];
  } else {
    const std::string pair = std::min(self, opponent) + "|" + std::max(self, opponent);
    arena = arenas[Fnv1a(pair) % arenas.size()];
  }
  json result = {{"arena", arena}, {"assets", assets}};
  c.player.Internal()["match"] = {{"id", RandomHex(8)},
                                  {"opponentId", opponent},
                                  {"state", kStarted},
                                  {"started", c.player.now()},
                                  {"assets", assets},
                                  {"finalOpponent", nullptr},
                                  {"computerFinal", computerFinal}};
  return result;
}

json SetFinalOpponentMonsters(CloudContext& c, const json& args) {
  const auto codes = ArgTextList(args, "monsters");
  auto& match = OpenMatch(c, kStarted);
  json opponentEntry = nullptr;
  for (const auto& entry : match["assets"]) {
    if (entry.value("playerId", std::string()) != c.player.playerId()) opponentEntry = entry;
  }
  const auto offered = CodesOf(opponentEntry);
  std::set<std::string> seen;
  // The discard step removes `discardCount` monsters, never the leader (slot 0).
  const int armySize = static_cast<int>(offered.size());
  const int allowed = armySize - std::min(c.tuning().discardCount, std::max(armySize - 1, 0));
  if (static_cast<int>(codes.size()) != allowed) {
    throw ScriptFailure("InvalidArguments", std::to_string(allowed) +
                                                " of the opponent's monsters must stay, not " +
                                                std::to_string(codes.size()));
  }
  for (const auto& code : codes) {
    if (std::find(offered.begin(), offered.end(), code) == offered.end()) {
      throw ScriptFailure("InvalidArguments", "monster " + code + " is not in the opponent's army");
    }
    if (!seen.insert(code).second) {
      throw ScriptFailure("InvalidArguments", "monster " + code + " is listed twice");
    }
  }
  for (const auto& monster : opponentEntry["monsters"]) {
    if (monster.value("slotIndex", std::string()) == "0" &&
        std::find(codes.begin(), codes.end(), monster.value("code", std::string())) ==
            codes.end()) {
      throw ScriptFailure("InvalidArguments", "the opponent's leader cannot be discarded");
    }
  }
  match["finalOpponent"] = codes;
  return json::object();
}

json GetFinalGameAssets(CloudContext& c, const json& args) {
  const auto players = ArgTextList(args, "players");
  if (std::find(players.begin(), players.end(), c.player.playerId()) == players.end()) {
    throw ScriptFailure("InvalidArguments", "players must list the caller");
  }
  auto& match = OpenMatch(c, kStarted);
  const std::string opponent = match.value("opponentId", std::string());
  json entries = json::array();
  // Entry i is the choice player i made among the other side's monsters.
  for (const auto& entry : match["assets"]) {
    const std::string id = entry.value("playerId", std::string());
    json choice;
    if (id == c.player.playerId()) {
      choice = match["finalOpponent"];
      if (!choice.is_array()) {
        for (const auto& other : match["assets"]) {
          if (other.value("playerId", std::string()) != id) choice = CodesOf(other);
        }
      }
    } else if (opponent.empty()) {
      choice = match["computerFinal"];
    } else {
      // The other device's choice, from its own match record (when it points at us).
      const json theirs = ReadDoc(c.player.tx(), opponent, DataScope::Internal, "server");
      const json* theirMatch =
          theirs.is_object() && theirs.contains("match") ? &theirs["match"] : nullptr;
      if (theirMatch != nullptr && theirMatch->is_object() &&
          theirMatch->value("opponentId", std::string()) == c.player.playerId() &&
          (*theirMatch)["finalOpponent"].is_array()) {
        choice = (*theirMatch)["finalOpponent"];
      }
      if (!choice.is_array()) {  // no discards made: the caller keeps every monster
        for (const auto& own : match["assets"]) {
          if (own.value("playerId", std::string()) == c.player.playerId()) choice = CodesOf(own);
        }
      }
    }
    entries.push_back({{"monsters", choice}});
  }
  return {{"players", entries}};
}

json GetOpponentData(CloudContext& c, const json& args) {
  const std::string opponent = ArgOptionalText(args, "opponentID");
  auto& tx = c.player.tx();
  if (opponent.empty() || opponent == c.tuning().computerPlayerId) {
    return {{"opponentPoints", c.player.Statistic(kStatLeaguePoints)},
            {"opponentName", c.tuning().computerDisplayName}};
  }
  auto player = tx.GetPlayer(opponent);
  if (!player) throw ScriptFailure("UnknownPlayer", "no player " + opponent);
  return {{"opponentPoints", StatisticOf(tx, opponent, kStatLeaguePoints)},
          {"opponentName", player->displayName}};
}

json SetGameResult(CloudContext& c, const json& args) {
  const std::string opponent = ArgOptionalText(args, "opponentID");
  const std::string result = ArgText(args, "result");
  const int difference = ArgInt(args, "scoreDifference");
  auto& match = OpenMatch(c, kStarted);
  const std::string expected = match.value("opponentId", std::string());
  if (opponent != expected && !(expected.empty() && opponent == c.tuning().computerPlayerId)) {
    throw ScriptFailure("MatchMismatch", "the match in progress is against another opponent");
  }
  const bool consistent = (result == "Blue" && difference >= 1 && difference <= 3) ||
                          (result == "Red" && difference <= -1 && difference >= -3) ||
                          (result == "Neutral" && difference == 0);
  if (!consistent) {
    throw ScriptFailure("InvalidArguments", "result " + result + " does not fit score difference " +
                                                std::to_string(difference));
  }
  match["state"] = kResultSet;
  match["result"] = result;
  match["scoreDifference"] = difference;
  match["reported"] = c.nowExact;
  return json::object();
}

std::string OppositeResult(const std::string& result) {
  return result == "Blue" ? "Red" : result == "Red" ? "Blue" : result;
}

// The opponent's report of the same match, or null when it has not come (yet).
json OpponentReport(CloudContext& c, const json& match, const std::string& opponent) {
  const json theirs = ReadDoc(c.player.tx(), opponent, DataScope::Internal, "server");
  if (!theirs.is_object() || !theirs.contains("match")) return nullptr;
  const json& record = theirs["match"];
  if (!record.is_object() || record.value("opponentId", std::string()) != c.player.playerId() ||
      !record.contains("result") || !record["started"].is_number() ||
      !match["started"].is_number()) {
    return nullptr;
  }
  const auto apart =
      std::llabs(record["started"].get<std::int64_t>() - match["started"].get<std::int64_t>());
  if (apart > c.tuning().matchPairWindowSeconds) return nullptr;  // an older match of theirs
  return record;
}

json CalculateRewards(CloudContext& c, const json&) {
  auto& internal = c.player.Internal();
  auto& match = internal["match"];
  const int points = c.player.Statistic(kStatLeaguePoints);
  const json nothing = {{"reward", 0}, {"gold", 0}, {"crystals", 0}, {"playerpoints", points}};
  if (!match.is_object() || match.value("state", std::string()) != kResultSet) {
    c.Log("No match result waits for its rewards");
    return nothing;
  }
  const std::string result = match.value("result", std::string());
  const int difference = match.value("scoreDifference", 0);
  const std::string opponent = match.value("opponentId", std::string());
  if (!opponent.empty()) {
    const json theirs = OpponentReport(c, match, opponent);
    if (theirs.is_null()) {
      const double waited = c.nowExact - match.value("reported", c.nowExact);
      if (waited < c.tuning().resultPairingSeconds) {
        throw ScriptFailure("ResultPending", "the opponent's result is not in yet");
      }
      c.Log("The opponent sent no result: the match is paid from this one");
    } else if (theirs.value("result", std::string()) != OppositeResult(result) ||
               theirs.value("scoreDifference", 0) + difference != 0) {
      match["state"] = kDisputed;
      c.Log("The two results of the match disagree: nothing is paid",
            {{"mine", {result, difference}},
             {"theirs",
              {theirs.value("result", std::string()), theirs.value("scoreDifference", 0)}}});
      return nothing;
    }
  }
  const auto& t = c.tuning();
  const MatchReward& reward = result == "Blue" ? t.win : result == "Red" ? t.loss : t.tie;
  int change = reward.leaguePoints;
  if (result == "Blue") change += t.leaguePointsPerScorePoint * (difference - 1);
  if (result == "Red") change += t.leaguePointsPerScorePoint * (difference + 1);
  const int newPoints = std::max(0, points + change);
  c.player.SetStatistic(kStatLeaguePoints, newPoints);
  if (result == "Blue") c.player.SetStatistic(kStatWins, c.player.Statistic(kStatWins) + 1);
  c.player.Grant(kGold, reward.gold, "CalculateRewards");
  c.player.Grant(kCrystals, reward.crystals, "CalculateRewards");
  c.player.AddExperience(reward.experience);
  match["state"] = kRewarded;
  internal["lastReward"] = {{"matchId", match["id"]}, {"gold", reward.gold}, {"doubled", false}};
  return {{"reward", newPoints - points},
          {"gold", reward.gold},
          {"crystals", reward.crystals},
          {"playerpoints", newPoints}};
}

// Pays the gold of the player's last rewarded match once more, once; the amount the client
// names is only what it showed and is not trusted.
json DoubleGold(CloudContext& c, const json&) {
  auto& last = c.player.Internal()["lastReward"];
  if (!last.is_object()) throw ScriptFailure("NoMatch", "no rewarded match to double");
  if (last.value("doubled", false)) {
    throw ScriptFailure("AlreadyDoubled", "the gold of this match was doubled already");
  }
  const int won = last.value("gold", 0);
  c.player.Grant(kGold, won, "DoubleGold");
  last["doubled"] = true;
  return {{"gold", won}};
}

}  // namespace

const std::vector<CloudFunction>& MatchCloudFunctions() {
  static const std::vector<CloudFunction> functions = {
      {"GetGameAssets", true, GetGameAssets},
      {"SetFinalOpponentMonsters", true, SetFinalOpponentMonsters},
      {"GetFinalGameAssets", false, GetFinalGameAssets},
      {"GetOpponentData", false, GetOpponentData},
      {"SetGameResult", true, SetGameResult},
      {"CalculateRewards", true, CalculateRewards},
      {"DoubleGold", true, DoubleGold},
  };
  return functions;
}

}  // namespace backend::server
