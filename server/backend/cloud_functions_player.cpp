// Cloud functions of the player's profile: start-up, clock, incubator refresh, battle army and
// tutorial progress.
#include <set>

#include "server/backend/api_error.h"
#include "server/backend/cloud_functions.h"

namespace backend::server {
namespace {

using nlohmann::json;

constexpr int kArmySlots = 5;
constexpr int kTutorialEnd = 5;

json InitPlayer(CloudContext& c, const json&) {
  const auto& step = c.player.Doc("tutorialStep");
  return {{"tutorialStep", step.is_number_integer() ? step.get<int>() : 0}};
}

json CurrentTime(CloudContext& c, const json&) {
  return {{"time", c.nowExact}};
}

// Brings the incubators up to date: eggs whose time has come are ready, and incubators that
// the player's level has reached become buyable.
json CheckIncubatorsState(CloudContext& c, const json&) {
  const int level = c.player.Statistic(kStatLevel);
  const auto& levels = c.tuning().incubatorLevels;
  bool changed = false;
  auto& doc = c.player.Edit("incubators");
  if (doc.is_object() && doc["incubators"].is_array()) {
    for (auto& incubator : doc["incubators"]) {
      const int state = incubator.value("state", 0);
      if (state == kIncubatorIncubating && incubator.value("time", 0LL) <= c.player.now()) {
        incubator["state"] = kIncubatorReady;
        changed = true;
      } else if (state == kIncubatorUnavailable) {
        auto it = levels.find(incubator.value("id", -1));
        if (it != levels.end() && level >= it->second) {
          incubator["state"] = kIncubatorLocked;
          changed = true;
        }
      }
    }
  }
  return {{"changesPending", changed}};
}

// Stores the battle army: one to five distinct monsters the player owns, in the slots 0 to
// n - 1 without gaps, slot 0 the leader.
json UpdateBattleArmy(CloudContext& c, const json& args) {
  auto it = args.find("monsters");
  if (it == args.end() || !it->is_array()) {
    throw ScriptFailure("InvalidArguments", "argument 'monsters' must be an array");
  }
  if (it->empty() || it->size() > kArmySlots) {
    throw ScriptFailure("InvalidArguments", "the army holds one to five monsters");
  }
  std::set<int> slots;
  std::set<std::string> codes;
  json army = json::array();
  for (const auto& entry : *it) {
    if (!entry.is_object()) throw ScriptFailure("InvalidArguments", "army entries are objects");
    const std::string code = ArgText(entry, "code");
    const int slot = ArgInt(entry, "slotIndex");
    if (slot < 0 || slot >= static_cast<int>(it->size()) || !slots.insert(slot).second) {
      throw ScriptFailure("InvalidArguments", "army slots must be 0 to n - 1, each once");
    }
    if (!codes.insert(code).second) {
      throw ScriptFailure("InvalidArguments", "monster " + code + " is in the army twice");
    }
    if (c.player.FindMonsterState(code) == nullptr || !c.player.OwnsItem(code)) {
      throw ScriptFailure("NotOwned", "the player does not own monster " + code);
    }
    army.push_back({{"code", code}, {"slotIndex", slot}});
  }
  auto& selection = c.player.Edit("selection");
  if (!selection.is_object()) selection = json::object();
  selection["monsters"] = army;
  return {{"monsters", army}};
}

// Stores the tutorial step; the step only moves forward.
json SetTutorialStep(CloudContext& c, const json& args) {
  const int step = ArgInt(args, "tutorialStep");
  if (step < 0 || step > kTutorialEnd) {
    throw ScriptFailure("InvalidArguments", "tutorialStep must be 0 to 5");
  }
  auto& stored = c.player.Edit("tutorialStep");
  const int current = stored.is_number_integer() ? stored.get<int>() : 0;
  stored = std::max(current, step);
  return {{"tutorialStep", stored}};
}

}  // namespace

const std::vector<CloudFunction>& PlayerCloudFunctions() {
  static const std::vector<CloudFunction> functions = {
      {"InitPlayer", false, InitPlayer},
      {"CurrentTime", false, CurrentTime},
      {"CheckIncubatorsState", true, CheckIncubatorsState},
      {"UpdateBattleArmy", true, UpdateBattleArmy},
      {"SetTutorialStep", true, SetTutorialStep},
  };
  return functions;
}

}  // namespace backend::server
