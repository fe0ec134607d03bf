/*
 * Checks the in-memory form of the locale document without a running service: reading it from XML,
 * writing it back, wrapping it in an asset and editing the translations of one string. Small
 * literal documents pin down order, whitespace and absent entries. The game's real document is
 * also compared with its saved form, so reader and writer have to agree on every byte.
 */
#include <gtest/gtest.h>

#include "tests/game/data/data_test_support.h"

#include <sstream>

#include "game/data/locale_asset.h"
#include "game/data/locale_data.h"
#include "game/data/xml_serializer.h"

namespace {

using game::I18nString;
using game::LocaleData;
using LocaleXml = game::ObjectXMLSerializer<LocaleData>;

TEST(LocaleData, ReadsCulturesGroupsAndTranslationsInFileOrder) {
  LocaleData d = LocaleXml::LoadString(
      "<data><!-- c --><default_culture>en-US</default_culture>"
      "<available_cultures><culture>en-US</culture><culture>es-ES</culture></available_cultures>"
      "<text_groups><text_group id=\"g\">\n"
      "  <item id=\"t\">\n    <en-US><![CDATA[  two\n lines]]></en-US>\n    <es-ES>dos &amp; "
      "más</es-ES>\n  </item>\n"
      "  <text id=\"only_en\"><en-US>hi</en-US></text>"
      "  <text id=\"empty\"/>"
      "</text_group><text_group id=\"none\"/></text_groups></data>");
  EXPECT_EQ(d.DefaultCulture().Name(), "en-US");
  ASSERT_EQ(d.AvailableCultures().size(), 2u);
  const auto* g = d.GetGroup("g");
  ASSERT_TRUE(g);
  ASSERT_EQ(g->Texts().size(), 3u) << "any element name is a text";
  const auto& t = *(*g)["t"]->Texts();
  // The line breaks and indentation around the language elements add no strings: only the two
  // translations come out.
  ASSERT_EQ(t.TranslatedStrings().size(), 2u);
  EXPECT_EQ(t.TranslatedStrings()[0], (game::TextItemData{"en-US", "  two\n lines"}))
      << "CDATA keeps its leading blanks and line breaks";
  EXPECT_EQ(*t.Get("es-es"), "dos & más") << "locales compare without regard to case";
  // A text without that culture gives null, while a text element with no children still exists and
  // has an empty list.
  EXPECT_EQ((*g)["only_en"]->Texts()->Get("es-ES"), nullptr);
  EXPECT_TRUE((*g)["empty"]->Texts()->TranslatedStrings().empty());
  EXPECT_TRUE(d.GetGroup("none")->Texts().empty());
  EXPECT_EQ(g->GetPopupKeys(), (std::vector<std::string>{"g/t", "g/only_en", "g/empty"}));
}

TEST(LocaleAsset, HoldsOneDocumentAndReadsBackFromAStream) {
  const std::string document =
      "<data><default_culture>en-US</default_culture><available_cultures><culture>en-US"
      "</culture></available_cultures><text_groups><text_group id=\"g\"><text id=\"t\">"
      "<en-US>hi</en-US></text></text_group></text_groups></data>";
  game::LocaleAsset asset;
  asset.SetData(LocaleXml::LoadString(document));
  std::stringstream stream(game::ObjectXMLSerializer<game::LocaleAsset>::SaveString(asset));
  const auto back = game::LocaleAsset::Deserialize(stream);
  ASSERT_TRUE(back);
  EXPECT_EQ(LocaleXml::SaveString(back->Data()), LocaleXml::SaveString(asset.Data()));
  EXPECT_EQ(back->Data().GetGroup("g")->Texts().size(), 1u);
  // A bare document or broken markup is no asset.
  for (const std::string& text : {document, std::string("<LocaleAsset><data>")}) {
    // The bare document is valid for LocaleXml but lacks the asset's wrapper element. Deserialize
    // answers both inputs with an empty result rather than an exception.
    std::istringstream in(text);
    EXPECT_FALSE(game::LocaleAsset::Deserialize(in)) << text;
  }
}

TEST(LocaleData, TextOutsideAnElementFailsTheWholeDocument) {
  for (const char* doc :
       {"<data><text_groups><text_group id=\"g\">loose</text_group></text_groups></data>",
        "<data><text_groups><text_group id=\"g\"><text id=\"t\">loose</text></text_group>"
        "</text_groups></data>"}) {
    // Layout blanks between elements are accepted, but other loose characters throw, so the caller
    // gets no partly read document.
    EXPECT_THROW(LocaleXml::LoadString(doc), game::XmlError) << doc;
  }
}

TEST(LocaleData, TheGamesDocumentRoundTripsByteForByte) {
  const std::string text = data_test::ReadText(data_test::RepoAssets() / "xml/texts.xml");
  LocaleData d = LocaleXml::LoadString(text);
  EXPECT_EQ(LocaleXml::SaveString(d), text);
  // An edit to either copy must be made in both, and in the exact layout SaveString writes, or
  // this test fails.
  EXPECT_EQ(text, data_test::ReadText(data_test::RepoRoot() / "content/locale/texts.xml"))
      << "the built-in copy and the downloadable seed are the same document";
}

TEST(I18nString, UnboundConvertsToEmptyWithAWarningEachTime) {
  engine::Engine engine;
  data_test::Console console;
  I18nString s;
  s.AddString("en-US", "hi");
  // The translation exists, yet without a service there is no current culture to pick it by.
  EXPECT_EQ(s.ToString(), "");
  EXPECT_EQ(static_cast<std::string>(s), "");
  EXPECT_EQ(console.lines.size(), 2u);
  EXPECT_TRUE(console.Has("You have to set a valid LocaleManager Context"));
}

TEST(I18nString, SetReplacesTheFirstMatchOrAppends) {
  I18nString s;
  // AddString keeps duplicates; Set changes the first match only and ignores case. The list goes
  // from a, b to c, b, and es-ES is appended as the third entry.
  s.AddString("en-US", "a");
  s.AddString("en-US", "b");
  s.Set("EN-us", "c");
  s.Set("es-ES", "d");
  ASSERT_EQ(s.TranslatedStrings().size(), 3u);
  EXPECT_EQ(*s[0], "c");
  EXPECT_EQ(*s[1], "b");
  EXPECT_EQ(s.TranslatedStrings()[2].locale, "es-ES");
  // One past the end of three entries gives null.
  EXPECT_EQ(s[3], nullptr);
}

}  // namespace
