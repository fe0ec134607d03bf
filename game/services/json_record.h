#pragma once
// Reading and writing the backend's JSON records by their fixed key names.
//
// Rules shared by every record: a key the document lacks (or holds null) leaves its member at
// its default; keys without a member are ignored; a value of the wrong type throws
// nlohmann::json::exception, which the caller turns into an error for that one record. Member
// order inside documents is kept (ordered_json), because some tables are read in document order.
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

namespace game {

using Json = nlohmann::ordered_json;

// Whether the JSON number `value` fits the arithmetic member type T. The library converts a
// number by a plain cast: a floating value past an integer's range (1e39 into an int, -1.5 into
// an unsigned) or past a float's is undefined behaviour, and an integer past the member's range
// wraps into a wrong value. Records come from the backend and from files, so neither may happen.
template <class T>
bool NumberFits(const Json& value) {
  if (value.is_number_float()) {
    const double d = value.get<double>();
    if constexpr (std::is_floating_point_v<T>) {
      return !std::isfinite(d) || std::abs(d) <= static_cast<double>(std::numeric_limits<T>::max());
    } else {
      // The cast truncates toward zero; the truncated value must lie in [min, max]. Both bounds
      // are exact in a double: min is 0 or a negative power of two, max + 1 a power of two.
      const double t = std::trunc(d);
      return std::isfinite(d) && t >= static_cast<double>(std::numeric_limits<T>::min()) &&
             t < std::ldexp(1.0, std::numeric_limits<T>::digits);
    }
  }
  if constexpr (std::is_integral_v<T>) {
    if (value.is_number_unsigned()) return std::in_range<T>(value.get<std::uint64_t>());
    if (value.is_number_integer()) return std::in_range<T>(value.get<std::int64_t>());
  }
  return true;
}

// Refuses a number that does not fit the member it is read into (see NumberFits).
template <class T>
void CheckNumberFits(const Json& value, std::string_view key) {
  if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
    if (value.is_number() && !NumberFits<T>(value))
      throw Json::out_of_range::create(
          406, "the number of \"" + std::string(key) + "\" does not fit its field", &value);
  }
}

// Reads `key` into `out` when the document has it.
template <class T>
void ReadKey(const Json& j, std::string_view key, T& out) {
  if (!j.is_object()) throw Json::type_error::create(302, "a record must be a JSON object", &j);
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return;
  CheckNumberFits<T>(*it, key);
  it->get_to(out);
}

// An optional record: absent (or null) leaves it empty.
template <class T>
void ReadKey(const Json& j, std::string_view key, std::optional<T>& out) {
  if (!j.is_object()) throw Json::type_error::create(302, "a record must be a JSON object", &j);
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return;
  CheckNumberFits<T>(*it, key);
  T value;
  it->get_to(value);
  out = std::move(value);
}

// A map kept in document order; JSON form: an object. Integer keys are written as decimal member
// names; a member name that is not a decimal integer is a type error.
template <class K, class V>
class OrderedMap {
 public:
  using Entry = std::pair<K, V>;

  const V* Find(const K& key) const {
    for (const auto& [k, v] : entries_)
      if (k == key) return &v;
    return nullptr;
  }
  bool Contains(const K& key) const { return Find(key) != nullptr; }
  // Replaces the value of an existing key in place, else appends.
  void Set(K key, V value) {
    for (auto& [k, v] : entries_)
      if (k == key) {
        v = std::move(value);
        return;
      }
    entries_.emplace_back(std::move(key), std::move(value));
  }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
};

namespace json_detail {
inline int ParseIntKey(const std::string& text, const Json& context) {
  int value = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (!text.empty() && *first == '+') ++first;
  auto [ptr, ec] = std::from_chars(first, last, value);
  if (text.empty() || ec != std::errc{} || ptr != last)
    throw Json::type_error::create(302, "map key '" + text + "' is not a decimal integer",
                                   &context);
  return value;
}
template <class K>
K KeyFrom(const std::string& text, const Json& context) {
  if constexpr (std::is_same_v<K, int>)
    return ParseIntKey(text, context);
  else
    return K(text);
}
template <class K>
std::string KeyText(const K& key) {
  if constexpr (std::is_same_v<K, int>)
    return std::to_string(key);
  else
    return std::string(key);
}
}  // namespace json_detail

template <class K, class V>
void from_json(const Json& j, OrderedMap<K, V>& map) {
  if (!j.is_object()) throw Json::type_error::create(302, "a map must be a JSON object", &j);
  OrderedMap<K, V> read;
  for (auto it = j.begin(); it != j.end(); ++it)
    read.Set(json_detail::KeyFrom<K>(it.key(), j), it.value().template get<V>());
  map = std::move(read);
}

template <class K, class V>
void to_json(Json& j, const OrderedMap<K, V>& map) {
  j = Json::object();
  for (const auto& [k, v] : map) j[json_detail::KeyText(k)] = v;
}

// A colour text: optional "#", then RRGGBB or RRGGBBAA. Reads only; a text that is not such a
// colour is a type error of the record.
struct JsonColor {
  glm::vec4 value{1.0f, 1.0f, 1.0f, 1.0f};
};
void from_json(const Json& j, JsonColor& color);

// Reads a JSON document from outside with the bounded reader, or nothing (with the reader's
// message in `error`).
std::optional<Json> ParseJson(std::string_view text, std::string* error = nullptr);

}  // namespace game

namespace glm {
// 2-vectors are objects with number members "x" and "y".
inline void from_json(const game::Json& j, vec2& v) {
  game::ReadKey(j, "x", v.x);
  game::ReadKey(j, "y", v.y);
}
inline void to_json(game::Json& j, const vec2& v) {
  j = game::Json{{"x", v.x}, {"y", v.y}};
}
}  // namespace glm
