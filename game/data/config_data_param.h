#pragma once
// A configuration setting or var as handed out: its name and raw text, converting itself to
// the type the caller asks for.
//
//   float animTime = config->Var("ui_anim_time");
//   std::optional<std::vector<glm::vec2>> points = config->Var("spawn_points");
//
// The text read is the raw text trimmed. Numbers use the culture-independent form (the
// document is the same file on every device, whatever the player's language), booleans are
// "true"/"false" in any case. A text that does not read as the asked type writes one console
// error naming the entry and the type, and the caller gets the type's default: false, 0, the
// zero vector, transparent black, or no list (std::nullopt).
//
// Lists: plain lists are split at every ","; one bad item fails the whole list. Colour lists
// are "[r,g,b(,a)]" groups (0..255; groups that do not fit are skipped) or "#RRGGBB(AA)"
// items; vector lists are "[x,y]" groups of unsigned numbers with at most two decimals.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace game {

template <class T, class... U>
concept OneOf = (std::is_same_v<T, U> || ...);
template <class T>
concept ConfigConvertible =
    OneOf<T, std::string, bool, std::uint32_t, int, float, double, glm::vec2, glm::vec3, glm::vec4,
          std::optional<std::vector<std::string>>, std::optional<std::vector<bool>>,
          std::optional<std::vector<std::uint32_t>>, std::optional<std::vector<int>>,
          std::optional<std::vector<float>>, std::optional<std::vector<double>>,
          std::optional<std::vector<glm::vec2>>, std::optional<std::vector<glm::vec3>>,
          std::optional<std::vector<glm::vec4>>>;

class ConfigDataParam {
 public:
  using Color = glm::vec4;  // r, g, b, a in 0..1

  static constexpr std::string_view ArrayFormatPattern = R"((\[.*\]))";
  static constexpr std::string_view Vector2Pattern = R"(\[(\d+(\.\d{1,2})?,\d+(\.\d{1,2})?)\])";
  static constexpr std::string_view Vector3Pattern =
      R"(\[(\d+(\.\d{1,2})?,\d+(\.\d{1,2})?,\d+(\.\d{1,2})?)\])";
  static constexpr std::string_view Vector4Pattern =
      R"(\[(\d+(\.\d{1,2})?,\d+(\.\d{1,2})?,\d+(\.\d{1,2})?,\d+(\.\d{1,2})?)\])";

  ConfigDataParam() = default;
  ConfigDataParam(std::string name, std::string data)
      : name_(std::move(name)), dataRaw_(std::move(data)) {}

  const std::string& name() const { return name_; }
  const std::string& dataRaw() const { return dataRaw_; }
  // The raw text without surrounding white space.
  std::string data() const;

  std::string ToString() const { return data(); }
  std::optional<std::vector<std::string>> ToStringArray() const;
  bool ToBool() const;
  std::optional<std::vector<bool>> ToBoolArray() const;
  std::uint32_t ToUInt() const;
  std::optional<std::vector<std::uint32_t>> ToUIntArray() const;
  int ToInt() const;
  std::optional<std::vector<int>> ToIntArray() const;
  float ToFloat() const;
  std::optional<std::vector<float>> ToFloatArray() const;
  double ToDouble() const;
  std::optional<std::vector<double>> ToDoubleArray() const;
  Color ToColor() const;
  std::optional<std::vector<Color>> ToColorArray() const;
  glm::vec2 ToVector2() const;
  std::optional<std::vector<glm::vec2>> ToVector2Array() const;
  glm::vec3 ToVector3() const;
  std::optional<std::vector<glm::vec3>> ToVector3Array() const;
  glm::vec4 ToVector4() const;
  std::optional<std::vector<glm::vec4>> ToVector4Array() const;

  // Conversion by assignment: `int n = param;`. A glm::vec4 target reads a 4-vector; use
  // ToColor for a colour.
  template <ConfigConvertible T>
  operator T() const;  // NOLINT: converting is the point

 private:
  template <class T>
  std::optional<std::vector<T>> ParseList(const char* typeName) const;
  void LogFormattingError(std::string_view type) const;
  template <int N>
  std::optional<std::vector<glm::vec<N, float>>> VectorList(std::string_view pattern,
                                                            const char* typeName,
                                                            const char* formatHint) const;
  template <int N>
  glm::vec<N, float> Vector(const char* typeName) const;

  std::string name_;
  std::string dataRaw_;
};

template <ConfigConvertible T>
ConfigDataParam::operator T() const {
  if constexpr (std::is_same_v<T, std::string>)
    return ToString();
  else if constexpr (std::is_same_v<T, bool>)
    return ToBool();
  else if constexpr (std::is_same_v<T, std::uint32_t>)
    return ToUInt();
  else if constexpr (std::is_same_v<T, int>)
    return ToInt();
  else if constexpr (std::is_same_v<T, float>)
    return ToFloat();
  else if constexpr (std::is_same_v<T, double>)
    return ToDouble();
  else if constexpr (std::is_same_v<T, glm::vec2>)
    return ToVector2();
  else if constexpr (std::is_same_v<T, glm::vec3>)
    return ToVector3();
  else if constexpr (std::is_same_v<T, glm::vec4>)
    return ToVector4();
  else if constexpr (std::is_same_v<T, std::optional<std::vector<std::string>>>)
    return ToStringArray();
  else if constexpr (std::is_same_v<T, std::optional<std::vector<bool>>>)
    return ToBoolArray();
  else if constexpr (std::is_same_v<T, std::optional<std::vector<std::uint32_t>>>)
    return ToUIntArray();
  else if constexpr (std::is_same_v<T, std::optional<std::vector<int>>>)
    return ToIntArray();
  else if constexpr (std::is_same_v<T, std::optional<std::vector<float>>>)
    return ToFloatArray();
  else if constexpr (std::is_same_v<T, std::optional<std::vector<double>>>)
    return ToDoubleArray();
  else if constexpr (std::is_same_v<T, std::optional<std::vector<glm::vec2>>>)
    return ToVector2Array();
  else if constexpr (std::is_same_v<T, std::optional<std::vector<glm::vec3>>>)
    return ToVector3Array();
  else
    return ToVector4Array();
}

}  // namespace game
