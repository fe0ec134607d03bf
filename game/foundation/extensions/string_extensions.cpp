/*
 * Formats, converts, cleans and encrypts UTF-8 text. Number parsing, casing and pattern checks go
 * through ICU: the text becomes UTF-16, is worked on there and, for casing, is turned back into
 * UTF-8. Conversions answer unreadable content with a default, zero or an empty optional, while
 * the encryption pair throws for an empty text or key. The state kept between calls is the
 * per-thread number formatters and the two compiled patterns. Larger operations build on smaller
 * ones, as colour channels do on HexToInt and the HTML conversion on ReplaceAll.
 */
#include "game/foundation/extensions/string_extensions.h"

#include <unicode/numberformatter.h>
#include <unicode/numfmt.h>
#include <unicode/regex.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <memory>

#include "engine/core/debug.h"
#include "game/foundation/extensions/date_time_format.h"
#include "game/foundation/extensions/icu_text.h"
#include "platform/crypto/rsa_key_store.h"

namespace game {
namespace {

constexpr std::string_view kWhite = " \t\r\n\f\v";

std::string_view Trim(std::string_view s) {
  const auto first = s.find_first_not_of(kWhite);
  // A text of white space only must leave here, because substr with npos as its start would throw.
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kWhite) - first + 1);
}

std::string Replaced(std::string_view text, char find, char with) {
  std::string out(text);
  std::replace(out.begin(), out.end(), find, with);
  return out;
}

void AppendUtf8(std::string& out, UChar32 code) {
  std::array<char, U8_MAX_LENGTH> buffer{};
  int32_t length = 0;
  UBool error = false;
  // Writes the one to four bytes of the code point and moves length along. A value that UTF-8
  // cannot hold sets error instead, and then nothing is appended.
  U8_APPEND(buffer.data(), length, U8_MAX_LENGTH, code, error);
  if (!error) out.append(buffer.data(), static_cast<std::size_t>(length));
}

// Number parsing in a culture: one ICU formatter per culture for the run.
std::optional<double> ParseNumber(std::string_view value) {
  const CultureInfo& culture = CultureInfo::CurrentCulture();
  // Each thread has its own map, so formatters are used without a lock.
  thread_local std::map<std::string, std::unique_ptr<icu::NumberFormat>> cache;
  // A culture seen for the first time gets a null entry here. If creating the formatter fails, the
  // entry stays null and the next call tries again.
  auto& format = cache[culture.Name()];
  UErrorCode status = U_ZERO_ERROR;
  if (!format) {
    format.reset(icu::NumberFormat::createInstance(culture.Locale(), status));
    if (U_FAILURE(status) || !format) {
      format.reset();
      return std::nullopt;
    }
    format->setParseIntegerOnly(false);
    format->setLenient(false);
  }
  const icu::UnicodeString text = ToUnicode(Trim(value));
  if (text.isEmpty()) return std::nullopt;
  icu::Formattable result;
  icu::ParsePosition position(0);
  format->parse(text, result, position);
  // ICU stops quietly at the first character it cannot use, so the whole text must have been
  // consumed: "12abc" stops at index 2 of 5 and is refused. This is also why the white space is
  // trimmed beforehand.
  if (position.getErrorIndex() >= 0 || position.getIndex() != text.length()) return std::nullopt;
  status = U_ZERO_ERROR;
  const double number = result.getDouble(status);
  if (U_FAILURE(status)) return std::nullopt;
  return number;
}

// The caller owns the returned pattern. A pattern that does not compile gives null, which Matches
// takes as "no match".
const icu::RegexPattern* Compile(const char* pattern) {
  UParseError parseError{};
  UErrorCode status = U_ZERO_ERROR;
  icu::RegexPattern* compiled =
      icu::RegexPattern::compile(icu::UnicodeString::fromUTF8(pattern), 0, parseError, status);
  return U_SUCCESS(status) ? compiled : nullptr;
}

