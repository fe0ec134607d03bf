/*
 * Exercises the locale service from load to unload against a local content server: how the start
 * culture is picked, how texts are looked up and what happens when a step fails. A load needs the
 * built-in file and an address from the provider, downloads from that address, assigns the
 * document, then raises completion followed by the culture event. Tests interfere at one of these
 * stages by removing the file, swapping the provider or replacing the served body. Loading
 * advances with stepped frames, so a test calls Load and then pumps the engine before it looks at
 * the result.
 */
#include <gtest/gtest.h>

#include "tests/game/data/locale_test_support.h"

#include "engine/runtime/player_prefs.h"
#include "game/foundation/resource_names.h"

namespace {

using data_test::LocaleFixture;
using game::CultureInfo;
using game::LocaleManager;
using Cultures = LocaleManager::AVAILABLE_CULTURES;

class LocaleManagerTest : public LocaleFixture {};

TEST_F(LocaleManagerTest, DownloadsAtEveryLoadAndServesBothCultures) {
  LocaleManager* l = MakeLocale(Cultures::ENGLISH);
  std::vector<std::string> events;
  bool completedFirst = false;
  // The flag becomes true only if completion runs while no culture event has been seen, so a
  // missing completion fails the check as well.
  l->OnLoadCompleted().Add([&](game::ILoader*) { completedFirst = events.empty(); });
  l->OnCultureChanged.Add(
      [&](LocaleManager*, const CultureInfo& c) { events.push_back(c.Name()); });
  ASSERT_TRUE(LoadAndWait(l));
  EXPECT_FALSE(askedThruCdn_) << "the address is asked without the delivery network";
  EXPECT_TRUE(completedFirst) << "completion comes before the culture event";
  EXPECT_EQ(events, (std::vector<std::string>{"en-US"}));
  EXPECT_EQ(l->GetText("general_accept")->ToString(), "Accept");
  l->SetCurrentCulture(CultureInfo::GetCultureInfo("es-ES"));
  EXPECT_EQ(l->GetText("general_accept")->ToString(), "Aceptar");
  // Naming a culture returns that translation directly, while the service's current culture stays
  // es-ES.
  EXPECT_EQ(*l->GetText("monsternames", "01-000", CultureInfo::GetCultureInfo("en-US")),
            "Pebble Slinger");
  EXPECT_EQ(l->GetTextAndFormat("monsters_reached", {"7"}), "¡Nivel 7 alcanzado!");
  // Group and text id are joined with an underscore, so this reaches the same entry as
  // "monsters_reached".
  EXPECT_EQ(l->GetTextAndFormat("monsters", "reached", {"7"}), "¡Nivel 7 alcanzado!");
  EXPECT_EQ(l->GetTextAndFormat("monsters", "reached", CultureInfo::GetCultureInfo("en-US"), {"7"}),
            l->GetTextAndFormat("monsters_reached", CultureInfo::GetCultureInfo("en-US"), {"7"}));
  EXPECT_EQ(l->GetTextAndFormat("monsters", "nope", {"7"}), "");
  EXPECT_EQ(l->CurrentCultureIndex(), 1);

  // IsLoaded is already true here, so the second download is recognised by the server's hit count.
  int hits = server_.hits();
  l->Load();
  ASSERT_TRUE(data_test::PumpUntil(engine_, [&] { return server_.hits() > hits; }))
      << "nothing is cached: the next load downloads again";
}

TEST_F(LocaleManagerTest, EveryTextKeyOfTheGameIsInBothCultures) {
  LocaleManager* l = MakeLocale(Cultures::ENGLISH);
  ASSERT_TRUE(LoadAndWait(l));
  // Kept by hand: a constant added to R::Locale is checked only once it is listed here, and one
  // that is renamed or removed stops the build.
  const std::string_view keys[] = {
#define K(name) game::R::Locale::name
      K(loading_playfab),
      K(loading_content),
      K(general_accept),
      K(general_cancel),
      K(general_continue),
      K(general_exit),
      K(general_yes),
      K(general_namelimit),
      K(general_checkupdate),
      K(general_needupdate),
      K(general_newversion),
      K(general_currentversion),
      K(general_update),
      K(name_label),
      K(name_placeholder),
      K(errors_no_gold),
      K(errors_no_crystals),
      K(game_searching),
      K(game_victory),
      K(game_tie),
      K(game_defeat),
      K(game_disconnected),
      K(tutorial_defeat_titan_1),
      K(tutorial_defeat_titan_2),
      K(tutorial_use_skill),
      K(sections_shop),
      K(sections_monsters),
      K(sections_home),
      K(sections_eggs),
      K(sections_ranking),
      K(home_play),
      K(home_unlock),
      K(home_use),
      K(home_choose),
      K(shop_eggs),
      K(shop_energy),
      K(shop_gold),
      K(shop_rank),
      K(shop_energy_1),
      K(shop_energy_2),
      K(shop_energy_3),
      K(shop_energy_4),
      K(shop_energy_5),
      K(shop_energy_6),
      K(shop_gold_1),
      K(shop_gold_2),
      K(shop_gold_3),
      K(shop_buygoldwithgems_title),
      K(shop_buygold_title),
      K(shop_buygol_description),
      K(monsters_battle_army),
      K(monsters_monster_collection),
      K(monsters_upgrade),
      K(monsters_use),
      K(monsters_info),
      K(monsters_make_leader),
      K(monsters_reached),
      K(monsters_maxlevel),
      K(monsters_damage),
      K(monsters_attackspeed),
      K(monsters_range),
      K(monsters_hitpoints),
      K(monsters_criticalchance),
      K(monsters_speed),
      K(eggs_createegg),
      K(eggs_selectmonster),
      K(eggs_luckyboost),
      K(eggs_empty),
      K(eggs_open),
      K(eggs_unlock),
      K(eggs_unlocksat),
      K(eggs_locked),
      K(eggs_hatch),
      K(eggs_combine),
      K(eggs_create),
      K(titans_human),
      K(titans_forest),
      K(titans_mechanical),
      K(titans_night),
      K(notifications_long_time),
      K(notifications_open_egg),
      K(notifications_create_egg),
      K(notifications_ready_egg),
#undef K
  };
  const auto en = CultureInfo::GetCultureInfo("en-US"), es = CultureInfo::GetCultureInfo("es-ES");
  for (std::string_view key : keys) {
    auto s = l->GetText(key);
    ASSERT_TRUE(s) << key;
    // A missing translation and an empty one both count as a gap.
    EXPECT_TRUE(s->Get(en) && !s->Get(en)->empty()) << key;
    EXPECT_TRUE(s->Get(es) && !s->Get(es)->empty()) << key;
  }
  for (std::string_view group :
       {game::R::Locale::monsternames, game::R::Locale::monsterdescriptions,
        game::R::Locale::monsterfeatures})
    EXPECT_TRUE(l->GetGroup(group)) << group;
  // Compares the counts only; the ids are not matched one by one.
  EXPECT_EQ(l->GetGroup("monsternames")->Texts().size(),
            l->GetGroup("monsterdescriptions")->Texts().size());
  // The message is evaluated only on failure, when the list has a first element.
  EXPECT_TRUE(console_.errors.empty()) << console_.errors.front();
}

// One starting situation and its outcome. An empty stored means the preference is absent before
// the load; a storedAfter of -1 means it is still absent afterwards.
struct CultureCase {
  const char* language;
  std::optional<int> stored;
  Cultures forced;
  const char* expected;
  int storedAfter;
};

// The stored number is not the culture index: 1 stands for es-ES and 2 for en-US, and 0 counts as
// no choice. A forced culture wins and leaves the preference alone. Otherwise a stored 1 beats the
// device language; with no choice stored, the device language decides and the result is written.
// German is not offered, so it ends at en-US and stores 2, while Spanish with a stored 0 gives
// es-ES and stores 1.
TEST_F(LocaleManagerTest, CultureComesFromForcedThenStoredThenDeviceLanguage) {
  const CultureCase cases[] = {
      {"Spanish", std::nullopt, Cultures::DEFAULT, "es-ES", 1},
      {"German", std::nullopt, Cultures::DEFAULT, "en-US", 2},
      {"English", 1, Cultures::DEFAULT, "es-ES", 1},
      {"Spanish", 0, Cultures::DEFAULT, "es-ES", 1},
      {"English", 1, Cultures::ENGLISH, "en-US", 1},
      {"English", std::nullopt, Cultures::SPANISH, "es-ES", -1},
  };
  for (const auto& c : cases) {
    // Each row starts without a preference, since the load of the row before may have written one.
    engine::PlayerPrefs::DeleteAll();
    if (c.stored) engine::PlayerPrefs::SetInt(LocaleManager::SAVED_CULTURE, *c.stored);
    engine_.application().systemLanguage = c.language;
    LocaleManager* l = MakeLocale(c.forced);
    ASSERT_TRUE(LoadAndWait(l)) << c.language;
    ASSERT_TRUE(l->CurrentCulture());
    EXPECT_EQ(l->CurrentCulture()->Name(), c.expected) << c.language;
    EXPECT_EQ(engine::PlayerPrefs::GetInt(LocaleManager::SAVED_CULTURE, -1), c.storedAfter)
        << c.language;
    // Removes this row's service, and steps a frame, before the next row makes its own.
    engine::Object::Destroy(l->gameObject());
    Frames(1);
  }
}

TEST_F(LocaleManagerTest, CultureChangesRaiseTheEventAndAreNotStored) {
  // With nothing forced, the load stores 2 for English; the last check of this test relies on that
  // value.
  engine_.application().systemLanguage = "English";
  LocaleManager* l = MakeLocale();
  ASSERT_TRUE(LoadAndWait(l));
  int events = 0;
  l->OnCultureChanged.Add([&](LocaleManager*, const CultureInfo&) { ++events; });
  l->SetCurrentCulture(*l->CurrentCulture());
  EXPECT_EQ(events, 1) << "a change to the current culture still raises the event";
  const std::string processCulture = CultureInfo::CurrentCulture().Name();
  l->SetCurrentCultureIndex(1);
  EXPECT_EQ(l->CurrentCulture()->Name(), "es-ES");
  EXPECT_EQ(events, 2);
  EXPECT_EQ(CultureInfo::CurrentCulture().Name(), processCulture)
      << "only the texts follow the player's language";
  console_.Clear();
  // Both refusals keep es-ES and raise nothing. Two cultures are offered, so the valid indexes are
  // 0 and 1, and 2 is just past the end. The first message carries the culture's display name, not
  // its code.
  l->SetCurrentCulture(CultureInfo::GetCultureInfo("fr-FR"));
  l->SetCurrentCultureIndex(2);
  EXPECT_EQ(events, 2);
  EXPECT_EQ(l->CurrentCulture()->Name(), "es-ES");
  ASSERT_EQ(console_.errors.size(), 2u);
  EXPECT_EQ(console_.errors[0], "Culture 'French (France)' not found in available cultures");
  EXPECT_EQ(console_.errors[1], "Culture index '2' not found in available cultures");
  // Storing the switch to es-ES would have left 1 here.
  EXPECT_EQ(engine::PlayerPrefs::GetInt(LocaleManager::SAVED_CULTURE), 2) << "never stored";
}

TEST_F(LocaleManagerTest, FirstTextOfAKeyWinsAndOnlyTheFirstGroupOfAnIdIsSearched) {
  // A key is group id, underscore and text id, so "a_b" with "c" and "a" with "b_c" both make
  // a_b_c, and the first in file order takes it. The second group with the id "a" sets the key map
  // against the search by group.
  server_.Put("/media/locale/texts.xml",
              "<data><available_cultures><culture>en-US</culture></available_cultures><text_groups>"
              "<text_group id=\"a_b\"><text id=\"c\"><en-US>first</en-US></text></text_group>"
              "<text_group id=\"a\"><text id=\"b_c\"><en-US>second</en-US></text></text_group>"
              "<text_group id=\"a\"><text id=\"x\"><en-US>hidden</en-US></text></text_group>"
              "</text_groups></data>");
  LocaleManager* l = MakeLocale(Cultures::ENGLISH);
  ASSERT_TRUE(LoadAndWait(l));
  EXPECT_EQ(l->GetText("a_b_c")->ToString(), "first");
  console_.Clear();
  // The search by group still finds the text that lost its key, but that text was not bound to the
  // service, so it converts to an empty string with a warning.
  EXPECT_EQ(l->GetText("a", "b_c")->ToString(), "") << "the second string stays unbound";
  EXPECT_TRUE(console_.Has("You have to set a valid LocaleManager Context"));
  // A true from ContainsText is no promise for a search by group: GetText("a", "x") looks in the
  // first group "a", which has no x, and returns nothing.
  EXPECT_TRUE(l->ContainsText("a_x")) << "the key map holds the texts of both groups";
  EXPECT_FALSE(l->GetText("a", "x"));
  EXPECT_TRUE(console_.Has("Text with ID: 'a_x' not found."));
  EXPECT_FALSE(l->GetText("nope"));
  EXPECT_TRUE(console_.Has("Text with ID: 'nope' not found."));
  EXPECT_EQ(l->GetTextAndFormat("nope", {"1"}), "");
  EXPECT_FALSE(l->GetText("a_b_c", CultureInfo::GetCultureInfo("es-ES")))
      << "no translation in that culture";
}

// The built-in file is in place for each case, yet the service does not count as loaded: that file
// does not stand in for the download.
TEST_F(LocaleManagerTest, FailuresAreLoggedAndTheServiceWaitsWithoutADocument) {
  struct Case {
    std::string addressError;  // empty: the address is given
    std::string path;          // the address's path on the server
    // Part of the expected log message; empty when there is no message to wait for.
    std::string logPart;
  };
  const Case cases[] = {
      {"backend down", "", "Error getting Content Url: backend down"},
      {"", "", ""},  // an empty address: nothing to download
      {"", "/none", "Error downloading <media/locale/texts.xml> from <" + server_.Url("/none")},
  };
  for (const auto& c : cases) {
    // Replaces the fixture's provider for this row and answers with either the error or an
    // address, never both.
    game::ContentUrlService::Current().SetProvider(
        [&](const std::string&, bool, auto onResult, auto onError) {
          if (!c.addressError.empty())
            onError(c.addressError);
          else
            onResult(c.path.empty() ? std::string() : server_.Url(c.path));
        });
    LocaleManager* l = MakeLocale(Cultures::ENGLISH);
    int events = 0;
    l->OnCultureChanged.Add([&](LocaleManager*, const CultureInfo&) { ++events; });
    console_.Clear();
    l->Load();
    // The result of the wait is not used; a message that never came is reported by the check after
    // the extra frames.
    if (!c.logPart.empty())
      data_test::PumpUntil(
          engine_, [&] { return console_.Has(c.logPart); }, 600);
    // Gives a late completion the chance to show up before the negative checks.
    Frames(3);
    EXPECT_TRUE(c.logPart.empty() || console_.Has(c.logPart)) << c.logPart;
    EXPECT_FALSE(l->IsLoaded()) << c.logPart;
    EXPECT_EQ(events, 0);
    engine::Object::Destroy(l->gameObject());
    Frames(1);
  }
}

TEST_F(LocaleManagerTest, ABrokenDownloadKeepsTheDocumentItHolds) {
  LocaleManager* l = MakeLocale(Cultures::ENGLISH);
  ASSERT_TRUE(LoadAndWait(l));
  // Cut-off markup for the next request; the good document is already in memory.
  server_.Put("/media/locale/texts.xml", "<data><text_groups><text_group id=\"x\">oops");
  int completions = 0;
  l->OnLoadCompleted().Add([&](game::ILoader*) { ++completions; });
  // Restarts the count, so a call made while the handler was being added is not mistaken for the
  // second load.
  completions = 0;
  l->Load();
  // Completion also follows a document that cannot be read, so it does not mean that new texts
  // have arrived.
  ASSERT_TRUE(data_test::PumpUntil(engine_, [&] { return completions == 1; }));
  EXPECT_TRUE(console_.Has("Error reading <media/locale/texts.xml>"));
  EXPECT_EQ(l->GetText("general_yes")->ToString(), "Yes");
}

TEST_F(LocaleManagerTest, MissingLocalDocumentFailsBeforeAnyDownload) {
  std::filesystem::remove(assets_ / "xml/texts.xml");
  LocaleManager* l = MakeLocale();
  std::string error;
  // The string stays empty if the event is never raised, and the search below then fails, so the
  // check covers the event too.
  l->OnLoadError().Add([&](game::ILoader*, const std::string& e) { error = e; });
  l->Load();
  Frames(5);
  EXPECT_NE(error.find("No file in path"), std::string::npos);
  EXPECT_EQ(server_.hits(), 0);
}

TEST_F(LocaleManagerTest, AnAddressAnsweredAfterTheServiceIsGoneCallsNothing) {
  std::function<void(const std::string&)> later;
  // Keeps the answer callback instead of calling it, which leaves the load waiting for its
  // address.
  game::ContentUrlService::Current().SetProvider(
      [&](const std::string&, bool, auto onResult, auto) { later = onResult; });
  LocaleManager* l = MakeLocale();
  l->Load();
  Frames(2);
  // Shows that the address was asked for; calling an empty std::function would throw.
  ASSERT_TRUE(later);
  engine::Object::Destroy(l->gameObject());
  Frames(1);
  // The kept callback outlives the service, so it must not reach into the destroyed object.
  later(server_.Url("/media/locale/texts.xml"));
  Frames(5);
  EXPECT_EQ(server_.hits(), 0) << "the stopped routine never downloads";
}

TEST_F(LocaleManagerTest, UnloadDropsTheDocumentAndTheKeys) {
  LocaleManager* l = MakeLocale(Cultures::ENGLISH);
  ASSERT_TRUE(LoadAndWait(l));
  l->Unload();
  EXPECT_FALSE(l->IsLoaded());
  // Document and keys have to go together: keys left behind would promise texts of a document that
  // is gone.
  EXPECT_FALSE(l->Data());
  EXPECT_FALSE(l->ContainsText("general_yes"));
}

}  // namespace
