/*
 * Compares the bounded JSON reader with nlohmann::json::parse: accepted texts must give an equal
 * value, refused ones no value and an error that tells why. Nested builds the inputs at the depth
 * bound, one level over it and far beyond it.
 */
#include "engine/json/json_reader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// `levels` arrays (or objects holding "a") around a number.
std::string Nested(int levels, bool objects = false) {
  // The number adds no level, so the depth equals `levels`: Nested(2, true) gives {"a":{"a":1}}.
  std::string text;
  for (int i = 0; i < levels; ++i) text += objects ? "{\"a\":" : "[";
  text += "1";
  for (int i = 0; i < levels; ++i) text += objects ? "}" : "]";
  return text;
}

TEST(JsonReader, ReadsAsTheLibraryDoesUpToTheDepthBound) {
  struct Case {
    std::string text;
    bool ok;
    std::string messagePart;
  };
  // Arrays and objects count toward one bound: an array around 256 objects makes 257 levels and is
  // refused.
  const Case cases[] = {
      {R"({"a": [1, 2.5, "x", null, true, {"b": {}}]})", true, ""},
      {"42", true, ""},
      {Nested(engine::kJsonMaxDepth), true, ""},
      {Nested(engine::kJsonMaxDepth, true), true, ""},
      {Nested(engine::kJsonMaxDepth + 1), false, "deeper than 256 levels"},
      {Nested(engine::kJsonMaxDepth + 1, true), false, "deeper than 256 levels"},
      {"[" + Nested(engine::kJsonMaxDepth, true) + "]", false, "deeper than 256 levels"},
      {"{\"a\": 1,}", false, "syntax error"},
      {"{} []", false, "syntax error"},
      {"", false, "syntax error"},
      {"[1, 2", false, "syntax error"},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto value = engine::ReadJson(c.text, &error);
    EXPECT_EQ(value.has_value(), c.ok) << c.text.substr(0, 40);
    if (c.ok) {
      EXPECT_EQ(*value, nlohmann::json::parse(c.text));
    } else {
      EXPECT_NE(error.find(c.messagePart), std::string::npos) << error;
    }
  }
}

TEST(JsonReader, RefusesAHugelyNestedDocumentWithoutBuildingIt) {
  // Deep enough that copying or printing the value would overflow any thread's stack.
  const std::string text = Nested(2'000'000);
  // The same refusal shows in two ways: ParseJsonBounded throws, ReadJson returns an empty
  // optional.
  EXPECT_THROW(engine::ParseJsonBounded(text), nlohmann::json::parse_error);
  EXPECT_FALSE(engine::ReadJson(text));
}

TEST(JsonReader, KeepsMemberOrderForOrderedDocumentsAndReadsStreams) {
  std::istringstream in(R"({"z": 1, "a": 2})");
  const auto value = engine::ReadJson<nlohmann::ordered_json>(in);
  ASSERT_TRUE(value);
  // Plain nlohmann::json sorts its keys and would give "a" first.
  EXPECT_EQ(value->begin().key(), "z");
  // Three levels against a bound of 2 given by the caller; a null error pointer is accepted.
  EXPECT_EQ(engine::ReadJson(Nested(3), nullptr, 2), std::nullopt);
}

}  // namespace
