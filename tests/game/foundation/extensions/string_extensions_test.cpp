/*
 * Checks text helpers: composite formatting, parsing of numbers, booleans, enums and colours,
 * casing and shortening, pattern checks, HTML clean-up, file names and encryption. Most tests run
 * a table of inputs through one helper and print the input when a case fails. Number formatting
 * and parsing depend on a culture, which is passed as an argument or set as the current one
 * through CultureScope. Kind and its EnumNames entries supply the names for the enum parsing test.
 */
#include "game/foundation/extensions/string_extensions.h"
#include "engine/core/debug.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>

namespace game {
namespace {

// The values are separate bits, so several names can be joined into one value.
enum class Kind : int { None = 0, Human = 1, Forest = 2, Night = 4 };

}  // namespace

// A specialization must stand in a namespace that encloses the template, so the unnamed namespace
// is closed before it and opened again after it. It also has to come before the first use of
// ToEnum<Kind>.
template <>
struct EnumNames<Kind> {
  // The size must match the list: with too few entries the rest would be filled with an empty name
  // and the value None.
  static constexpr std::array<std::pair<std::string_view, Kind>, 4> kEntries{
      {{"None", Kind::None},
       {"Human", Kind::Human},
       {"Forest", Kind::Forest},
       {"Night", Kind::Night}}};
};

namespace {

// Sets the current culture for one test and puts the previous one back.
class CultureScope {
 public:
  // The initializer runs before the body, so the old culture is stored before the new one replaces
  // it.
  explicit CultureScope(std::string_view name) : previous_(CultureInfo::CurrentCulture()) {
    CultureInfo::SetCurrentCulture(CultureInfo::GetCultureInfo(name));
  }
  ~CultureScope() { CultureInfo::SetCurrentCulture(previous_); }

