/*
 * Each conversion starts from data(), the trimmed raw text, and parses it afresh, so nothing is
 * cached and the entry itself never changes. Single values go straight to ParseBool, ParseInteger
 * or ParseReal, and plain lists are cut by Split and read item by item in ParseList. Vectors share
 * the Vector and VectorList templates, while colours have their own two methods because they
 * accept two notations. The parsers only report success or failure; the To methods do the logging
 * and choose the fallback value.
 */
#include "game/data/config_data_param.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <regex>

#include "engine/core/debug.h"
#include "engine/ui/text.h"
#include "game/foundation/extensions/string_extensions.h"

namespace game {

namespace {

// Group 1 is the text between the brackets, which ToColorArray splits again. Blanks are not part
// of the pattern, so "[255,0,0]" matches but "[255, 0, 0]" and "[256,0,0]" do not.
constexpr const char* kRgbPattern =
    R"(\[(([01]?[0-9]?[0-9]|2[0-4][0-9]|25[0-5]),([01]?[0-9]?[0-9]|2[0-4][0-9]|25[0-5]),)"
    R"(([01]?[0-9]?[0-9]|2[0-4][0-9]|25[0-5])(,([01]?[0-9]?[0-9]|2[0-4][0-9]|25[0-5]))?)\])";

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The result is a view into the caller's characters, so that storage must outlive it. Text made of
// blanks alone gives an empty view.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Empty pieces are kept and there is always at least one: "" gives one empty piece, and "1,2,"
// gives "1", "2" and "".
std::vector<std::string> Split(std::string_view s, char sep) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    std::size_t at = s.find(sep, start);
    if (at == std::string_view::npos) {
      out.emplace_back(s.substr(start));
      return out;
    }
    out.emplace_back(s.substr(start, at - start));
    start = at + 1;
  }
}

// The whole trimmed text must be consumed, so "12px" fails, as does a number too large for T or
// "-1" for an unsigned T. A leading "+" is removed first because std::from_chars does not accept
// one. After a failure `out` may already hold the leading digits, so callers must go by the return
// value.
template <class T>
bool ParseInteger(std::string_view text, T& out) {
  std::string_view s = Trim(text);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// Commas are dropped wherever they stand, so "1,5" reads as 15, not 1.5. std::from_chars also
// accepts "inf" and "nan"; the isfinite test turns those away.
template <class T>
bool ParseReal(std::string_view text, T& out) {
  std::string s(Trim(text));
  // Group separators are allowed in a single number ("1,000.5").
  s.erase(std::remove(s.begin(), s.end(), ','), s.end());
  std::string_view v = s;
  if (!v.empty() && v.front() == '+') v.remove_prefix(1);
  if (v.empty()) return false;
  auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
  return ec == std::errc() && p == v.data() + v.size() && std::isfinite(out);
}

// Only the two words count, so "1" and "yes" fail and leave `out` untouched. The lambda takes
// unsigned char because std::tolower is undefined for negative values.
bool ParseBool(std::string_view text, bool& out) {
  std::string s(Trim(text));
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  if (s == "true") return out = true, true;
  if (s == "false") return out = false, true;
  return false;
}

template <class T>
bool ParseItem(std::string_view item, T& out) {
  if constexpr (std::is_same_v<T, bool>)
    return ParseBool(item, out);
  else if constexpr (std::is_same_v<T, std::uint32_t>)
    return ParseInteger(item, out);
  else if constexpr (std::is_same_v<T, int>)
    return ParseInteger(item, out);
  else
    return ParseReal(item, out);
}

// Text without a leading "#" is refused before the rich text parser sees it, which lets ToColor go
// on to try plain channel numbers.
bool ParseHtmlColor(std::string_view text, glm::vec4& out) {
  if (text.empty() || text.front() != '#') return false;
  return engine::RichText::ParseColor(text, out);
}

void LogError(const std::string& message) {
  engine::Debug::LogError("[Config] Error: '" + message + "'");
}

}  // namespace

std::string ConfigDataParam::data() const {
  return std::string(Trim(dataRaw_));
}

