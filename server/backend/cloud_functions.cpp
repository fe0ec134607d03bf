/*
 * Finds cloud functions by name across the three area lists, reads typed arguments out of a JSON
 * object, and draws monsters by weight. A handler passes its argument object to the readers, which
 * throw a ScriptFailure at the first bad field, so code after a read can use the value without
 * checking its type again. The draw advances the generator held in the context.
 */
#include "server/backend/cloud_functions.h"

#include "server/backend/api_error.h"

namespace backend::server {
namespace {

[[noreturn]] void BadArgument(const char* name, const std::string& problem) {
  throw ScriptFailure("InvalidArguments", std::string("argument '") + name + "' " + problem);
}

// The result refers into args, so it is valid only while args lives. A null value counts as
// present here.
const nlohmann::json& Field(const nlohmann::json& args, const char* name) {
  auto it = args.find(name);
  if (it == args.end()) BadArgument(name, "is missing");
  return *it;
}

}  // namespace

const CloudFunction* FindCloudFunction(std::string_view name) {
  for (const auto* list :
       {&PlayerCloudFunctions(), &EconomyCloudFunctions(), &MatchCloudFunctions()}) {
    for (const auto& function : *list) {
      if (function.name == name) return &function;
    }
  }
  return nullptr;
}

int ArgInt(const nlohmann::json& args, const char* name) {
  const auto& value = Field(args, name);
  if (!value.is_number_integer()) BadArgument(name, "must be an integer");
  // Read as 64 bits, and an unsigned number past them is refused rather than wrapped.
  if (value.is_number_unsigned() &&
      value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
    BadArgument(name, "is out of range");
  // Unsigned values already fit an int here; this check catches signed ones, such as -3000000000.
  const auto number = value.get<long long>();
  if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
    BadArgument(name, "is out of range");
  }
  return static_cast<int>(number);
}

std::string ArgText(const nlohmann::json& args, const char* name) {
  const auto& value = Field(args, name);
  if (!value.is_string()) BadArgument(name, "must be a text");
  return value.get<std::string>();
}

std::string ArgOptionalText(const nlohmann::json& args, const char* name) {
  auto it = args.find(name);
  if (it == args.end() || it->is_null()) return {};
  if (!it->is_string()) BadArgument(name, "must be a text or null");
  return it->get<std::string>();
}

std::vector<std::string> ArgTextList(const nlohmann::json& args, const char* name) {
  const auto& value = Field(args, name);
  if (!value.is_array()) BadArgument(name, "must be an array of texts");
  std::vector<std::string> texts;
  for (const auto& entry : value) {
    if (!entry.is_string()) BadArgument(name, "must be an array of texts");
    texts.push_back(entry.get<std::string>());
  }
  return texts;
}

std::string DrawMonster(CloudContext& context, const std::string& dropTable) {
  const auto* table = context.seed.FindDropTable(dropTable);
  if (table == nullptr) throw ScriptFailure("UnknownDropTable", "no drop table " + dropTable);
  int total = 0;
  for (const auto& entry : *table) total += entry.weight;
  // Both bounds are inclusive, hence total - 1. With weights 70, 20 and 10, a roll of 75 passes
  // the first entry, becomes 75 - 70 = 5, and 5 < 20 picks the second.
  std::uniform_int_distribution<int> pick(0, total - 1);
  int roll = pick(context.rng);
  for (const auto& entry : *table) {
    if (roll < entry.weight) return entry.monster;
    roll -= entry.weight;
  }
  return table->back().monster;
}

}  // namespace backend::server