bool Matches(const icu::RegexPattern* pattern, std::string_view text, bool whole) {
  if (!pattern) return false;
  UErrorCode status = U_ZERO_ERROR;
  // The matcher refers to this string without copying it, so the string must outlive the matcher;
  // declared first, it is destroyed last.
  const icu::UnicodeString input = ToUnicode(text);
  std::unique_ptr<icu::RegexMatcher> matcher(pattern->matcher(input, status));
  if (U_FAILURE(status)) return false;
  // With whole set, the pattern must cover the entire text; otherwise a match anywhere in it is
  // enough.
  const bool found = whole ? matcher->matches(status) : matcher->find(status);
  return U_SUCCESS(status) && found;
}

constexpr glm::vec4 kWhiteColor(1.0f, 1.0f, 1.0f, 1.0f);

}  // namespace

// [SECTION] Formatting and plain operations

std::string StringExtensions::Composite(std::string_view text, std::span<const FormatArgument> args,
                                        const CultureInfo& culture) {
  std::string error;
  if (auto formatted = FormatComposite(text, args, culture, &error)) return std::move(*formatted);
  // A broken format in content must not take the screen down: show the text as it is.
  engine::Debug::LogWarning("[Text] cannot format \"" + std::string(text) + "\": " + error +
                            "; the text is shown unformatted.");
  return std::string(text);
}

std::string StringExtensions::FormatWith(std::string_view text,
                                         const std::vector<std::string>& args) {
  std::vector<FormatArgument> list;
  list.reserve(args.size());
  for (const auto& arg : args) list.push_back({arg});
  return Composite(text, list, CultureInfo::CurrentCulture());
}

std::string StringExtensions::ReplaceAll(std::string_view text, std::string_view find,
                                         std::string_view with) {
  std::string out(text);
  // An empty search text matches at every position, so the loop below would never end.
  if (find.empty()) return out;
  // The search resumes behind the inserted text, so replacing "a" by "aa" in "aba" gives "aabaa"
  // and stops, even though the replacement contains the search text.
  for (auto at = out.find(find); at != std::string::npos; at = out.find(find, at + with.size()))
    out.replace(at, find.size(), with);
  return out;
}

std::string StringExtensions::SlugEncode(std::string_view value) {
  return Replaced(value, ' ', '_');
}
std::string StringExtensions::SlugDecode(std::string_view value) {
  return Replaced(value, '_', ' ');
}

// [SECTION] Conversions

int StringExtensions::ToInteger(std::string_view value, int defaultvalue) {
  const auto number = ParseNumber(value);
  // A culture's not-a-number symbol can parse successfully, but it has no integer value and would
  // slip through both range checks below.
  if (!number || std::isnan(*number)) return defaultvalue;
  const double truncated = std::trunc(*number);
  // The limits are compared as doubles before the cast, because casting a double outside the int
  // range is undefined. So 3000000000 becomes 2147483647, infinities saturate as well, and -2.7 is
  // cut to -2.
  if (truncated >= static_cast<double>(std::numeric_limits<int>::max())) {
    return std::numeric_limits<int>::max();
  }
  if (truncated <= static_cast<double>(std::numeric_limits<int>::min())) {
    return std::numeric_limits<int>::min();
  }
  return static_cast<int>(truncated);
}

double StringExtensions::ToDouble(std::string_view value, double defaultvalue) {
  // Unlike ToInteger, this passes infinities and not-a-number on to the caller as parsed.
  return ParseNumber(value).value_or(defaultvalue);
}

std::optional<DateTime> StringExtensions::ToDateTime(std::string_view value,
                                                     std::optional<DateTime> defaultvalue) {
  auto parsed = DateTimeFormat::Parse(value, CultureInfo::CurrentCulture());
  return parsed ? parsed : defaultvalue;
}