// The type is argument 0 and the name argument 1, although the message shows the name first.
void ConfigDataParam::LogFormattingError(std::string_view type) const {
  engine::Debug::LogError(StringExtensions::FormatWith(
      "[Config] Error: Error formatting var \"{1}\" to type \"{0}\"", type, name_));
}

// All or nothing: "1,2,x" gives no list. Empty text does too, with an error, because Split returns
// one empty item that no parser accepts.
template <class T>
std::optional<std::vector<T>> ConfigDataParam::ParseList(const char* typeName) const {
  std::vector<T> out;
  for (const std::string& item : Split(data(), ',')) {
    T value{};
    if (!ParseItem(item, value)) {
      LogFormattingError(typeName);
      return std::nullopt;
    }
    out.push_back(value);
  }
  return out;
}

// This cannot fail. Only the ends of the whole text are trimmed, so "a, b" gives "a" and " b", and
// empty text gives a list of one empty string.
std::optional<std::vector<std::string>> ConfigDataParam::ToStringArray() const {
  return Split(data(), ',');
}

bool ConfigDataParam::ToBool() const {
  bool v = false;
  if (ParseBool(data(), v)) return v;
  LogFormattingError("bool");
  return false;
}
std::optional<std::vector<bool>> ConfigDataParam::ToBoolArray() const {
  return ParseList<bool>("bool[]");
}
std::uint32_t ConfigDataParam::ToUInt() const {
  std::uint32_t v = 0;
  if (ParseInteger(data(), v)) return v;
  LogFormattingError("uint");
  return 0;
}
std::optional<std::vector<std::uint32_t>> ConfigDataParam::ToUIntArray() const {
  return ParseList<std::uint32_t>("uint[]");
}
int ConfigDataParam::ToInt() const {
  int v = 0;
  if (ParseInteger(data(), v)) return v;
  LogFormattingError("int");
  return 0;
}
std::optional<std::vector<int>> ConfigDataParam::ToIntArray() const {
  return ParseList<int>("int[]");
}
float ConfigDataParam::ToFloat() const {
  float v = 0;
  if (ParseReal(data(), v)) return v;
  LogFormattingError("float");
  return 0;
}
// The comma separates items here, whereas ToFloat skips it: "1,000.5" is 1000.5 there but the two
// items 1 and 0.5 here.
std::optional<std::vector<float>> ConfigDataParam::ToFloatArray() const {
  return ParseList<float>("float[]");
}
double ConfigDataParam::ToDouble() const {
  double v = 0;
  if (ParseReal(data(), v)) return v;
  LogFormattingError("double");
  return 0;
}
std::optional<std::vector<double>> ConfigDataParam::ToDoubleArray() const {
  return ParseList<double>("double[]");
}

// Tries "#" notation first, then integer channels divided by 255: "255,128,0" becomes about (1,
// 0.502, 0, 1), since a missing alpha stays at 255.
ConfigDataParam::Color ConfigDataParam::ToColor() const {
  std::string text = data();
  Color c{0.0f};
  if (ParseHtmlColor(text, c)) return c;
  auto items = Split(text, ',');
  int channels[4] = {0, 0, 0, 255};
  bool ok = items.size() >= 3;
  for (std::size_t i = 0; ok && i < std::min<std::size_t>(items.size(), 4); ++i) {
    // The fourth item is alpha only when there are exactly four; with five or more, the first
    // three are used and the colour stays opaque.
    if (i == 3 && items.size() != 4) break;
    ok = ParseInteger(items[i], channels[i]) && channels[i] >= 0 && channels[i] <= 255;
  }
  if (!ok) {
    LogFormattingError("Color");
    return Color{0.0f};
  }
  return Color(channels[0] / 255.0f, channels[1] / 255.0f, channels[2] / 255.0f,
               channels[3] / 255.0f);
}

