#pragma once
// Text helpers: composite formats, tolerant conversions (numbers, dates and booleans in the
// current culture, enumeration names, hexadecimal), casing, truncation, colours from hex or
// "r, g, b[, a]" texts, URL and e-mail patterns, simple HTML to label mark-up, tag stripping,
// file-name cleaning and RSA-OAEP text encryption under a named key container.
//
// Composite formats use numbered items with an alignment and a format ("{0}", "{0,5}",
// "{1:D2}", "{2,-8:N1}", see composite_format.h), in the current culture unless one is given; a
// malformed format gives the format text back unchanged rather than failing the caller.
// Argument checks (ToEnum, Encrypt, Decrypt) throw std::invalid_argument with the messages
// below; every other failure returns the documented safe value.
#include <glm/vec4.hpp>

#include <fmt/format.h>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "game/foundation/extensions/composite_format.h"
#include "game/foundation/extensions/culture_info.h"
#include "game/foundation/extensions/date_time.h"
#include "game/foundation/extensions/enum_names.h"

namespace game {

class StringExtensions {
 public:
  // [SECTION] Formatting and plain operations

  template <class... Args>
  static std::string FormatWith(std::string_view text, const Args&... args) {
    const FormatArgument list[] = {FormatArgument::From(args)..., FormatArgument{}};
    return Composite(text, std::span(list, sizeof...(Args)), CultureInfo::CurrentCulture());
  }
  static std::string FormatWith(std::string_view text, const std::vector<std::string>& args);
  // Numbers without a format are written in the culture's general form (its decimal
  // separator, no grouping).
  template <class... Args>
  static std::string FormatWith(std::string_view text, const CultureInfo& provider,
                                const Args&... args) {
    const FormatArgument list[] = {FormatArgument::From(args)..., FormatArgument{}};
    return Composite(text, std::span(list, sizeof...(Args)), provider);
  }
  // `format` with `arg` and then any further arguments.
  template <class Arg, class... More>
  static std::string Format(std::string_view format, const Arg& arg, const More&... more) {
    return FormatWith(format, arg, more...);
  }

  static std::string GetValueOrEmpty(const std::optional<std::string>& value) {
    return value.value_or(std::string());
  }
  // An empty value is returned as it is; only a missing one takes the default.
  static std::string GetValueOrDefault(const std::optional<std::string>& value,
                                       std::string_view defaultvalue) {
    return value ? *value : std::string(defaultvalue);
  }
  static bool IsNotNullOrEmpty(const std::optional<std::string>& input) {
    return input && !input->empty();
  }
  // Every occurrence of `find`, left to right, replaced by `with` (a replacement is never
  // searched again); the text unchanged when `find` is empty.
  static std::string ReplaceAll(std::string_view text, std::string_view find,
                                std::string_view with);
  static std::string SlugEncode(std::string_view value);  // " " -> "_"
  static std::string SlugDecode(std::string_view value);  // "_" -> " "

  // [SECTION] Conversions

  // Parsed as a number in the current culture (grouping allowed), truncated towards zero and
  // saturated to the 32-bit range; the default when it does not parse.
  static int ToInteger(std::string_view value, int defaultvalue = 0);
  static double ToDouble(std::string_view value, double defaultvalue = 0);
  // A date and time in the current culture's formats (or ISO 8601); the default otherwise.
  static std::optional<DateTime> ToDateTime(std::string_view value,
                                            std::optional<DateTime> defaultvalue = std::nullopt);
  // "T"/"F" (any case), else "true"/"false" (any case, surrounding white space); else empty.
  static std::optional<bool> ToBoolean(std::string_view value);
  // The value named by the trimmed text: names, numbers and comma-separated lists of them
  // (their bitwise or). Throws std::invalid_argument for no value, an empty text or an unknown
  // name.
  template <class T>
  static T ToEnum(std::optional<std::string_view> value, bool ignorecase = false);
  // Hex digits (surrounding white space allowed, no sign, no "0x"); eight digits wrap into the
  // negative range; 0 when it does not parse.
  static int HexToInt(std::string_view value);

  // [SECTION] Casing and shortening (current culture's case rules)