std::optional<bool> StringExtensions::ToBoolean(std::string_view value) {
  // Only the text is lowered, so the word passed in must already be in lower case.
  auto is = [](std::string_view text, std::string_view word) {
    return text.size() == word.size() &&
           std::equal(text.begin(), text.end(), word.begin(), [](char a, char b) {
             return std::tolower(static_cast<unsigned char>(a)) == b;
           });
  };
  // The one-letter forms are tested before trimming, so " true " is accepted but " t " gives an
  // empty result.
  if (is(value, "t")) return true;
  if (is(value, "f")) return false;
  const std::string_view trimmed = Trim(value);
  if (is(trimmed, "true")) return true;
  if (is(trimmed, "false")) return false;
  return std::nullopt;
}

int StringExtensions::HexToInt(std::string_view value) {
  const std::string_view digits = Trim(value);
  std::uint64_t number = 0;
  // Parsing into 64 bits lets the check below see values that are too large for 32. from_chars
  // takes no "0x" prefix: in "0x1F" it reads the 0 and stops at the x, so the end check fails and
  // the result is 0.
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number, 16);
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() ||
      number > 0xFFFFFFFFull) {
    return 0;
  }
  // Going through the unsigned 32-bit type keeps the bit pattern, so "FFFFFFFF" becomes -1 and
  // "80000000" becomes -2147483648.
  return static_cast<int>(static_cast<std::uint32_t>(number));
}

// [SECTION] Casing and shortening

std::string StringExtensions::ToUpperLowerNameVariant(std::string_view value) {
  if (value.empty()) return {};
  icu::UnicodeString text = ToUnicode(value);
  // Everything is lowered first, so capitals remain only where the loop sets them: "JOHN
  // SMITH-JONES" becomes "John Smith-Jones".
  text.toLower(CultureInfo::CurrentCulture().Locale());
  bool upper = true;
  for (int32_t i = 0; i + 1 < text.length(); ++i) {
    const char16_t c = text.charAt(i);
    if (upper) {
      // u_toupper maps one code point to one code point, so the text keeps its length and the
      // index stays in step. Half of a surrogate pair is no character by itself and is left as it
      // is.
      if (!U16_IS_SURROGATE(c)) text.setCharAt(i, static_cast<char16_t>(u_toupper(c)));
      upper = false;
    } else if (c == u' ' || c == u'-' || c == u'.' || c == u':' || c == u'\n') {
      upper = true;
    }
  }
  return ToUtf8(text);
}

std::string StringExtensions::ToTitleCase(std::string_view mText, bool eachWord) {
  const icu::Locale& locale = CultureInfo::CurrentCulture().Locale();
  icu::UnicodeString text = ToUnicode(mText);
  if (eachWord) {
    text.toLower(locale);
    // With no break iterator passed, ICU finds the word starts with its own one for the locale.
    text.toTitle(nullptr, locale);
    return ToUtf8(text);
  }
  if (text.isEmpty()) return {};
  if (text.countChar32() == 1) return ToUtf8(text.toLower(locale));
  // Steps over one code point rather than one UTF-16 unit, so a leading surrogate pair is not torn
  // apart.
  const int32_t second = text.moveIndex32(0, 1);
  icu::UnicodeString first(text, 0, second), rest(text, second);
  // The two pieces are cased separately because upper-casing can change the length, as when "ß"
  // becomes "SS". "hELLO wORLD" ends as "Hello world".
  first.toUpper(locale);
  rest.toLower(locale);
  return ToUtf8(first + rest);
}

