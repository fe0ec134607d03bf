#include "game/foundation/extensions/collection_extensions.h"

#include "game/foundation/extensions/string_extensions.h"

namespace game {

std::string LinqExtensions::Replaced(std::string_view text, std::string_view find,
                                     std::string_view with) {
  return StringExtensions::ReplaceAll(text, find, with);
}

std::string LinqExtensions::Trimmed(std::string_view text) {
  constexpr std::string_view kWhite = " \t\r\n\f\v";
  const auto first = text.find_first_not_of(kWhite);
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(kWhite) - first + 1));
}

std::vector<Features> FeaturesExtensions::GetValues(Features instance) {
  std::vector<Features> values;
  for (const auto& [name, flag] : EnumNames<Features>::kEntries) {
    if (flag != Features::None && Contains(instance, flag)) values.push_back(flag);
  }
  return values;
}

}  // namespace game