  static std::string ToUpperLowerNameVariant(std::string_view value);
  static std::string ToTitleCase(std::string_view mText, bool eachWord);
  // At most maxLength characters: the first maxLength - 3 (trailing white space removed) and
  // "..."; unchanged when maxLength <= 3 or the text is short enough.
  static std::string Truncate(std::string_view text, int maxLength);

  // [SECTION] Colours (components 0..1: red, green, blue, alpha); white and false on failure

  static bool HexToColor(std::string_view value, glm::vec4& color);
  static bool RgbaToColor(std::string_view value, glm::vec4& color);

  // [SECTION] Validation

  static bool IsValidUrl(std::string_view text);
  static bool IsValidEmailAddress(std::string_view email);

  // [SECTION] Mark-up and names

  // Removes every "<...>" run that closes on the same line; a "<" without a later ">" on its
  // line stays.
  static std::string StripHtml(std::string_view value);
  static std::string FromHtml(std::string_view value);
  // Characters that file names may not hold on any of the game's platforms become "_", and a
  // name of dots only (".", "..") becomes underscores, so the result never walks up a folder.
  static std::string ToValidFileName(std::string_view value);

  // [SECTION] Encryption
  // RSA-OAEP under the key pair kept in container `key` under `keyFolder` (made on first use).
  // The cipher text is written as upper-case hex bytes joined by "-". Empty text or key throw
  // std::invalid_argument; a cryptographic failure (wrong key, damaged text, text too long for
  // one RSA block) gives an empty result and its reason in `error`.

  static std::optional<std::string> Encrypt(std::string_view stringToEncrypt, std::string_view key,
                                            const std::filesystem::path& keyFolder,
                                            std::string* error = nullptr);
  static std::optional<std::string> Decrypt(std::string_view stringToDecrypt, std::string_view key,
                                            const std::filesystem::path& keyFolder,
                                            std::string* error = nullptr);

 private:
  static std::string Composite(std::string_view text, std::span<const FormatArgument> args,
                               const CultureInfo& culture);
};

template <class T>
T StringExtensions::ToEnum(std::optional<std::string_view> value, bool ignorecase) {
  static_assert(std::is_enum_v<T>, "Type provided must be an Enum.");
  static_assert(NamedEnum<T>, "ToEnum needs an EnumNames<T> table");
  if (!value) throw std::invalid_argument("Value cannot be null. (Parameter 'Value')");
  auto trim = [](std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string_view::npos) return std::string_view();
    return s.substr(first, s.find_last_not_of(" \t\r\n\f\v") - first + 1);
  };
  const std::string_view text = trim(*value);
  if (text.empty()) {
    throw std::invalid_argument(
        "Must specify valid information for parsing in the string. (Parameter 'value')");
  }
  using U = std::underlying_type_t<T>;
  U result = 0;
  std::string_view rest = text;
  while (true) {
    const auto comma = rest.find(',');
    const std::string_view part = trim(rest.substr(0, comma));
    bool found = false;
    for (const auto& [name, entry] : EnumNames<T>::kEntries) {
      const bool same = name.size() == part.size() &&
                        std::equal(name.begin(), name.end(), part.begin(), [&](char a, char b) {
                          return ignorecase ? std::tolower(static_cast<unsigned char>(a)) ==
                                                  std::tolower(static_cast<unsigned char>(b))
                                            : a == b;
                        });
      if (same) {
        result = static_cast<U>(result | static_cast<U>(entry));
        found = true;
        break;
      }
    }
    if (!found) {
      long long number = 0;
      const char* begin = part.data() + (part.starts_with('+') ? 1 : 0);
      const auto [end, ec] = std::from_chars(begin, part.data() + part.size(), number);
      if (part.empty() || ec != std::errc() || end != part.data() + part.size()) {
        throw std::invalid_argument("Requested value '" + std::string(part) + "' was not found.");
      }
      result = static_cast<U>(result | static_cast<U>(number));
    }
    if (comma == std::string_view::npos) break;
    rest = rest.substr(comma + 1);
  }
  return static_cast<T>(result);
}

}  // namespace game