std::string StringExtensions::Truncate(std::string_view text, int maxLength) {
  // At 3 or less there is no room for any text beside the dots.
  if (maxLength <= 3) return std::string(text);
  // Count characters, not bytes, so a cut never splits one.
  std::size_t count = 0;
  std::size_t keepEnd = 0;
  for (int32_t i = 0; i < static_cast<int32_t>(text.size());) {
    UChar32 c = 0;
    U8_NEXT(text.data(), i, static_cast<int32_t>(text.size()), c);
    ++count;
    // Remembers the byte offset just behind character number maxLength - 3, the place to cut. The
    // loop still runs to the end, since the total count decides whether a cut is needed at all.
    if (count == static_cast<std::size_t>(maxLength - 3)) keepEnd = static_cast<std::size_t>(i);
  }
  if (count <= static_cast<std::size_t>(maxLength)) return std::string(text);
  // For "Hello world" and a maxLength of 9, the first 6 characters are "Hello "; the loop below
  // removes the space, and the result is "Hello...".
  std::string out(text.substr(0, keepEnd));
  // Trailing white space goes (code point by code point, from the end).
  while (!out.empty()) {
    int32_t end = static_cast<int32_t>(out.size());
    UChar32 c = 0;
    // Moves end back to the start of the last code point, so the resize removes a multi-byte space
    // as a whole.
    U8_PREV(out.data(), 0, end, c);
    if (!u_isUWhiteSpace(c)) break;
    out.resize(static_cast<std::size_t>(end));
  }
  return out + "...";
}

// [SECTION] Colours

bool StringExtensions::HexToColor(std::string_view value, glm::vec4& color) {
  std::string hex;
  for (char c : value) {
    if (c != '#') hex += c;
  }
  // Six digits give an opaque colour and eight add alpha; seven would leave half an alpha pair.
  // Digits beyond the eighth are ignored.
  if (hex.size() < 6 || hex.size() == 7) {
    color = kWhiteColor;
    return false;
  }
  auto channel = [&](std::size_t at) {
    // Each pair of digits is one channel: "#FF8000" gives 255, 128 and 0, which is about 1, 0.502
    // and 0, with alpha 1.
    return static_cast<float>(HexToInt(std::string_view(hex).substr(at, 2))) / 255.0f;
  };
  color = glm::vec4(channel(0), channel(2), channel(4), hex.size() > 6 ? channel(6) : 1.0f);
  return true;
}

bool StringExtensions::RgbaToColor(std::string_view value, glm::vec4& color) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const auto comma = value.find(',', start);
    // For the last part comma is npos, and the huge count that results is cut by substr to the end
    // of the text.
    parts.push_back(Trim(value.substr(start, comma - start)));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  // Set before any check, so each failing return below leaves white behind.
  color = kWhiteColor;
  if (parts.size() < 3) return false;
  std::array<int, 4> channels{0, 0, 0, 255};
  // Alpha is read only when there are exactly four parts; otherwise the first three are used and
  // alpha stays 255. "255, 128, 0" therefore gives an opaque orange.
  const std::size_t used = parts.size() == 4 ? 4 : 3;
  for (std::size_t i = 0; i < used; ++i) {
    // from_chars does not accept a leading plus, so it is taken off here.
    const std::string_view part = parts[i].starts_with('+') ? parts[i].substr(1) : parts[i];
    int number = -1;
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), number);
    if (part.empty() || ec != std::errc() || end != part.data() + part.size() || number < 0 ||
        number > 255) {
      return false;
    }
    channels[i] = number;
  }
  color = glm::vec4(channels[0], channels[1], channels[2], channels[3]) / 255.0f;
  return true;
}

// [SECTION] Validation

bool StringExtensions::IsValidUrl(std::string_view text) {
  // Compiled on the first call and kept for later ones. Should it fail to compile, the pointer
  // stays null and every text is reported as not matching.
  static const std::unique_ptr<const icu::RegexPattern> pattern(
      Compile(R"(http(s)?://([\w\-]+\.)+[\w\-]+(/[\w\- ./?%&=]*)?)"));
  return Matches(pattern.get(), text, false);
}

bool StringExtensions::IsValidEmailAddress(std::string_view email) {
  static const std::unique_ptr<const icu::RegexPattern> pattern(
      Compile(R"(^[\w\-\.]+@([\w\-]+\.)+[\w\-]{2,4}$)"));
  return Matches(pattern.get(), email, true);
}

// [SECTION] Mark-up and names

