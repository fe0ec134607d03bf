/*
 * Checks how configuration text becomes typed values and how the Config service loads, completes
 * and applies a document. The first tests convert single ConfigDataParam texts and compare both
 * the value and the console error. The service tests write a small document into the fixture's
 * assets folder, load it and look at settings, expanded paths and vars. Settings act on global
 * screen, cursor and quality state, so tests set or record the starting value where it matters.
 * The last test does the same with the game's own configuration and also writes it back.
 */
#include <gtest/gtest.h>

#include "tests/game/data/data_test_support.h"

#include "engine/render/render_settings.h"
#include "engine/render/screen.h"
#include "game/data/config.h"

namespace {

using data_test::DataFixture;
using game::Config;
using game::ConfigDataParam;

// [SECTION] Typed values

struct ParamCase {
  const char* text;
  // Does the conversion and tells whether the result is right. It is a std::function because some
  // of the lambdas capture the expected colours.
  std::function<bool(const ConfigDataParam&)> check;
  const char* errorPart;  // nullptr: no console error expected
};

// A failed conversion never throws here: it reports one error and falls back, to zero or false for
// single values and to no value for lists of numbers or vectors.
TEST(ConfigDataParam, ConversionsAndTheirFailures) {
  engine::Engine engine;
  data_test::Console console;
  using V2 = std::vector<glm::vec2>;
  // The second one, with all four channels at zero, is what a colour that cannot be read turns
  // into.
  const glm::vec4 red(1, 0, 0, 1), clear(0.0f);
  // Each row is a text, a check and a part of the expected error. Spaces around numbers and
  // booleans are ignored, and only the words true and false count as booleans, so "1" fails. A
  // vector may be given more numbers than it needs ("1,2,3,4" read as Vector3 drops the 4) but not
  // fewer.
  const ParamCase cases[] = {
      {" TRUE ", [](auto& p) { return p.ToBool(); }, nullptr},
      {"false", [](auto& p) { return !p.ToBool(); }, nullptr},
      {"1", [](auto& p) { return !p.ToBool(); }, "to type \"bool\""},
      {"yes", [](auto& p) { return !p.ToBool(); }, "to type \"bool\""},
      {"", [](auto& p) { return p.ToInt() == 0; }, "to type \"int\""},
      {" -12 ", [](auto& p) { return p.ToInt() == -12; }, nullptr},
      {"-1", [](auto& p) { return p.ToUInt() == 0u; }, "to type \"uint\""},
      {"0.75", [](auto& p) { return p.ToFloat() == 0.75f; }, nullptr},
      {"", [](auto& p) { return p.ToFloat() == 0.0f; }, "to type \"float\""},
      {"0.5,1,2.25",
       [](auto& p) {
         return p.ToFloatArray() == std::vector<float>{0.5f, 1, 2.25f};
       },
       nullptr},
      {"0.5,,1", [](auto& p) { return !p.ToFloatArray(); }, "to type \"float[]\""},
      {"a, b,,c",
       [](auto& p) {
         // Strings are split at the commas and nothing else: " b" keeps its space and the empty
         // piece stays, giving four entries. In the number list above, an empty piece makes the
         // whole list fail.
         return p.ToStringArray() == std::vector<std::string>{"a", " b", "", "c"};
       },
       nullptr},
      {"#FF000080", [](auto& p) { return p.ToColor() == glm::vec4(1, 0, 0, 128 / 255.0f); },
       nullptr},
      {"255,0,0", [red](auto& p) { return p.ToColor() == red; }, nullptr},
      {"255,0,0,0", [](auto& p) { return p.ToColor() == glm::vec4(1, 0, 0, 0); }, nullptr},
      {"255,0", [clear](auto& p) { return p.ToColor() == clear; }, "to type \"Color\""},
      {"[255,0,0]", [clear](auto& p) { return p.ToColor() == clear; }, "to type \"Color\""},
      {"[255,0,0][0,255,0,128]",
       [red](auto& p) {
         // Each bracket group is one colour. Three numbers get full alpha, and a fourth is divided
         // by 255 like the others, so 128 becomes about 0.5.
         return p.ToColorArray() == std::vector<glm::vec4>{red, glm::vec4(0, 1, 0, 128 / 255.0f)};
       },
       nullptr},
      {"[256,0,0][1,2]", [](auto& p) { return p.ToColorArray()->empty(); }, nullptr},
      {"#FF0000,abc",
       [red, clear](auto& p) {
         // In the comma form a bad entry costs only itself: "abc" becomes the clear colour with an
         // error of its own, and the red before it is kept.
         return p.ToColorArray() == std::vector<glm::vec4>{red, clear};
       },
       "Asking for the Color \"abc\""},
      {"1.5, 2", [](auto& p) { return p.ToVector2() == glm::vec2(1.5f, 2); }, nullptr},
      {"1", [](auto& p) { return p.ToVector2() == glm::vec2(0); }, "to type \"Vector2\""},
      {"[1,2] [3.25,4]",
       [](auto& p) {
         // Groups may be separated by a space and hold up to two decimals in these rows.
         // "[1.125,2]" and "[-1,2]" match no group and give an empty list without an error,
         // whereas "1,2" without brackets gives no list and reports one.
         return p.ToVector2Array() == V2{{1, 2}, {3.25f, 4}};
       },
       nullptr},
      {"[1.125,2]", [](auto& p) { return p.ToVector2Array()->empty(); }, nullptr},
      {"[-1,2]", [](auto& p) { return p.ToVector2Array()->empty(); }, nullptr},
      {"1,2", [](auto& p) { return !p.ToVector2Array(); }, "to type \"Vector2[]\""},
      {"1,2,3,4", [](auto& p) { return p.ToVector3() == glm::vec3(1, 2, 3); }, nullptr},
      {"1,2,3", [](auto& p) { return p.ToVector4() == glm::vec4(0); }, "to type \"Vector4\""},
  };
  for (const auto& c : cases) {
    // Cleared for each row, so the count of exactly one error below belongs to this text alone.
    console.Clear();
    ConfigDataParam p("entry", c.text);
    EXPECT_TRUE(c.check(p)) << "text: '" << c.text << "'";
    if (c.errorPart) {
      ASSERT_EQ(console.errors.size(), 1u) << "text: '" << c.text << "'";
      EXPECT_NE(console.errors[0].find(c.errorPart), std::string::npos) << console.errors[0];
      // Searching backwards from position 0 can only match at the very start, so this tests the
      // prefix.
      EXPECT_EQ(console.errors[0].rfind("[Config] Error: ", 0), 0u) << console.errors[0];
    } else {
      // The streamed message is evaluated only when the check fails, and then there is a first
      // error to print.
      EXPECT_TRUE(console.errors.empty()) << "text: '" << c.text << "': " << console.errors[0];
    }
  }
}

TEST(ConfigDataParam, ConvertsByAssignmentAndIgnoresThePlayersCulture) {
  engine::Engine engine;
  // Spanish writes decimals with a comma, so a conversion that followed the current culture would
  // not read "0.75" as three quarters.
  game::CultureInfo::SetCurrentCulture(game::CultureInfo::GetCultureInfo("es-ES"));
  float f = ConfigDataParam("ui_anim_time", "0.75");
  bool b = ConfigDataParam("debug", "true");
  // The type of the variable on the left selects the conversion; no To method is named.
  std::optional<std::vector<int>> list = ConfigDataParam("l", "1,2");
  // The culture is global, so it is put back before the checks and later tests do not run in
  // Spanish.
  game::CultureInfo::SetCurrentCulture(game::CultureInfo::InvariantCulture());
  EXPECT_EQ(f, 0.75f) << "the document reads the same in every culture";
  EXPECT_TRUE(b);
  EXPECT_EQ(list, (std::vector<int>{1, 2}));
}

// [SECTION] The service

class ConfigTest : public DataFixture {
 protected:
  // Takes only what goes inside the config element. The file has to be written before Load, which
  // reads it from the assets folder.
  Config* LoadConfig(const std::string& body) {
    data_test::WriteText(
        assets_ / "config.xml",
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<config>" + body + "</config>");
    Config* c = Make<Config>();
    c->Load();
    return c;
  }
};

TEST_F(ConfigTest, DefaultSettingsAreAddedInOrderAndApplied) {
  // Both start as false so that the two outcomes differ: the cursor default switches it on, while
  // the empty fullscreen entry leaves the screen alone.
  engine::Screen::state().fullScreen = false;
  game::CursorState::Current().visible = false;
  Config* c = LoadConfig("<settings/><vars/><paths/>");
  ASSERT_TRUE(c->IsLoaded());
  std::vector<std::string> names;
  for (const auto& s : *c->Data()->settings) names.push_back(s.name);
  EXPECT_EQ(names, (std::vector<std::string>{"cursor", "resolution", "fullscreen", "quality"}));
  EXPECT_TRUE(game::CursorState::Current().visible);
  EXPECT_FALSE(engine::Screen::fullScreen()) << "empty settings change nothing";
}

TEST_F(ConfigTest, DocumentSettingsWinAndAreApplied) {
  Config* c = LoadConfig(
      "<settings><setting name=\"cursor\">false</setting>"
      "<setting name=\"fullscreen\">false</setting>"
      "<setting name=\"resolution\"> 1280 x 720 </setting>"
      "<setting name=\"quality\">1</setting></settings><vars/><paths/>");
  ASSERT_TRUE(c->IsLoaded());
  EXPECT_FALSE(game::CursorState::Current().visible);
  EXPECT_EQ(engine::Screen::width(), 1280);
  EXPECT_EQ(engine::Screen::height(), 720);
  EXPECT_FALSE(engine::Screen::fullScreen());
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 1);
  // The document already names all four settings, so none is added a second time.
  EXPECT_EQ(c->Data()->settings->size(), 4u);
}

TEST_F(ConfigTest, BadResolutionIsReportedAndTheLoadStillCompletes) {
  // Recorded first, because a resolution that cannot be read must leave the screen as it was. The
  // capital X is not accepted as a separator, nor "high" as a quality level.
  const int width = engine::Screen::width();
  Config* c = LoadConfig(
      "<settings><setting name=\"resolution\">1280X720</setting>"
      "<setting name=\"quality\">high</setting></settings><vars/><paths/>");
  EXPECT_TRUE(c->IsLoaded());
  EXPECT_EQ(engine::Screen::width(), width);
  EXPECT_TRUE(console_.Has("resolution"));
  EXPECT_TRUE(console_.Has("quality"));
}

TEST_F(ConfigTest, PathsExpandAgainstBuiltInsAndEarlierPaths) {
  // Paths are expanded in document order. "early" uses $b$ before it is defined, so only the
  // dollar signs go and "b/x" remains; "late" comes after it and gets the full folder.
  Config* c = LoadConfig(
      "<settings/><vars/><paths>"
      "<path tag=\"early\">$b$/x</path>"
      "<path tag=\"b\">$persistentDataPath$/saves</path>"
      "<path tag=\"late\">$b$/x</path>"
      "<path tag=\"none\">$nothing$/x</path>"
      "<path tag=\"web\">http://host\\a//b</path>"
      "<path tag=\"data\">shadow</path>"
      "<path tag=\"file\">file:///a/b</path>"
      "</paths>");
  ASSERT_TRUE(c->IsLoaded());
  const std::string persistent = engine::Application::persistentDataPath();
  EXPECT_EQ(c->Path("early"), "b/x");
  EXPECT_EQ(c->Path("b"), persistent + "/saves");
  EXPECT_EQ(c->Path("late"), persistent + "/saves/x");
  EXPECT_EQ(c->Path("none"), "nothing/x");
  // With true the address keeps its scheme; the backslash turns into a slash and the doubled slash
  // after the host becomes one.
  EXPECT_EQ(c->Path("web", true), "http://host/a/b");
  EXPECT_EQ(c->Path("data"), game::DataLoaderBase::DataPathLocal()) << "built-ins come first";
  EXPECT_EQ(c->Path("file", true), "file://a/b");
  // With false the scheme is dropped, leaving a plain file path.
  EXPECT_EQ(c->Path("file", false), "a/b");
  // An unknown tag gives no value and reports an error; it does not return an empty path.
  EXPECT_FALSE(c->Path("missing"));
  EXPECT_TRUE(console_.Has("[Loader] Error: 'Path tagged \"missing\", not found.'"));
  EXPECT_EQ(c->Data()->expandedPaths->front().tag, "data");
  EXPECT_FALSE(c->Data()->paths->empty()) << "the written paths stay as written";
}

TEST_F(ConfigTest, FileAddressesKeepThreeSlashesOnMobilePlatforms) {
  // Set before the load, so that the paths are handled under the mobile rules from the start.
  engine_.application().platform = engine::RuntimePlatform::Android;
  Config* c = LoadConfig(
      "<settings/><vars/><paths><path tag=\"sd\">file:///sdcard//x</path>"
      "<path tag=\"drive\">C:\\Games</path></paths>");
  // The three slashes after "file:" stay, where the previous test ends with two; the doubled slash
  // further on is still reduced to one.
  EXPECT_EQ(c->Path("sd", true), "file:///sdcard/x");
  EXPECT_EQ(c->Path("drive", true), "C://Games");
}

TEST_F(ConfigTest, VarsLookUpSetAndReportMissingNames) {
  Config* c = LoadConfig(
      "<settings/><vars><var name=\"ui_anim_time\">0.5</var><var name=\"ui_anim_time\">9</var>"
      "<var name=\"empty\"/></vars><paths/>");
  EXPECT_EQ(c->Var("ui_anim_time").ToFloat(), 0.5f) << "the first entry of a name wins";
  EXPECT_EQ(c->Var("empty").dataRaw(), "");
  EXPECT_TRUE(c->HasVar("empty"));
  // Empties the console so that the next check counts only the errors of this one lookup.
  console_.Clear();
  // A missing name still yields a value object. The lookup reports the name first, then converting
  // the empty text reports a second error and gives 0.
  EXPECT_EQ(c->Var("UI_ANIM_TIME").ToFloat(), 0.0f) << "names are case-sensitive";
  ASSERT_EQ(console_.errors.size(), 2u);
  EXPECT_EQ(console_.errors[0], "[Loader] Error: 'Var named \"UI_ANIM_TIME\", not found.'");
  EXPECT_NE(console_.errors[1].find("to type \"float\""), std::string::npos);
  c->SetVar("ui_anim_time", "1");
  c->SetVar("absent", "1");
  EXPECT_EQ(c->Var("ui_anim_time").ToFloat(), 1.0f);
  EXPECT_FALSE(c->HasVar("absent")) << "SetVar never adds a var";
}

TEST_F(ConfigTest, DocumentWithoutListsStillCompletes) {
  Config* c = LoadConfig("");
  ASSERT_TRUE(c->IsLoaded());
  // A list missing from the document becomes an empty list rather than staying unset, so it can be
  // read without a test for its presence.
  EXPECT_TRUE(c->Data()->vars && c->Data()->vars->empty());
  EXPECT_EQ(c->Data()->settings->size(), 4u);
}

TEST_F(ConfigTest, OutsidePlayTheDocumentIsExpandedButTheLoaderNeverCompletes) {
  // Play mode is switched off before the load; the data is then available while IsLoaded stays
  // false.
  engine_.application().isPlaying = false;
  Config* c = LoadConfig("<settings/><vars/><paths><path tag=\"a\">x</path></paths>");
  EXPECT_FALSE(c->IsLoaded());
  ASSERT_TRUE(c->Data());
  EXPECT_TRUE(c->HasPath("a"));
}

TEST_F(ConfigTest, TheGamesConfigurationReadsAndRoundTrips) {
  // Works on a copy in the fixture's assets folder, so the repository's file is not the one being
  // loaded.
  std::filesystem::copy_file(data_test::RepoAssets() / "config.xml", assets_ / "config.xml");
  Config* c = Make<Config>();
  c->Load();
  ASSERT_TRUE(c->IsLoaded());
  EXPECT_GT(c->Var("ui_anim_time").ToFloat(), 0.0f);
  EXPECT_FALSE(c->Var("debug").ToBool());
  EXPECT_TRUE(c->HasPath("cache"));
  // Covers the load and the three lookups above: none of them may have reported anything.
  EXPECT_TRUE(console_.errors.empty()) << console_.errors.front();

  // Read through the serializer and not the service, so the record holds what the file says. The
  // round trip compares records, which leaves the layout of the text free to differ.
  auto original =
      game::ObjectXMLSerializer<game::ConfigData>::Load((assets_ / "config.xml").string());
  std::string text = game::ObjectXMLSerializer<game::ConfigData>::SaveString(original);
  auto again = game::ObjectXMLSerializer<game::ConfigData>::LoadString(text);
  EXPECT_EQ(again, original);
  EXPECT_FALSE(again.expandedPaths) << "expanded paths are never part of the file";
}

}  // namespace
