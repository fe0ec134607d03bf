/*
 * Pins down the collection helpers: membership, walking, summing, shuffling, CSV text, merging,
 * feature flags and a dictionary with two keys. The tests work on plain values, need no engine and
 * share just the CSV row type and its column table. Much of what they fix is edge behaviour, such
 * as missing cells, separators inside values, integer wrap and lookups that insert.
 */
#include "game/foundation/extensions/collection_extensions.h"

#include <gtest/gtest.h>

#include <list>
#include <map>
#include <stdexcept>

#include "game/foundation/extensions/multi_key_dictionary.h"

namespace game {
namespace {

struct Row {
  std::optional<std::string> a_b;
  std::optional<int> c;
};

// A column pairs a header with a getter that returns optional text. An empty optional marks a
// missing cell, which is printed as the null text given to ToCSVString.
const std::vector<CsvColumn<Row>> kColumns = {
    {"A_b", [](const Row& r) { return r.a_b; }},
    {"C",
     [](const Row& r) -> std::optional<std::string> {
       if (!r.c) return std::nullopt;
       return std::to_string(*r.c);
     }},
};

TEST(LinqExtensions, MembershipWalksAndSums) {
  EXPECT_TRUE(LinqExtensions::In(3, {1, 2, 3}));
  EXPECT_FALSE(LinqExtensions::In(std::string("x"), std::vector<std::string>{"a", "b"}));

  std::vector<int> seen;
  LinqExtensions::ForEach(std::list<int>{3, 1, 2}, [&](int v) { seen.push_back(v); });
  EXPECT_EQ(seen, (std::vector<int>{3, 1, 2}));
  seen.clear();
  // An exception from the callback passes through ForEach and ends the walk: 1 is recorded, 2
  // throws and 3 is never reached.
  EXPECT_THROW(LinqExtensions::ForEach(std::vector<int>{1, 2, 3},
                                       [&](int v) {
                                         if (v == 2) throw std::runtime_error("stop");
                                         seen.push_back(v);
                                       }),
               std::runtime_error);
  EXPECT_EQ(seen, (std::vector<int>{1}));

  const std::vector<int> none;
  EXPECT_EQ(LinqExtensions::Sum(none, [](int v) { return v; }), 0);
  EXPECT_EQ(LinqExtensions::Sum(std::vector<int>{2147483647, 1}, [](int v) { return v; }),
            -2147483647 - 1);  // wraps
  EXPECT_FLOAT_EQ(LinqExtensions::Sum(std::vector<float>{0.5f, 0.25f}, [](float v) { return v; }),
                  0.75f);

  const std::vector<int> ordered{1, 2, 3, 4, 5, 6, 7, 8};
  auto shuffled = LinqExtensions::Randomize(ordered);
  // A shuffle may give any order, even the original one, so the result is sorted again to check
  // that no element was lost or doubled.
  std::ranges::sort(shuffled);
  EXPECT_EQ(shuffled, ordered);
}

TEST(LinqExtensions, CsvLines) {
  // Underscores in headers and values become spaces, and a separator follows the last cell too.
  // The semicolon inside the value turns into a colon so that it cannot split the cell.
  EXPECT_EQ(LinqExtensions::ToCSVString(std::vector<Row>{{"x;y", std::nullopt}}, kColumns),
            "A b; C; \nx:y; ; \n");
  // With a comma as separator, the comma in the value becomes U+00B8, and the CR LF pair becomes
  // form feed, space, form feed, which keeps the row on one line.
  EXPECT_EQ(LinqExtensions::ToCSVString(std::vector<Row>{{"a,b_c\r\nd", 5}}, kColumns, ",", "-"),
            "A b,C,\na\u00B8b c\f \fd,5,\n");
  EXPECT_EQ(LinqExtensions::ToCSVString(std::vector<Row>{{std::nullopt, std::nullopt}}, kColumns,
                                        "|", "NULL"),
            "A b|C|\nNULL|NULL|\n");
  EXPECT_EQ(LinqExtensions::ToCSVString(std::vector<Row>{{"a|b", 1}}, kColumns, "|"),
            "A b|C|\na\u037Eb|1|\n");
  // A separator made of blanks alone is refused.
  EXPECT_THROW(LinqExtensions::ToCSVString(std::vector<Row>{{"v", 1}}, kColumns, "  "),
               std::invalid_argument);
}

TEST(DictionaryExtensions, MergeKeepsSourceOnSharedKeys) {
  const std::map<std::string, int> source{{"a", 1}, {"b", 2}}, target{{"b", 9}, {"c", 3}};
  // The shared key "b" keeps 2 from the source, not 9 from the target. The result is a new map and
  // both inputs stay as they were.
  EXPECT_EQ(DictionaryExtensions::Merge(source, target),
            (std::map<std::string, int>{{"a", 1}, {"b", 2}, {"c", 3}}));
  EXPECT_EQ(source.size(), 2u);
  EXPECT_EQ(target.at("b"), 9);
}

TEST(FeaturesExtensions, ContainsAndValues) {
  EXPECT_EQ(FeaturesExtensions::GetValues(Features::Human | Features::Night),
            (std::vector<Features>{Features::Human, Features::Night}));
  EXPECT_TRUE(FeaturesExtensions::GetValues(Features::None).empty());
  // 15 has the four lowest bits set, and one value comes back for each.
  EXPECT_EQ(FeaturesExtensions::GetValues(Features(15)).size(), 4u);
  // Contains asks for all flags of its second argument, so Forest alone does not contain Forest
  // and Night together. None asks for nothing and is therefore contained.
  EXPECT_FALSE(FeaturesExtensions::Contains(Features::Forest, Features::Forest | Features::Night));
  EXPECT_TRUE(FeaturesExtensions::Contains(Features::Forest | Features::Night, Features::Night));
  EXPECT_TRUE(FeaturesExtensions::Contains(Features::Forest, Features::None));
}

TEST(MultiKeyDictionary, ReadingAddsContainsKeyDoesNot) {
  MultiKeyDictionary<std::string, int, float> map;
  map["a"][1] = 0.5f;
  EXPECT_TRUE(map.ContainsKey("a", 1));
  EXPECT_FALSE(map.ContainsKey("b", 1));
  EXPECT_EQ(map.size(), 1u);
  // Indexing with a missing first key inserts an empty inner map, so the size grows from 1 to 2;
  // ContainsKey("b", 1) had left it at 1.
  EXPECT_TRUE(map["b"].empty());
  EXPECT_EQ(map.size(), 2u);
  EXPECT_FALSE(map.ContainsKey("a", 2));
}

}  // namespace
}  // namespace game
