/*
 * Turns a comma-separated list of kind names into combined flags: each part is trimmed, looked up
 * in the EnumNames table and merged, and one unknown part makes the whole text unreadable. For
 * example "human, NIGHT" gives 1 | 4 = 5.
 */
#include "game/services/features.h"

#include <cctype>
#include <string>

namespace game {

namespace {
// std::tolower is undefined for negative values other than EOF, hence the casts to unsigned char.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}
}  // namespace

std::optional<Features> ParseFeatures(std::string_view text) {
  Features result = Features::None;
  bool any = false;
  while (true) {
    auto comma = text.find(',');
    std::string_view part = Trim(text.substr(0, comma));
    bool found = false;
    for (const auto& [name, value] : EnumNames<Features>::kEntries)
      if (EqualsIgnoreCase(part, name)) {
        result = result | value;
        found = true;
        break;
      }
    // An empty part matches no name, so an empty text or a trailing comma gives nothing.
    if (!found) return std::nullopt;
    any = true;
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return any ? std::optional<Features>(result) : std::nullopt;
}

}  // namespace game