 private:
  // Held by value, so changing the current culture cannot alter what is to be put back.
  CultureInfo previous_;
};

TEST(StringExtensions, FormatsCompositeTexts) {
  EXPECT_EQ(StringExtensions::FormatWith("{0} has {1} eggs", "Ana", 3), "Ana has 3 eggs");
  // A vector is spread over the items: {0} is "a" and {1} is "b", and an item may be used more
  // than once.
  EXPECT_EQ(StringExtensions::FormatWith("{1}{0}{1}", std::vector<std::string>{"a", "b"}), "bab");
  EXPECT_EQ(StringExtensions::Format("[{0}]", 7), "[7]");
  EXPECT_EQ(StringExtensions::Format("{0}-{1}-{2}", 1, 2, 3), "1-2-3");
  // A broken format, or one asking for a missing argument, comes back as it is.
  EXPECT_EQ(StringExtensions::FormatWith("{0} {5}", 1), "{0} {5}");
  EXPECT_EQ(StringExtensions::FormatWith("{0", 1), "{0");
  EXPECT_EQ(
      StringExtensions::FormatWith("{0} / {1}", CultureInfo::GetCultureInfo("es-ES"), 1234.5, 7),
      "1234,5 / 7");
}

TEST(StringExtensions, CompositeItemsTakeAlignmentAndFormat) {
  const CultureInfo& invariant = CultureInfo::InvariantCulture();
  const CultureInfo spanish = CultureInfo::GetCultureInfo("es-ES");
  struct Case {
    std::string expected, format;
    // A plain function pointer lets each row bring its own argument type; only lambdas without
    // captures convert to it.
    std::string (*run)(const std::string&, const CultureInfo&);
    // Points to the two locals of the test, which outlive the table.
    const CultureInfo* culture;
  };
  auto seven = [](const std::string& f, const CultureInfo& c) {
    return StringExtensions::FormatWith(f, c, 7);
  };
  auto real = [](const std::string& f, const CultureInfo& c) {
    return StringExtensions::FormatWith(f, c, 1234.565);
  };
  auto word = [](const std::string& f, const CultureInfo& c) {
    return StringExtensions::FormatWith(f, c, "ab");
  };
  // The format applies first and the alignment pads its result: 7 with D3 is "007", then width 5
  // adds two blanks in front. A negative width pads on the right. N without a digit count gives
  // two decimals, and doubled braces stand for single ones.
  const std::vector<Case> cases = {
      {"[    7]", "[{0,5}]", seven, &invariant},
      {"[7    ]", "[{0,-5}]", seven, &invariant},
      {"[   ab]", "[{0, 5}]", word, &invariant},
      {"07", "{0:D2}", seven, &invariant},
      {"  007", "{0,5:D3}", seven, &invariant},
      {"0000000F", "{0:X8}",
       [](const std::string& f, const CultureInfo& c) {
         return StringExtensions::FormatWith(f, c, 15);
       },
       &invariant},
      {"ff", "{0:x}",
       [](const std::string& f, const CultureInfo& c) {
         return StringExtensions::FormatWith(f, c, 255);
       },
       &invariant},
      {"1234.57", "{0:F2}", real, &invariant},
      {"1,234.6", "{0:N1}", real, &invariant},
      {"1.234,57", "{0:N}", real, &spanish},
      {"1234,6", "{0:0.0}", real, &spanish},
      {"1.234565E+003", "{0:E6}", real, &invariant},
      {"{0} 7 }", "{{0}} {0} }}", seven, &invariant},
      {"ab", "{0:D2}", word, &invariant},  // texts ignore the format
      // Items that do not fit their argument leave the text as it is.
      {"{0:D2}", "{0:D2}", real, &invariant},
      {"{0,x}", "{0,x}", seven, &invariant},
      {"a } b", "a } b", seven, &invariant},
  };
  engine::Debug::SetEcho(false);
  for (const auto& c : cases) EXPECT_EQ(c.run(c.format, *c.culture), c.expected) << c.format;
  engine::Debug::SetEcho(true);
}

TEST(StringExtensions, PlainOperations) {
  EXPECT_EQ(StringExtensions::GetValueOrEmpty(std::nullopt), "");
  EXPECT_EQ(StringExtensions::GetValueOrDefault(std::nullopt, "x"), "x");
  // Only a missing value takes the default; an empty text counts as a value and is returned.
  EXPECT_EQ(StringExtensions::GetValueOrDefault(std::string(), "x"), "");
  EXPECT_FALSE(StringExtensions::IsNotNullOrEmpty(std::optional<std::string>("")));
  EXPECT_TRUE(StringExtensions::IsNotNullOrEmpty("a"));
  EXPECT_EQ(StringExtensions::SlugEncode("a b c"), "a_b_c");
  EXPECT_EQ(StringExtensions::SlugDecode("a_b"), "a b");
}

TEST(StringExtensions, NumbersParseInTheCurrentCulture) {
  struct Case {
    const char* culture;
    const char* text;
    int integer;
    double real;
  };
  // Integers are read as real numbers and cut towards zero, so "-12.9" gives -12 and "1e3" gives
  // 1000. Values beyond the int range stop at its limits. The whole text must parse, apart from
  // blanks around it, so "12abc" gives the fallback -1.
  const Case cases[] = {
      {"en-US", "1,234.7", 1234, 1234.7},
      {"es-ES", "1.234,7", 1234, 1234.7},
      {"", "-12.9", -12, -12.9},
      {"en-US", "  42  ", 42, 42},
      {"en-US", "1e3", 1000, 1000},
      {"en-US", "abc", -1, -1},
      {"en-US", "", -1, -1},
      {"en-US", "12abc", -1, -1},
      {"en-US", "1e20", INT_MAX, 1e20},
      {"en-US", "-1e20", INT_MIN, -1e20},
  };
  for (const auto& c : cases) {
    // Declared inside the loop so that the previous culture is back before the next case sets its
    // own.
    CultureScope culture(c.culture);
    EXPECT_EQ(StringExtensions::ToInteger(c.text, -1), c.integer) << c.culture << " " << c.text;
    EXPECT_DOUBLE_EQ(StringExtensions::ToDouble(c.text, -1), c.real) << c.culture << " " << c.text;
  }
  EXPECT_EQ(StringExtensions::ToInteger("x"), 0);
}

TEST(StringExtensions, BooleansEnumsAndHex) {
  // The full words may have blanks around them, but the one-letter forms may not: " TRUE " parses
  // and " t" does not. Both ignore case, and other texts give no value instead of false.
  const std::pair<const char*, std::optional<bool>> booleans[] = {
      {"t", true},           {"F", false},         {"false", false},  {" TRUE ", true},
      {"yes", std::nullopt}, {" t", std::nullopt}, {"", std::nullopt}};
  for (auto [text, expected] : booleans)
    EXPECT_EQ(StringExtensions::ToBoolean(text), expected) << text;

  EXPECT_EQ(StringExtensions::ToEnum<Kind>(" Forest "), Kind::Forest);
  // The values of listed names are joined: Human 1 and Night 4 make 5, which has no name of its
  // own. The flag makes "human" match; without it the same word throws below.
  EXPECT_EQ(StringExtensions::ToEnum<Kind>("human, Night", true), Kind(5));
  EXPECT_EQ(StringExtensions::ToEnum<Kind>("4"), Kind::Night);
  EXPECT_THROW(StringExtensions::ToEnum<Kind>("human"), std::invalid_argument);
  EXPECT_THROW(StringExtensions::ToEnum<Kind>(std::nullopt), std::invalid_argument);
  // EXPECT_THROW cannot look at the message, so the exception is caught by hand, and ADD_FAILURE
  // covers the case where nothing is thrown.
  try {
    StringExtensions::ToEnum<Kind>("   ");
    ADD_FAILURE();
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(
        std::string(e.what()).find("Must specify valid information for parsing in the string."),
        std::string::npos);
  }

  // Eight digits fill all 32 bits, so "FFFFFFFF" reads as -1. A prefix, a sign, a ninth digit or a
  // wrong letter gives 0, which callers cannot tell from a real zero.
  const std::pair<const char*, int> hex[] = {{"ff", 255},           {" 1A ", 26}, {"FFFFFFFF", -1},
                                             {"7fffffff", INT_MAX}, {"0x10", 0},  {"-5", 0},
                                             {"123456789", 0},      {"zz", 0},    {"", 0}};
  for (auto [text, value] : hex) EXPECT_EQ(StringExtensions::HexToInt(text), value) << text;
}

TEST(StringExtensions, CasingVariants) {
  // A hyphen, dot or colon starts a new word just as a blank does, but a line break does not. A
  // text of one letter is left alone.
  const std::pair<const char*, const char*> names[] = {{"JOHN SMITH", "John Smith"},
                                                       {"mary-jane o.neil", "Mary-Jane O.Neil"},
                                                       {"a", "a"},
                                                       {"ab", "Ab"},
                                                       {"x  y", "X  y"},
                                                       {"a:b\nc", "A:B\nc"},
                                                       {"", ""}};
  for (auto [in, out] : names) EXPECT_EQ(StringExtensions::ToUpperLowerNameVariant(in), out) << in;

  EXPECT_EQ(StringExtensions::ToTitleCase("hELLO wORLD", true), "Hello World");
  // With false only the first letter of the text is raised and the rest is lowered; a single
  // letter is just lowered.
  EXPECT_EQ(StringExtensions::ToTitleCase("hELLO wORLD", false), "Hello world");
  EXPECT_EQ(StringExtensions::ToTitleCase("Q", false), "q");
  EXPECT_EQ(StringExtensions::ToTitleCase("", false), "");
  // The first letter takes two bytes in UTF-8, so casing has to work on characters and not on
  // bytes.
  EXPECT_EQ(StringExtensions::ToTitleCase("ñandú", false), "Ñandú");
}

TEST(StringExtensions, TruncateCountsCharacters) {
  struct Case {
    const char* text;
    int max;
    const char* out;
  };
  // The limit includes the three dots, so 8 leaves five characters. A text that fits is unchanged,
  // and so is any text at limit 3 or 0, where the dots would leave no room for characters. The
  // last row counts letters of two bytes each as one.
  const Case cases[] = {
      {"abcd fghij", 8, "abcd..."},  // five characters, trailing blank removed
      {"abcdefghij", 8, "abcde..."},   {"abcdefghij", 10, "abcdefghij"},
      {"abcdefghij", 3, "abcdefghij"}, {"abcdefghij", 0, "abcdefghij"},
      {"ñññññññññ", 6, "ñññ..."},
  };
  for (const auto& c : cases) EXPECT_EQ(StringExtensions::Truncate(c.text, c.max), c.out) << c.text;
}

TEST(StringExtensions, ColoursFromHexAndRgbaTexts) {
  struct Case {
    bool hex;
    const char* text;
    bool ok;
    glm::vec4 color;
  };
  const glm::vec4 white(1);
  // Hex texts need six or eight digits, with or without "#"; six give alpha 1. The decimal form
  // takes parts from 0 to 255, so 51 becomes 51 / 255 = 0.2, and one part out of range or not a
  // number rejects the whole text.
  const Case cases[] = {
      {true, "#FF8000", true, {1, 128 / 255.f, 0, 1}},
      {true, "00ff0080", true, {0, 1, 0, 128 / 255.f}},
      {true, "#zz0000", true, {0, 0, 0, 1}},  // a pair that does not parse counts as 0
      {true, "#FFF", false, white},
      {true, "1234567", false, white},
      {false, "255, 0, 51", true, {1, 0, 0.2f, 1}},
      {false, "0,0,0,0", true, {0, 0, 0, 0}},
      {false, "0,0,0,0,9", true, {0, 0, 0, 1}},  // five parts: alpha 255
      {false, "0,0", false, white},
      {false, "0,256,0", false, white},
      {false, "0,x,0", false, white},
  };
  for (const auto& c : cases) {
    // Starts at a value that no case expects, which shows that a failed call also writes the
    // output, namely white.
    glm::vec4 color(-1);
    const bool ok = c.hex ? StringExtensions::HexToColor(c.text, color)
                          : StringExtensions::RgbaToColor(c.text, color);
    EXPECT_EQ(ok, c.ok) << c.text;
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(color[i], c.color[i], 1e-6) << c.text << " " << i;
  }
}

TEST(StringExtensions, UrlAndEmailPatterns) {
  // The address may stand anywhere in the text, but it needs an http or https scheme and a dot in
  // the host.
  const std::pair<const char*, bool> urls[] = {{"see https://example.com/a?b=1 now", true},
                                               {"http://a.b", true},
                                               {"http://localhost", false},
                                               {"ftp://a.b", false}};
  for (auto [text, ok] : urls) EXPECT_EQ(StringExtensions::IsValidUrl(text), ok) << text;
  const std::pair<const char*, bool> mails[] = {{"ana.lopez@mail.example.es", true},
                                                {"a@b.c", false},
                                                {"a@b.info", true},
                                                {"a@b.museum", false},
                                                {"a b@c.de", false}};
  for (auto [text, ok] : mails) EXPECT_EQ(StringExtensions::IsValidEmailAddress(text), ok) << text;
}

TEST(StringExtensions, StripHtmlRemovesTagsOnOneLine) {
  // A match starts at the first "<" and ends at the nearest ">". In "<<x>>" that removes "<<x>"
  // and leaves the last bracket.
  const std::pair<const char*, const char*> cases[] = {
      {"<b>Bold</b> text", "Bold text"},
      {"a < b", "a < b"},
      {"1 < 2 <i>x</i>", "1 x"},   // the first "<" runs to the next ">"
      {"a <b\n> c", "a <b\n> c"},  // no tag spans a line end
      {"<<x>>", ">"},
      {"<color=#FF0000>red</color>", "red"},
      {"", ""},
  };
  for (auto [in, out] : cases) EXPECT_EQ(StringExtensions::StripHtml(in), out) << in;
}

TEST(StringExtensions, FromHtmlTurnsSimpleHtmlIntoLabelMarkup) {
  // A closing paragraph tag becomes two line breaks, and those at the end are trimmed, so stray
  // closing tags leave nothing behind. Strong and em become the b and i tags. Numeric entities
  // turn into characters, 65 into "A", but 99999, above the 16-bit range, and 55296, a surrogate,
  // stay as written.
  const std::pair<const char*, const char*> cases[] = {
      {"<p>One</p><p>Two</p>", "One\n\nTwo"},
      {"<p>A</p>\n</p></p>", "A"},
      {"<strong>x</strong> <em>y</em>&nbsp;z<br />w", "<b>x</b> <i>y</i> z\nw"},
      {"&#65;&#241;&#99999;&#55296;", "Añ&#99999;&#55296;"},
      {"go <a href=\"http://x.y\">here</a> now", "go here now"},
      {"<a x\">1</a> <a y\">2</a>", "2"},  // greedy: first anchor to the last quote-bracket
  };
  for (auto [in, out] : cases) EXPECT_EQ(StringExtensions::FromHtml(in), out) << in;
}

TEST(StringExtensions, ValidFileNamesStayInTheirFolder) {
  // Each forbidden or control character becomes one underscore, so the length in characters stays
  // the same. The names "." and ".." mean folders and are replaced whole, while "..a" is an
  // ordinary name.
  const std::pair<const char*, const char*> cases[] = {
      {"a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j"},
      {"..", "__"},
      {".", "_"},
      {"..a", "..a"},
      {"tab\tname", "tab_name"},
      {"ñame.txt", "ñame.txt"},
  };
  for (auto [in, out] : cases) EXPECT_EQ(StringExtensions::ToValidFileName(in), out) << in;
}

TEST(StringExtensions, EncryptRoundTripsAndFailsCleanly) {
  // The process id keeps test runs at the same time out of each other's folder, and the removal
  // clears what an earlier process with the same id may have left.
  const auto folder =
      std::filesystem::temp_directory_path() / ("string_ext_keys_" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  const auto cipher = StringExtensions::Encrypt("héllo wörld", "save", folder);
  // Stops the test here on failure, since the lines below dereference the result.
  ASSERT_TRUE(cipher);
  // The text holds 256 bytes as two hex digits each with a dash between neighbours: 512 + 255 =
  // 767 = 256 * 3 - 1.
  EXPECT_EQ(cipher->size(), 256u * 3 - 1);
  EXPECT_EQ((*cipher)[2], '-');
  EXPECT_EQ(StringExtensions::Decrypt(*cipher, "save", folder), "héllo wörld");

  std::string error;
  // Bad data gives an empty result and a message, not an exception: another key name, a pair that
  // is not hex, an empty pair, or well-formed pairs that are too few to be a message.
  EXPECT_FALSE(StringExtensions::Decrypt(*cipher, "other", folder, &error));
  EXPECT_FALSE(StringExtensions::Decrypt("AB-CD-XY", "save", folder, &error));
  EXPECT_NE(error.find("damaged cipher text"), std::string::npos);
  EXPECT_FALSE(StringExtensions::Decrypt("AB--CD", "save", folder, &error));
  EXPECT_FALSE(StringExtensions::Decrypt("AB-CD", "save", folder, &error));

  // An empty text or key name is a caller's mistake and throws, unlike the damaged input above.
  EXPECT_THROW(StringExtensions::Encrypt("", "save", folder), std::invalid_argument);
  EXPECT_THROW(StringExtensions::Encrypt("x", "", folder), std::invalid_argument);
  EXPECT_THROW(StringExtensions::Decrypt("", "save", folder), std::invalid_argument);
  EXPECT_THROW(StringExtensions::Decrypt("AB", "", folder), std::invalid_argument);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace game