std::string StringExtensions::StripHtml(std::string_view value) {
  // Equivalent of removing every match of "<.*?>" (no match spans a line feed), written as a
  // scan because labels strip their text every time it changes.
  std::string out;
  out.reserve(value.size());
  std::size_t noCloseBefore = 0;  // a "<" before this line end has no ">" on its line
  for (std::size_t i = 0; i < value.size();) {
    if (value[i] == '<' && i >= noCloseBefore) {
      // Stops at whichever comes first, the closing bracket or the line feed. In "<a<b>" the
      // search from the first "<" finds the ">", so the inner "<" is removed with the rest.
      const std::size_t end = value.find_first_of(">\n", i + 1);
      if (end != std::string_view::npos && value[end] == '>') {
        i = end + 1;
        continue;
      }
      // Later "<" characters on this line are copied without another search, which keeps the scan
      // linear. In "a<b<c\n<i>x" the first "<" sets this to 5, the second is copied at once, and
      // "<i>" on the next line is still removed, giving "a<b<c\nx".
      noCloseBefore = end == std::string_view::npos ? value.size() : end;
    }
    out += value[i++];
  }
  return out;
}

std::string StringExtensions::FromHtml(std::string_view value) {
  static constexpr std::pair<std::string_view, std::string_view> kReplacements[] = {
      {"<p>", ""},         {"</p>", "\n\n"},
      {"<strong>", "<b>"}, {"</strong>", "</b>"},
      {"<em>", "<i>"},     {"</em>", "</i>"},
      {"</a>", ""},        {"<br />", "\n"},
      {"&nbsp;", " "},     {"<!--[if !supportEndnotes]-->", ""},
  };
  // Line feeds of the source are dropped, because line breaks in the result come from the "</p>"
  // and "<br />" tags.
  std::string text;
  for (char c : value) {
    if (c != '\n') text += c;
  }
  while (text.ends_with("</p>")) text.resize(text.size() - 4);
  // Runs after the closing paragraph tags at the end are gone, as each would otherwise leave two
  // trailing line feeds. "<p>Hi <em>you</em></p>" becomes "Hi <i>you</i>".
  for (const auto& [find, with] : kReplacements) text = ReplaceAll(text, find, with);

  // Numeric character references "&#65;" become their character (up to U+FFFF; references that
  // are too large, or name a lone surrogate that UTF-8 cannot hold, stay as they are).
  std::string decoded;
  // Decoding into a second string means a decoded character is never read again as the start of a
  // reference: "&#38;#65;" gives "&#65;" and not "A".
  decoded.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (text.compare(i, 2, "&#") == 0) {
      std::size_t j = i + 2;
      while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
      // Needs at least one digit and the closing semicolon, so "&#;" and "&#65" are copied
      // unchanged.
      if (j > i + 2 && j < text.size() && text[j] == ';') {
        std::int32_t code = 0;
        const auto [end, ec] = std::from_chars(text.data() + i + 2, text.data() + j, code);
        if (ec == std::errc() && end == text.data() + j && code <= 0xFFFF &&
            !U_IS_SURROGATE(code)) {
          AppendUtf8(decoded, code);
          i = j + 1;
          continue;
        }
      }
    }
    decoded += text[i++];
  }

  // Opening anchors: from the first "<a" of a line to the last "\">" on it (a greedy match).
  std::string out;
  out.reserve(decoded.size());
  // The start may equal the size when the text ends in a line feed. That last, empty line is then
  // handled and ends the loop, so the line feed is kept.
  for (std::size_t lineStart = 0; lineStart <= decoded.size();) {
    std::size_t lineEnd = decoded.find('\n', lineStart);
    if (lineEnd == std::string::npos) lineEnd = decoded.size();
    std::string_view line(decoded.data() + lineStart, lineEnd - lineStart);
    const auto open = line.find("<a");
    const auto close = line.rfind("\">");
    // The end must lie behind the "<a" itself; a closing mark earlier on the line does not count.
    // "See <a href="x">here" becomes "See here", the "</a>" having been removed by the table
    // above.
    if (open != std::string_view::npos && close != std::string_view::npos && close >= open + 2) {
      out += line.substr(0, open);
      out += line.substr(close + 2);
    } else {
      out += line;
    }
    if (lineEnd == decoded.size()) break;
    out += '\n';
    lineStart = lineEnd + 1;
  }
  return out;
}

