// Title data and player data as the backend hands them over: a map of key -> JSON text, read as
// one record by the key -> JSON text converter.
//
// The input is the map: keys and texts alternate, each ended by a zero byte. Reading refuses
// what does not fit with a reason, and never lets a text add members beside its own.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/services/game_data_manager.h"
#include "game/services/player_data.h"
#include "game/services/title_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using game::JsonObjectDictConverter;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  JsonObjectDictConverter::Entries entries;
  std::string key;
  bool readingKey = true;
  for (std::size_t at = 0; at < input.size();) {
    std::size_t end = input.find('\0', at);
    if (end == std::string_view::npos) end = input.size();
    const std::string part(input.substr(at, end - at));
    if (readingKey) {
      key = part;
    } else {
      entries.emplace_back(key, part);
    }
    readingKey = !readingKey;
    at = end + 1;
  }
  std::string error;
  if (const auto object = JsonObjectDictConverter::Write(entries, &error)) {
    for (const auto& [name, text] : entries)
      if (!object->contains(name)) std::abort();
    for (const auto& [name, value] : object->items()) {
      bool given = false;
      for (const auto& entry : entries) given = given || entry.first == name;
      if (!given) std::abort();  // a member that no key named
    }
  } else if (error.empty()) {
    std::abort();
  }
  error.clear();
  if (!JsonObjectDictConverter::Deserialize<game::TitleData>(entries, &error) && error.empty())
    std::abort();
  error.clear();
  if (!JsonObjectDictConverter::Deserialize<game::PlayerData>(entries, &error) && error.empty())
    std::abort();
  return 0;
}