// A bracketed stretch anywhere selects the group notation; otherwise the text is read as "#"
// items. A list is returned on both paths, never std::nullopt.
std::optional<std::vector<ConfigDataParam::Color>> ConfigDataParam::ToColorArray() const {
  std::string text = data();
  std::vector<Color> out;
  static const std::regex array{std::string(ArrayFormatPattern)};
  if (std::regex_search(text, array)) {
    static const std::regex rgb(kRgbPattern);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), rgb);
         it != std::sregex_iterator(); ++it) {
      auto parts = Split((*it)[1].str(), ',');
      int ch[4] = {0, 0, 0, 255};
      // The result can be ignored because the pattern has already limited each part to digits in
      // 0..255.
      for (std::size_t i = 0; i < parts.size() && i < 4; ++i) ParseInteger(parts[i], ch[i]);
      out.emplace_back(ch[0] / 255.0f, ch[1] / 255.0f, ch[2] / 255.0f, ch[3] / 255.0f);
    }
    return out;
  }
  for (const std::string& item : Split(text, ',')) {
    Color c{0.0f};
    if (!ParseHtmlColor(item, c)) {
      LogError(StringExtensions::FormatWith(
          "Asking for the Color \"{0}\" in var named \"{1}\", must be in #RRGGBBAA format.", item,
          name_));
      // A bad item keeps its place as transparent black so that later items keep their index.
      // Skipped bracket groups, in contrast, move the following ones up.
      c = Color{0.0f};
    }
    out.push_back(c);
  }
  return out;
}

// Items beyond N are ignored, so "1,2,3" read as a Vector2 is (1, 2). Negative numbers are fine
// here, but brackets are not. One bad component discards those already read.
template <int N>
glm::vec<N, float> ConfigDataParam::Vector(const char* typeName) const {
  auto items = Split(data(), ',');
  glm::vec<N, float> v(0.0f);
  bool ok = items.size() >= static_cast<std::size_t>(N);
  for (int i = 0; ok && i < N; ++i) ok = ParseReal(items[i], v[i]);
  if (!ok) {
    LogFormattingError(typeName);
    return glm::vec<N, float>(0.0f);
  }
  return v;
}

// Text without brackets gives no list, but brackets with no matching group, such as "[]" or
// "[-1,2]", give an empty list and no error.
template <int N>
std::optional<std::vector<glm::vec<N, float>>> ConfigDataParam::VectorList(
    std::string_view pattern, const char* typeName, const char* formatHint) const {
  std::string text = data();
  static const std::regex array{std::string(ArrayFormatPattern)};
  if (!std::regex_search(text, array)) {
    LogFormattingError(typeName);
    return std::nullopt;
  }
  // Built on each call because the pattern is a parameter; a static would keep the first one
  // passed for this N.
  const std::regex re{std::string(pattern)};
  std::vector<std::string> groups;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator();
       ++it)
    groups.push_back((*it)[1].str());
  std::vector<glm::vec<N, float>> out(groups.size(), glm::vec<N, float>(0.0f));
  for (std::size_t g = 0; g < groups.size(); ++g) {
    auto parts = Split(groups[g], ',');
    bool ok = parts.size() == static_cast<std::size_t>(N);
    glm::vec<N, float> v(0.0f);
    for (int i = 0; ok && i < N; ++i) ok = ParseReal(parts[i], v[i]);
    // The pattern fixes the number of parts but not their size, so a number beyond the float range
    // still ends up here. That group and all after it remain zero vectors.
    if (!ok) {
      LogError(StringExtensions::FormatWith(formatHint, name_));
      break;
    }
    out[g] = v;
  }
  return out;
}

glm::vec2 ConfigDataParam::ToVector2() const {
  return Vector<2>("Vector2");
}
glm::vec3 ConfigDataParam::ToVector3() const {
  return Vector<3>("Vector3");
}
glm::vec4 ConfigDataParam::ToVector4() const {
  return Vector<4>("Vector4");
}
std::optional<std::vector<glm::vec2>> ConfigDataParam::ToVector2Array() const {
  return VectorList<2>(Vector2Pattern, "Vector2[]",
                       "Asking for the Vector2 named \"{0}\", must be in [0,0] format.");
}
std::optional<std::vector<glm::vec3>> ConfigDataParam::ToVector3Array() const {
  return VectorList<3>(Vector3Pattern, "Vector3[]",
                       "Asking for the Vector3 named \"{0}\", must be in [0,0,0] format.");
}
std::optional<std::vector<glm::vec4>> ConfigDataParam::ToVector4Array() const {
  return VectorList<4>(Vector4Pattern, "Vector4[]",
                       "Asking for the Vector4 named \"{0}\", must be in [0,0,0,0] format.");
}

}  // namespace game
