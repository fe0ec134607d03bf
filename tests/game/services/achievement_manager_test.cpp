/*
 * Checks the achievement store against real XML files, and the achievement record on its own. The
 * fixture tests write a document into the persistent data folder, load a store over it, change
 * achievements by id and then read the file back, so that memory and disk are compared separately.
 * Recorder turns raised events into lines of text, which makes their order and the state at that
 * moment comparable. The tests in the last part build a bare Achievement without a store and check
 * clamping, events, percentage and date text.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <string>
#include <vector>

#include "tests/game/data/locale_test_support.h"

#include "game/services/achievement_manager.h"

namespace {

using game::Achievement;
using game::AchievementManager;
using game::CultureInfo;
using game::DataLoaderBase;
using State = Achievement::AchievementState;
using Xml = game::ObjectXMLSerializer<game::AchievementData>;

// Two groups; "shared" is in both, "won" is unlocked without steps, "full" is locked with all
// of its steps, "none" counts nothing.
const char* kFixture = R"(<?xml version="1.0" encoding="utf-8"?>
<data>
  <groups>
    <group id="g1">
      <name><en-US>First group</en-US><es-ES>Primer grupo</es-ES></name>
      <description><en-US>One</en-US><es-ES>Uno</es-ES></description>
      <achievements>
        <achievement id="five" type="Incremental" state="Locked">
          <current_steps>0</current_steps><step_count>5</step_count>
          <name><en-US>Five steps</en-US><es-ES>Cinco pasos</es-ES></name>
          <description><en-US>Walk</en-US><es-ES>Anda</es-ES></description>
          <value>2.5</value><last_updated/>
        </achievement>
        <achievement id="none" type="Standard" state="Locked">
          <current_steps>0</current_steps><step_count>0</step_count>
          <name><en-US>Nothing</en-US></name><description/>
          <value>0</value><last_updated/>
        </achievement>
        <achievement id="won" type="Standard" state="Unlocked">
          <current_steps>0</current_steps><step_count>2</step_count>
          <name/><description/><value>1</value>
          <last_updated>01-02-2020 03:04:05</last_updated>
        </achievement>
        <achievement id="full" type="Standard" state="Locked">
          <current_steps>3</current_steps><step_count>3</step_count>
          <name/><description/><value>1</value><last_updated>05-06-2021 07:08:09</last_updated>
        </achievement>
        <achievement id="shared" type="Standard" state="Locked">
          <current_steps>0</current_steps><step_count>1</step_count>
          <name><en-US>Shared in first</en-US></name><description/><value>1</value><last_updated/>
        </achievement>
      </achievements>
    </group>
    <group id="g2">
      <name><en-US>Second group</en-US></name><description/>
      <achievements>
        <achievement id="shared" type="Standard" state="Locked">
          <current_steps>0</current_steps><step_count>1</step_count>
          <name><en-US>Shared in second</en-US></name><description/><value>1</value><last_updated/>
        </achievement>
      </achievements>
    </group>
  </groups>
</data>
)";

class AchievementManagerTest : public data_test::LocaleFixture {
 protected:
  // A store with the persistent source loads this file and saves back to it, so a document has to
  // be written here before Load runs.
  std::filesystem::path Path() const { return persistent_ / "achievements.xml"; }

  // A store over `document` (the fixture by default) in the persistent data folder, loaded.
  AchievementManager* MakeStore(const std::string& document = kFixture) {
    data_test::WriteText(Path(), document);
    return MakeLoaded();
  }
  // Loads whatever is on disk at the moment; called after another store has saved, it gives a
  // second store over the changed file.
  AchievementManager* MakeLoaded() {
    auto* store = Make<AchievementManager>(
        [](AchievementManager& m) { m.SetSource(DataLoaderBase::SourceType::PersistentData); },
        "Achievements");
    store->Load();
    return store;
  }
  // The document as it is on disk now.
  game::AchievementData OnDisk() const { return Xml::Load(Path().string()); }
  // Searches the groups in document order and returns the first match, so "shared" would be the
  // one of g1. The reference points into `d`; with a temporary such as OnDisk() it may be used
  // only within the same expression.
  static const Achievement& Find(const game::AchievementData& d, const std::string& id) {
    for (const auto& g : d.Groups())
      for (const auto& a : g.Achievements())
        if (a.Id() == id) return a;
    throw std::runtime_error("no achievement " + id);
  }
};

// Every event of an achievement as "<event> <steps> <state>", in raising order.
struct Recorder {
  // The handlers capture this and are not removed again, so a Recorder must stay at its address
  // and outlive the last event the achievement raises.
  explicit Recorder(Achievement& a) {
    auto note = [this](const char* what) {
      return [this, what](Achievement* sender) {
        // Steps and state are read while the event is being raised. That is how "increment 5
        // locked" followed by "unlocked 5 unlocked" shows that the state changes between the two
        // events.
        events.push_back(std::string(what) + " " + std::to_string(sender->Steps()) + " " +
                         (sender->State() == State::Unlocked ? "unlocked" : "locked"));
      };
    };
    a.OnReset.Add(note("reset"));
    a.OnIncrement.Add(note("increment"));
    a.OnUnlocked.Add(note("unlocked"));
  }
  std::vector<std::string> events;
};

using Events = std::vector<std::string>;

TEST_F(AchievementManagerTest, LooksUpByExactIdsAndBindsTextsToTheCurrentCulture) {
  game::LocaleManager* locale = MakeLocale(game::LocaleManager::AVAILABLE_CULTURES::ENGLISH);
  ASSERT_TRUE(LoadAndWait(locale));
  AchievementManager* store = MakeStore();
  ASSERT_TRUE(store->IsLoaded()) << store->loadError();
  EXPECT_EQ(AchievementManager::GetInstance(), store);

  game::AchievementGroup* g1 = store->GetGroup("g1");
  ASSERT_TRUE(g1);
  EXPECT_FALSE(store->GetGroup("G1")) << "ids are compared exactly";
  EXPECT_EQ(g1->AchievementCount(), 5);
  // Only "won" counts: it is Unlocked with 0 of 2 steps, while "full" has 3 of 3 steps but is
  // still Locked.
  EXPECT_EQ(g1->UnlockedAchievementCount(), 1) << "only the state counts, not the steps";

  Achievement* five = store->GetAchievement("g1", "five");
  ASSERT_TRUE(five);
  EXPECT_EQ(store->GetAchievement("five"), five);
  EXPECT_EQ(five->Type(), Achievement::AchievementType::Incremental);
  EXPECT_FLOAT_EQ(five->Value(), 2.5f);
  // Without a group the search ends at the first match in document order, here in g1; the copy in
  // g2 needs its group named.
  EXPECT_EQ(std::string(store->GetAchievement("shared")->Name()), "Shared in first");
  EXPECT_EQ(std::string(store->GetAchievement("g2", "shared")->Name()), "Shared in second");

  EXPECT_EQ(std::string(g1->Name()), "First group");
  EXPECT_EQ(std::string(five->Description()), "Walk");
  // The records were fetched before the switch and are not fetched again, so their texts have to
  // follow the culture at the time they are read.
  locale->SetCurrentCulture(CultureInfo::GetCultureInfo("es-ES"));
  EXPECT_EQ(std::string(g1->Description()), "Uno");
  EXPECT_EQ(std::string(five->Name()), "Cinco pasos");
  // "none" has an en-US name alone, and a missing culture gives an empty text, with no fall back
  // to English.
  EXPECT_EQ(std::string(store->GetAchievement("none")->Name()), "") << "no Spanish text";

  console_.Clear();
  EXPECT_FALSE(store->GetAchievement("g1", "absent"));
  EXPECT_FALSE(store->GetAchievement("absent"));
  EXPECT_TRUE(console_.errors.empty()) << "an unknown achievement is not an error";
  // An unknown group yields null as an unknown achievement does, but it also logs an error.
  EXPECT_FALSE(store->GetAchievement("nope", "five"));
  ASSERT_EQ(console_.errors.size(), 1u);
  EXPECT_EQ(console_.errors[0], "Achievement group not found: 'nope'");
}

// Loading succeeds without a LocaleManager; the missing service shows up when a text is rendered,
// as an empty string and a console message.
TEST_F(AchievementManagerTest, WithoutALocalisationServiceTextsRenderEmpty) {
  AchievementManager* store = MakeStore();
  ASSERT_TRUE(store->IsLoaded()) << store->loadError();
  EXPECT_EQ(std::string(store->GetAchievement("five")->Name()), "");
  EXPECT_TRUE(console_.Has("You have to set a valid LocaleManager Context"));
}

TEST_F(AchievementManagerTest, IncrementsRaiseInOrderUnlockAtTheTotalAndSaveEachTime) {
  AchievementManager* store = MakeStore();
  ASSERT_TRUE(store->IsLoaded());
  Achievement* five = store->GetAchievement("five");
  Recorder r(*five);

  store->Increment("five", 3);
  EXPECT_EQ(r.events, Events({"increment 3 locked"}));
  // The file is parsed right after Increment returns, which requires the save to be complete by
  // then. 0 + 3 = 3 of 5 steps leaves the state Locked.
  auto saved = OnDisk();
  EXPECT_EQ(Find(saved, "five").Steps(), 3);
  EXPECT_EQ(Find(saved, "five").State(), State::Locked);
  EXPECT_EQ(Find(saved, "five").UpdatedDateString(), five->UpdatedDateString());
  EXPECT_FALSE(five->UpdatedDateString().empty());

  // 3 + 4 = 7 exceeds the total of 5, so the steps stop at 5 and the achievement unlocks within
  // the same call.
  store->Increment("five", 4);
  EXPECT_EQ(r.events, Events({"increment 3 locked", "increment 5 locked", "unlocked 5 unlocked"}))
      << "clamped at the total; the increment is announced before the unlock";
  EXPECT_EQ(Find(OnDisk(), "five").State(), State::Unlocked);
  EXPECT_EQ(Find(OnDisk(), "five").Steps(), 5);
  EXPECT_EQ(store->GetGroup("g1")->UnlockedAchievementCount(), 2);
}

TEST_F(AchievementManagerTest, UnknownIdsChangeAndSaveNothing) {
  AchievementManager* store = MakeStore();
  ASSERT_TRUE(store->IsLoaded());
  store->Increment("absent", 1);
  store->Unlock("absent");
  store->Reset("absent");
  // Compares raw text, so even a save of equal data in another layout would be noticed.
  EXPECT_EQ(data_test::ReadText(Path()), kFixture) << "the file was never rewritten";
  EXPECT_TRUE(console_.errors.empty());
}

TEST_F(AchievementManagerTest, ChangesSurviveAReloadFromTheFile) {
  game::LocaleManager* locale = MakeLocale(game::LocaleManager::AVAILABLE_CULTURES::ENGLISH);
  ASSERT_TRUE(LoadAndWait(locale));
  AchievementManager* store = MakeStore();
  ASSERT_TRUE(store->IsLoaded());
  store->Increment("five", 2);
  store->Unlock("shared");
  store->Reset("won");
  // With a total of 0 steps, a single increment already unlocks this one, so the reload covers
  // that state too.
  store->Increment("none", 1);
  Recorder full(*store->GetAchievement("full"));
  store->Reset("full");
  EXPECT_EQ(full.events, Events({"reset 0 locked"})) << "announced although it was locked";

  // The first store stays alive: its records in memory are the expected values for what the second
  // one reads.
  AchievementManager* again = MakeLoaded();
  ASSERT_TRUE(again->IsLoaded()) << again->loadError();
  for (const char* group : {"g1", "g2"}) {
    const auto& before = store->GetGroup(group)->Achievements();
    const auto& after = again->GetGroup(group)->Achievements();
    ASSERT_EQ(before.size(), after.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
      SCOPED_TRACE(before[i].Id());
      EXPECT_EQ(after[i].Id(), before[i].Id());
      EXPECT_EQ(after[i].Type(), before[i].Type());
      EXPECT_EQ(after[i].State(), before[i].State());
      EXPECT_EQ(after[i].Steps(), before[i].Steps());
      EXPECT_EQ(after[i].TotalSteps(), before[i].TotalSteps());
      EXPECT_EQ(after[i].Value(), before[i].Value());
      EXPECT_EQ(after[i].UpdatedDateString(), before[i].UpdatedDateString());
      EXPECT_EQ(after[i].Name(), before[i].Name());
      EXPECT_EQ(after[i].Description(), before[i].Description());
    }
  }
  // The fixture gave "won" a date; the reset must remove it from the file, or the old date would
  // come back here.
  EXPECT_EQ(again->GetAchievement("won")->Updated(), std::nullopt);
  // Read with pugixml directly, because the record only tells that there is no date and not how
  // the file expresses it.
  pugi::xml_document file;
  ASSERT_TRUE(file.load_file(Path().c_str()));
  pugi::xml_node stamp = file.select_node("//achievement[@id='full']/last_updated").node();
  ASSERT_TRUE(stamp) << "a reset writes the element, empty";
  EXPECT_FALSE(stamp.first_child());
  locale->SetCurrentCulture(CultureInfo::GetCultureInfo("es-ES"));
  EXPECT_EQ(std::string(again->GetAchievement("five")->Name()), "Cinco pasos")
      << "reloaded texts are bound too";
}

TEST_F(AchievementManagerTest, AFailedSaveKeepsThePreviousFileAndTheChangeInMemory) {
  AchievementManager* store = MakeStore();
  ASSERT_TRUE(store->IsLoaded());
  {
    // A full disk: no file may grow past a few bytes while the store saves.
    struct rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error, which is the case the store has to handle.
    auto oldSignal = ::signal(SIGXFSZ, SIG_IGN);
    // Copies the old limits so that the hard limit stays as it was; lowering just the soft one
    // allows it to be raised again afterwards.
    struct rlimit tiny = old;
    tiny.rlim_cur = 64;
    ::setrlimit(RLIMIT_FSIZE, &tiny);
    // The limit holds for the whole process, so nothing but this save runs under it, and the
    // assertions wait until it is restored.
    store->Increment("five", 2);
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, oldSignal);
  }
  EXPECT_EQ(data_test::ReadText(Path()), kFixture) << "the old document is whole";
  EXPECT_EQ(store->GetAchievement("five")->Steps(), 2) << "the change stays in memory";
  ASSERT_EQ(console_.errors.size(), 1u);
  EXPECT_NE(console_.errors[0].find("Save failed"), std::string::npos) << console_.errors[0];
  EXPECT_NE(console_.errors[0].find(Path().string()), std::string::npos) << console_.errors[0];
  for (const auto& entry : std::filesystem::directory_iterator(persistent_))
    EXPECT_EQ(entry.path().filename(), "achievements.xml") << "no temporary file is left";

  // 2 steps kept in memory + 1 = 3 on disk, so the change of the failed save is not lost.
  store->Increment("five", 1);
  EXPECT_EQ(Find(OnDisk(), "five").Steps(), 3) << "the next save writes everything";
}

TEST_F(AchievementManagerTest, UnreadableDocumentsFailTheLoadNamingFileAndField) {
  struct Case {
    std::string from, to, error;
  };
  // The date of "won". Each case based on it breaks one rule: the order of the parts, a day the
  // month lacks, a one-digit day, a leading space, hour 24.
  const std::string stamp = "<last_updated>01-02-2020 03:04:05</last_updated>";
  const Case cases[] = {
      {stamp, "<last_updated>2020-02-01 03:04:05</last_updated>", "last_updated"},
      {stamp, "<last_updated>31-02-2020 03:04:05</last_updated>", "last_updated"},
      {stamp, "<last_updated>1-02-2020 03:04:05</last_updated>", "last_updated"},
      {stamp, "<last_updated> 01-02-2020 03:04:05</last_updated>", "last_updated"},
      {stamp, "<last_updated>01-02-2020 24:00:00</last_updated>", "last_updated"},
      {"type=\"Incremental\"", "type=\"Epic\"", "type \"Epic\""},
      {"state=\"Unlocked\"", "state=\"Done\"", "state \"Done\""},
      {"<step_count>5</step_count>", "<step_count>five</step_count>", "step_count"},
  };
  for (const auto& c : cases) {
    std::string doc = kFixture;
    // The text searched for must occur in the fixture: if find returned npos, replace would throw
    // out_of_range and the test would fail rather than load an unchanged document.
    doc.replace(doc.find(c.from), c.from.size(), c.to);
    AchievementManager* store = MakeStore(doc);
    SCOPED_TRACE(c.to);
    EXPECT_FALSE(store->IsLoaded());
    EXPECT_FALSE(store->Data());
    EXPECT_NE(store->loadError().find(Path().string()), std::string::npos) << store->loadError();
    EXPECT_NE(store->loadError().find(c.error), std::string::npos) << store->loadError();
  }
}

TEST_F(AchievementManagerTest, ADocumentWithoutGroupsIsEmpty) {
  AchievementManager* store =
      MakeStore("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<data />\r\n");
  ASSERT_TRUE(store->IsLoaded()) << store->loadError();
  // Data() is present and merely empty, unlike after a failed load, where it is null.
  EXPECT_TRUE(store->Data()->Groups().empty());
  EXPECT_FALSE(store->GetGroup("g1"));
  EXPECT_FALSE(store->GetAchievement("five"));
  store->Increment("five", 1);  // nothing to change, nothing written
}

// [SECTION] The record's own operations

Achievement MakeAchievement(int steps, int total, State state, const char* updated = "") {
  Achievement a;
  a.SetSteps(steps);
  a.SetTotalSteps(total);
  a.SetState(state);
  a.SetUpdatedDateString(updated);
  return a;
}

TEST(Achievement, IncrementClampsStampsAndAnnounces) {
  // One second of slack: the date text ends at whole seconds, so a stamp cut to the second could
  // lie just before the exact start.
  const auto before = game::DateTime::Now() - std::chrono::seconds(1);
  struct Case {
    int steps, total, add;
    Events events;
  };
  // The sum is clamped to 0..total: 2 - 4 = -2 becomes 0, and 1 + 2147483647, too large for an
  // int, becomes 5. Reaching the total then unlocks, and with a total of 0 even -2 does. An
  // increment that changes nothing is announced as well.
  const Case cases[] = {
      {2, 5, -4, {"increment 0 locked"}},                         // never below 0
      {0, 5, -1, {"increment 0 locked"}},                         //
      {0, 0, 7, {"increment 0 locked", "unlocked 0 unlocked"}},   // nothing to count
      {0, 0, -2, {"increment 0 locked", "unlocked 0 unlocked"}},  //
      {4, 5, 1, {"increment 5 locked", "unlocked 5 unlocked"}},
      {1, 5, 2147483647, {"increment 5 locked", "unlocked 5 unlocked"}},  // no overflow
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.steps) + "/" + std::to_string(c.total) + " + " +
                 std::to_string(c.add));
    Achievement a = MakeAchievement(c.steps, c.total, State::Locked, "01-02-2020 03:04:05");
    Recorder r(a);
    a.Increment(c.add);
    EXPECT_EQ(r.events, c.events);
    ASSERT_TRUE(a.Updated());
    EXPECT_GE(*a.Updated(), before) << "stamped with the current time";
  }
}

// The state decides, not the steps: 1 of 5 is left as it is, neither counted up nor filled to the
// total.
TEST(Achievement, AnUnlockedAchievementIgnoresIncrementAndUnlock) {
  Achievement a = MakeAchievement(1, 5, State::Unlocked, "01-02-2020 03:04:05");
  Recorder r(a);
  a.Increment(2);
  a.Unlock();
  EXPECT_TRUE(r.events.empty());
  EXPECT_EQ(a.Steps(), 1);
  EXPECT_EQ(a.UpdatedDateString(), "01-02-2020 03:04:05");
}

TEST(Achievement, UnlockResetAndDoUnlock) {
  Achievement a = MakeAchievement(1, 5, State::Locked, "01-02-2020 03:04:05");
  Recorder r(a);
  a.Unlock();
  EXPECT_EQ(a.Steps(), 5);
  EXPECT_NE(a.UpdatedDateString(), "01-02-2020 03:04:05");
  a.Reset();
  a.Reset();  // already locked: still announced
  EXPECT_EQ(a.Steps(), 0);
  EXPECT_EQ(a.Updated(), std::nullopt);
  EXPECT_EQ(a.UpdatedDateString(), "");
  // Puts back steps and a date that differ from what Unlock would set, so that it shows whether
  // DoUnlock touches them.
  a.SetSteps(2);
  a.SetUpdatedDateString("09-10-2021 11:12:13");
  a.DoUnlock();
  a.DoUnlock();  // whatever the state
  EXPECT_EQ(r.events, Events({"unlocked 5 unlocked", "reset 0 locked", "reset 0 locked",
                              "unlocked 2 unlocked", "unlocked 2 unlocked"}));
  EXPECT_EQ(a.Steps(), 2) << "DoUnlock keeps the steps";
  EXPECT_EQ(a.UpdatedDateString(), "09-10-2021 11:12:13") << "and the date";
}

TEST(Achievement, PercentageIsStepsOverTotal) {
  struct Case {
    int steps, total;
    State state;
    float percent;
  };
  // 7 of 5 would be 140 and is capped at 100. With a total of 0 there is nothing to divide by, and
  // the state decides between 0 and 100.
  const Case cases[] = {
      {0, 5, State::Locked, 0.0f},     {3, 5, State::Locked, 60.0f},
      {1, 3, State::Locked, 33.333f},  {5, 5, State::Unlocked, 100.0f},
      {7, 5, State::Locked, 100.0f},   {0, 0, State::Locked, 0.0f},
      {0, 0, State::Unlocked, 100.0f},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(MakeAchievement(c.steps, c.total, c.state).Percentage(), c.percent, 0.001f)
        << c.steps << "/" << c.total;
}

TEST(Achievement, DatesAreExactlyDayMonthYearAndTimeInEveryCulture) {
  // The culture set here is static, so it is put back at the end; the checks between are EXPECTs,
  // which do not leave the test early.
  CultureInfo::SetCurrentCulture(CultureInfo::GetCultureInfo("es-ES"));
  Achievement a;
  // The 250 milliseconds have no place in the text and are dropped from it.
  a.SetUpdated(game::DateTime(2026, 12, 9, 7, 5, 3, 250));
  EXPECT_EQ(a.UpdatedDateString(), "09-12-2026 07:05:03");
  a.SetUpdatedDateString("29-02-2024 23:59:58");
  EXPECT_EQ(*a.Updated(), game::DateTime(2024, 2, 29, 23, 59, 58));
  a.SetUpdatedDateString("  \t");
  EXPECT_EQ(a.Updated(), std::nullopt) << "a blank text clears the date";
  a.SetUpdatedDateString("01-01-2000 00:00:00");
  // Near misses, each wrong in one point. In the last one "+1" fills the two places of the day but
  // is not two digits.
  for (const char* bad : {"29-02-2023 10:00:00", "01/01/2000 00:00:00", "01-01-2000 00:00",
                          "01-01-2000 00:00:00 ", "01-01-2000T00:00:00", "+1-01-2000 00:00:00"}) {
    EXPECT_THROW(a.SetUpdatedDateString(bad), std::invalid_argument) << bad;
    EXPECT_EQ(a.UpdatedDateString(), "01-01-2000 00:00:00") << "kept after " << bad;
  }
  CultureInfo::SetCurrentCulture(CultureInfo::InvariantCulture());
}

}  // namespace
