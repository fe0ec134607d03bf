#pragma once
// The cloud functions the game runs, as C++ handlers. Each takes the function's argument
// object and answers the function's result record (null when it answers nothing). A handler
// refuses bad arguments with a ScriptFailure; prices, costs and rewards are always computed
// here from the title data and the rules, never taken from the client.
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/backend/protocol/backend_models.h"
#include "server/backend/player_state.h"
#include "server/backend/seed_data.h"

namespace backend::server {

struct CloudContext {
  PlayerState& player;
  const SeedData& seed;
  double nowExact = 0;  // Unix seconds with fraction
  std::mt19937_64& rng;
  std::vector<protocol::LogStatement>& logs;
  std::string_view storeReceiptKey;  // checks the platform store's receipts; empty: none pass

  const GameTuning& tuning() const { return seed.tuning(); }
  void Log(const std::string& message, nlohmann::json data = nullptr) {
    logs.push_back({"Info", message, std::move(data)});
  }
};

using CloudHandler = nlohmann::json (*)(CloudContext&, const nlohmann::json& args);

struct CloudFunction {
  std::string_view name;
  bool writes = true;  // false: reads only, runs in a read transaction and is not recorded
  CloudHandler run = nullptr;
};

const CloudFunction* FindCloudFunction(std::string_view name);

// The handlers by area; FindCloudFunction looks through all of them.
const std::vector<CloudFunction>& PlayerCloudFunctions();
const std::vector<CloudFunction>& EconomyCloudFunctions();
const std::vector<CloudFunction>& MatchCloudFunctions();

// Argument readers: a missing field or a field of the wrong type is a ScriptFailure naming it.
int ArgInt(const nlohmann::json& args, const char* name);
std::string ArgText(const nlohmann::json& args, const char* name);
// A text that the game sends as null when it has none; absent or null give "".
std::string ArgOptionalText(const nlohmann::json& args, const char* name);
std::vector<std::string> ArgTextList(const nlohmann::json& args, const char* name);

// A weighted draw from a drop table.
std::string DrawMonster(CloudContext& context, const std::string& dropTable);

}  // namespace backend::server
