#pragma once
// Operations on sequences, maps and the Features flags: membership, random order, walks, sums,
// delimiter-separated text, map merges and the kinds held in a Features value.
#include <algorithm>
#include <chrono>
#include <concepts>
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <ranges>
#include <string>
#include <string_view>
#include <vector>

#include "game/services/features.h"

namespace game {

// One column of ToCSVString: a header name and a reader giving the value's text, or no value.
template <class Record>
struct CsvColumn {
  std::string name;
  std::function<std::optional<std::string>(const Record&)> read;
};

class LinqExtensions {
 public:
  template <class T, std::ranges::input_range R>
  static bool In(const T& value, const R& values) {
    return std::ranges::find(values, value) != std::ranges::end(values);
  }
  template <class T>
  static bool In(const T& value, std::initializer_list<T> values) {
    return std::ranges::find(values, value) != values.end();
  }

  // The elements in a random order, from a generator seeded from the clock.
  template <std::ranges::input_range R>
  static auto Randomize(const R& sequence) {
    std::vector<std::ranges::range_value_t<R>> out(std::ranges::begin(sequence),
                                                   std::ranges::end(sequence));
    std::mt19937 random(
        static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::ranges::shuffle(out, random);
    return out;
  }

  // Calls the action on every element in order; an exception from it ends the walk and reaches
  // the caller.
  template <std::ranges::input_range R, class Action>
  static void ForEach(R&& sequence, Action&& action) {
    for (auto&& element : sequence) std::invoke(action, element);
  }

  // Integer sums wrap on overflow; float sums add in single precision, in order.
  template <std::ranges::input_range R, class Selector>
  requires std::same_as < std::invoke_result_t<Selector&, std::ranges::range_reference_t<R>>,
  int > static int Sum(const R& sequence, Selector selector) {
    std::uint32_t total = 0;
    for (auto&& element : sequence)
      total += static_cast<std::uint32_t>(std::invoke(selector, element));
    return static_cast<int>(total);
  }
  template <std::ranges::input_range R, class Selector>
  requires std::same_as < std::invoke_result_t<Selector&, std::ranges::range_reference_t<R>>,
  float > static float Sum(const R& sequence, Selector selector) {
    float total = 0.0f;
    for (auto&& element : sequence) total += std::invoke(selector, element);
    return total;
  }

  // Delimiter-separated lines: a header of the column names ("_" shown as " "), then one line
  // per record; every value and name is followed by the delimiter and every line ends in "\n".
  // Inside values "\r" becomes "\f", "\n" becomes " \f", "_" becomes " ", and the trimmed
  // delimiter becomes a look-alike (";" -> ":", "," -> U+00B8, otherwise U+037E). A record
  // without a value in a column gets `nullvalue`. A delimiter of white space only throws
  // std::invalid_argument once a value is written.
  template <class Record>
  static std::string ToCSVString(const std::vector<Record>& data,
                                 const std::vector<CsvColumn<Record>>& columns,
                                 std::string_view delimiter = "; ",
                                 std::string_view nullvalue = {}) {
    std::string out;
    for (const auto& column : columns) {
      out += Replaced(column.name, "_", " ");
      out += delimiter;
    }
    if (!columns.empty()) out += "\n";
    const std::string search = Trimmed(delimiter);
    const std::string replacement = search == ";" ? ":" : search == "," ? "\u00B8" : "\u037E";
    for (const auto& record : data) {
      for (const auto& column : columns) {
        std::optional<std::string> value;
        try {
          value = column.read(record);
        } catch (...) {
          value.reset();  // a failing read counts as no value
        }
        if (!value) {
          out += nullvalue;
        } else {
          if (search.empty())
            throw std::invalid_argument("String cannot be of zero length. (Parameter 'oldValue')");
          std::string text = Replaced(*value, "\r", "\f");
          text = Replaced(text, "\n", " \f");
          text = Replaced(text, "_", " ");
          out += Replaced(text, search, replacement);
        }
        out += delimiter;
      }
      out += "\n";
    }
    return out;
  }

 private:
  static std::string Replaced(std::string_view text, std::string_view find, std::string_view with);
  static std::string Trimmed(std::string_view text);
};

class DictionaryExtensions {
 public:
  // Every entry of source, then those of target whose key source lacks; neither changes.
  template <class Map>
  static Map Merge(const Map& source, const Map& target) {
    Map out = source;
    for (const auto& entry : target) out.insert(entry);
    return out;
  }
};

class FeaturesExtensions {
 public:
  // Every flag of `features` is set in `instance` (true for None).
  static bool Contains(Features instance, Features features) {
    return (instance & features) == features;
  }
  // The named flags set, in ascending order; None is never included.
  static std::vector<Features> GetValues(Features instance);
};

}  // namespace game