std::string StringExtensions::ToValidFileName(std::string_view value) {
  std::string out(value);
  for (char& c : out) {
    // Where char is signed, the bytes of non-ASCII characters are negative and would count as
    // control characters. As unsigned values they are 0x80 or more and stay untouched.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F ||
        std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos) {
      c = '_';
    }
  }
  // Applies to names made of dots alone: ".." becomes "__", while "..a" keeps its dots. An empty
  // name stays empty.
  if (!out.empty() && out.find_first_not_of('.') == std::string::npos) {
    std::fill(out.begin(), out.end(), '_');
  }
  return out;
}

// [SECTION] Encryption

std::optional<std::string> StringExtensions::Encrypt(std::string_view stringToEncrypt,
                                                     std::string_view key,
                                                     const std::filesystem::path& keyFolder,
                                                     std::string* error) {
  if (stringToEncrypt.empty()) {
    throw std::invalid_argument("An empty string value cannot be encrypted.");
  }
  if (key.empty()) {
    throw std::invalid_argument(
        "Cannot encrypt using an empty key. Please supply an encryption key.");
  }
  const platform::crypto::RsaKeyStore store(keyFolder);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(stringToEncrypt.data());
  const auto cipher = store.Encrypt(key, {bytes, stringToEncrypt.size()}, error);
  if (!cipher) return std::nullopt;
  std::string out;
  // Each byte takes two digits and a dash, except that the first has no dash: the bytes 10 and 255
  // become "0A-FF".
  out.reserve(cipher->size() * 3);
  for (std::size_t i = 0; i < cipher->size(); ++i) {
    if (i > 0) out += '-';
    out += fmt::format("{:02X}", (*cipher)[i]);
  }
  return out;
}

std::optional<std::string> StringExtensions::Decrypt(std::string_view stringToDecrypt,
                                                     std::string_view key,
                                                     const std::filesystem::path& keyFolder,
                                                     std::string* error) {
  if (stringToDecrypt.empty()) {
    throw std::invalid_argument("An empty string value cannot be decrypted.");
  }
  if (key.empty()) {
    throw std::invalid_argument(
        "Cannot decrypt using an empty key. Please supply a decryption key.");
  }
  platform::crypto::Bytes cipher;
  // Undoes the format written by Encrypt, piece by piece between dashes: "0A-FF" gives 10 and 255.
  // Digits in lower case and single digits are read too.
  for (std::size_t start = 0;;) {
    const auto dash = stringToDecrypt.find('-', start);
    const std::string_view piece = stringToDecrypt.substr(start, dash - start);
    unsigned int byte = 0;
    const auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), byte, 16);
    // An empty piece, as left by a doubled or trailing dash, fails here like any other damaged
    // byte, before the key store is used.
    if (piece.empty() || piece.size() > 2 || ec != std::errc() ||
        end != piece.data() + piece.size()) {
      if (error) *error = "damaged cipher text: \"" + std::string(piece) + "\" is no hex byte";
      return std::nullopt;
    }
    cipher.push_back(static_cast<std::uint8_t>(byte));
    if (dash == std::string_view::npos) break;
    start = dash + 1;
  }
  const platform::crypto::RsaKeyStore store(keyFolder);
  const auto plain = store.Decrypt(key, cipher, error);
  if (!plain) return std::nullopt;
  // Built from the byte range and not from a C string, so zero bytes in the text are kept.
  return std::string(plain->begin(), plain->end());
}

}  // namespace game
