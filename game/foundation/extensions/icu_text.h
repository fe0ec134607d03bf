#pragma once
// Text between the game's UTF-8 strings and ICU's UTF-16 strings.
#include <cstdint>
#include <string>
#include <string_view>

#include <unicode/unistr.h>

namespace game {

inline icu::UnicodeString ToUnicode(std::string_view text) {
  return icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

inline std::string ToUtf8(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

}  // namespace game
