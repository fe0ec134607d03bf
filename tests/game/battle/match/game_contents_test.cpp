// The match contents: the final discard choices merged into the first answer, the contents of
// each side built from it, and their load one after another.
#include "game/battle/match/game_contents.h"

#include <gtest/gtest.h>

#include "game/battle/content/arena_scene.h"
#include "game/battle/content/model_content.h"
#include "game/foundation/load_stage.h"
#include "tests/game/battle/content/content_test_support.h"

namespace {

using game::GetfinalGameAssetsResult;
using game::GetGameAssetsResult;
using game::Team;

// Builds one side of the answer. Each army pair is a monster code and its slot index as text. The
// titan gets level 4 and each monster level 2, the numbers the side test looks for later.
GetGameAssetsResult::PlayerAssets Entry(const std::string& id, const std::string& titan,
                                        std::vector<std::pair<std::string, std::string>> army) {
  GetGameAssetsResult::PlayerAssets e;
  e.PlayerID = id;
  e.Titan = GetGameAssetsResult::PlayerAssets::TitanInfo{titan, 4};
  for (auto& [code, slot] : army) e.Monsters.push_back({code, slot, 2});
  return e;
}

// Me ("me", five monsters) against the computer (five monsters).
GetGameAssetsResult Answer() {
  // Both sides hold the same five codes, in opposite slot order. A record's slot index therefore
  // tells which entry it came from: "03-000" has slot 3 in the first entry and slot 1 in the
  // second.
  GetGameAssetsResult a;
  a.Arena = "forest";
  a.Assets.push_back(
      Entry("me", "titan_forest",
            {{"01-000", "0"}, {"01-001", "1"}, {"02-000", "2"}, {"03-000", "3"}, {"04-000", "4"}}));
  a.Assets.push_back(
      Entry("computer", "human",
            {{"04-000", "0"}, {"03-000", "1"}, {"02-000", "2"}, {"01-001", "3"}, {"01-000", "4"}}));
  return a;
}

// Wraps each list of codes in one final asset. The order of the lists matters, because the merge
// pairs them with the entries by position, crosswise.
GetfinalGameAssetsResult Final(std::vector<std::vector<std::string>> lists) {
  GetfinalGameAssetsResult f;
  for (auto& l : lists) f.Assets.push_back({l});
  return f;
}

std::vector<std::string> Codes(const GetGameAssetsResult::PlayerAssets& e) {
  std::vector<std::string> out;
  for (const auto& m : e.Monsters) out.push_back(m.Code);
  return out;
}

TEST(MergeFinalAssets, EachFinalListLandsOnTheOtherEntryAndBrokenListsAreRefused) {
  GetGameAssetsResult merged = Answer();
  std::string error;
  // List 0 is my choice among the computer's monsters, list 1 the computer's among mine.
  ASSERT_TRUE(game::MergeFinalAssets(
      merged, Final({{"01-000", "04-000", "02-000"}, {"03-000", "01-000", "04-000"}}), error));
  EXPECT_EQ(Codes(merged.Assets[0]), (std::vector<std::string>{"03-000", "01-000", "04-000"}));
  EXPECT_EQ(Codes(merged.Assets[1]), (std::vector<std::string>{"01-000", "04-000", "02-000"}));
  // Slot "3" shows the record was picked out of this entry. Slot "1" would be the computer's
  // record, and "0" would mean the slots were renumbered by the new order.
  EXPECT_EQ(merged.Assets[0].Monsters[0].SlotIndex, "3") << "the first answer's record is kept";

  struct Case {
    const char* name;
    GetfinalGameAssetsResult final;
    const char* error;
  };
  // The last two cases break different lists: "99-000" is in list 0, checked against the
  // computer's entry, while the double "01-000" is in list 1, checked against mine.
  const Case cases[] = {
      {"one list for two players", Final({{"01-000"}}), "lists for 2 players"},
      {"a code the entry lacks", Final({{"99-000"}, {"01-000"}}), "\"99-000\""},
      {"a code twice", Final({{"01-000"}, {"01-000", "01-000"}}), "twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GetGameAssetsResult assets = Answer();
    std::string why;
    EXPECT_FALSE(game::MergeFinalAssets(assets, c.final, why));
    EXPECT_NE(why.find(c.error), std::string::npos) << why;
    // In the "99-000" case list 1 is valid by itself and would cut this entry to one monster if it
    // were applied. All five codes must still be there, so one bad list holds back the other too.
    EXPECT_EQ(Codes(assets.Assets[0]), Codes(Answer().Assets[0])) << "nothing changed";
  }
}

// The kind is the name under which the catalogue lists titans and minions. Names without the
// prefix, such as the computer's "human", must pass through unchanged.
TEST(TitanKind, ThePrefixGoesWhereverItIs) {
  EXPECT_EQ(game::TitanKind("titan_forest"), "forest");
  EXPECT_EQ(game::TitanKind("forest"), "forest");
  EXPECT_EQ(game::TitanKind(""), "");
}

// Lists what the answer needs and nothing more, so "moon", "09-009" and "titan_sea" in the refusal
// test cannot be found.
nlohmann::json MatchCatalogue() {
  auto group = [](const char* folder, std::vector<std::string> names) {
    nlohmann::json entries = nlohmann::json::array();
    for (auto& n : names) entries.push_back({{"name", n}, {"version", 1}, {"preload", false}});
    // The std::string is needed because a literal and a character pointer cannot be added. The {0}
    // and {1} stay in the path as plain text here.
    return nlohmann::json{{"path", std::string("bundles/{0}/") + folder + "/{1}"},
                          {"globalVersion", 0},
                          {"preload", false},
                          {"contents", entries}};
  };
  return {{"arenas", group("arenas", {"forest"})},
          {"minions", group("minions", {"forest", "human"})},
          {"monsters", group("monsters", {"01-000", "01-001", "02-000", "03-000", "04-000"})},
          {"titans", group("titans", {"forest", "human"})}};
}

class GameContentsTest : public content_test::ContentFixture {
 protected:
  GameContentsTest() {
    SetTitleData(MatchCatalogue());
    manager_ = MakeManager();
    manager_->Load();
    // EXPECT rather than ASSERT, since a fatal assertion returns from the function and cannot be
    // used in a constructor.
    EXPECT_TRUE(Pump([&] { return manager_->IsLoaded(); }));
    relay::Player me;
    me.userId = "me";
    me.isLocal = true;
    // Only "me" is a match player. The entry "computer" matches nobody in this list, which is what
    // puts it on team Red.
    players_.emplace_back(me);
  }
  // Caches a bundle for each content in the catalogue but the excepted one. The exception goes by
  // name alone, across groups: "forest" would leave out an arena, a minion and a titan, while
  // "02-000" leaves out one monster.
  void CacheAll(const std::string& except = {}) {
    for (const auto& c : manager_->contents()) {
      if (c->Name() == except) continue;
      const std::string folder = c->ContentDataGroup();
      Cache(c->AssetKey(),
            folder == "arenas" ? content_test::ArenaBundle(c->Name(), c->Version())
                               : content_test::ModelBundle(folder, c->Name(), c->Version()),
            c->Version());
    }
  }
  // Returns null and fills the error when the answer is refused, so callers check the pointer
  // before using it.
  std::unique_ptr<game::GameContents> Make(const GetGameAssetsResult& a, std::string& error) {
    return game::GameContents::Create(a, players_, *manager_, error);
  }
  game::ContentManager* manager_ = nullptr;
  std::vector<game::GamePlayer> players_;
};

TEST_F(GameContentsTest, SidesTakeTheirTeamTitanMinionAndFirstThreeMonstersBySlot) {
  std::string error;
  GetGameAssetsResult a = Answer();
  // The list now runs through slots 4, 1, 2, 3, 0. Taking the first three as listed would give
  // "04-000", "01-001", "02-000"; going by slot gives "01-000" in place of "04-000".
  std::swap(a.Assets[0].Monsters[0], a.Assets[0].Monsters[4]);  // listed out of slot order
  auto contents = Make(a, error);
  ASSERT_NE(contents, nullptr) << error;
  ASSERT_EQ(contents->Arena(), manager_->GetContent<game::ArenaScene>("forest"));
  auto* mine = contents->GetLocalPlayerContents();
  auto* theirs = contents->GetPlayerContents(Team::Red);
  ASSERT_TRUE(mine && theirs) << "a side whose id is no match player is Red";
  EXPECT_EQ(mine->Titan().Model, manager_->GetContent<game::TitanModel>("forest"));
  EXPECT_EQ(mine->Titan().Level, 4);
  EXPECT_EQ(mine->Minion(), manager_->GetContent<game::MinionModel>("forest"));
  EXPECT_EQ(theirs->Titan().Model, manager_->GetContent<game::TitanModel>("human"));
  std::vector<std::string> codes;
  for (const auto& m : mine->Monsters()) {
    codes.push_back(m.code);
    EXPECT_EQ(m.team, Team::Blue);
    EXPECT_EQ(m.level, 2);
    EXPECT_EQ(m.content, manager_->GetContent<game::MonsterModel>(m.code));
  }
  EXPECT_EQ(codes, (std::vector<std::string>{"01-000", "01-001", "02-000"}));
  EXPECT_EQ(theirs->Monsters()[0].team, Team::Red);
  // Both sides share three monsters: each content is loaded once, the arena first.
  const auto all = contents->Contents();
  // One arena, five monsters, two minions and two titans. Blue takes 01-000, 01-001 and 02-000,
  // Red takes 04-000, 03-000 and 02-000; the common 02-000 counts once, so six picks make five
  // contents.
  EXPECT_EQ(all.size(), 1u + 5u + 2u + 2u);
  EXPECT_EQ(all.front(), contents->Arena());
}

TEST_F(GameContentsTest, BrokenAnswersAreRefusedWithTheirReason) {
  struct Case {
    const char* name;
    std::function<void(GetGameAssetsResult&)> breakIt;
    const char* error;
  };
  // "someone" is no match player, so that entry turns Red beside the computer's. The unknown
  // monster sits in slot 0, among the three a side takes. The titan is reported as "sea" because
  // its prefix is removed before the lookup.
  const Case cases[] = {
      {"two entries on one team", [](auto& a) { a.Assets[0].PlayerID = "someone"; },
       "two entries for team Red"},
      {"an unknown arena", [](auto& a) { a.Arena = "moon"; }, "arena \"moon\""},
      {"an unknown monster", [](auto& a) { a.Assets[1].Monsters[0].Code = "09-009"; },
       "monster \"09-009\""},
      {"an unknown titan kind", [](auto& a) { a.Assets[1].Titan->Name = "titan_sea"; },
       "titan \"sea\""},
      {"no titan", [](auto& a) { a.Assets[1].Titan.reset(); }, "no titan"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GetGameAssetsResult a = Answer();
    c.breakIt(a);
    std::string error;
    EXPECT_EQ(Make(a, error), nullptr);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

TEST_F(GameContentsTest, LoadingTakesTheMissingContentsOneAtATime) {
  CacheAll();
  std::string error;
  auto contents = Make(Answer(), error);
  ASSERT_NE(contents, nullptr) << error;
  auto* preloaded = manager_->GetContent<game::MonsterModel>("01-000");
  int done = 0;
  // The handler is added before Load so that the completion cannot be missed.
  preloaded->OnLoadCompleted().Add([&](game::ILoader*) { ++done; });
  preloaded->Load();
  ASSERT_TRUE(Pump([&] { return done == 1; }));

  game::LoadStage stage([](game::LoadStage&) {}, nullptr);
  std::vector<std::string> failures;
  int loadingAtOnce = 0;
  contents->Load(stage, [&](const std::string& e) { failures.push_back(e); });
  // Ten contents less the preloaded 01-000 leave nine steps in the stage.
  EXPECT_EQ(stage.count(), 9) << "all but the one loaded before";
  ASSERT_TRUE(Pump([&] {
    int loading = 0;
    for (auto* c : contents->Contents()) loading += c->IsLoading();
    // Keeps the highest number seen loading together at any check. The final value must be exactly
    // 1: 2 would mean overlapping loads, and 0 that no load was ever observed.
    loadingAtOnce = std::max(loadingAtOnce, loading);
    return stage.Progress() >= 1.0f;
  }));
  EXPECT_EQ(loadingAtOnce, 1);
  EXPECT_TRUE(failures.empty());
  for (auto* c : contents->Contents()) EXPECT_TRUE(c->IsLoaded()) << c->AssetKey();

  // Everything loaded: the stage completes at once.
  game::LoadStage again([](game::LoadStage&) {}, nullptr);
  contents->Load(again, [&](const std::string& e) { failures.push_back(e); });
  // Checked without pumping a frame, so the stage has to complete inside the Load call itself.
  EXPECT_EQ(again.Progress(), 1.0f);
}

TEST_F(GameContentsTest, AContentThatCannotLoadFailsTheStageInsteadOfCompletingIt) {
  // 02-000 is the one content without a cached bundle, and both sides use it. It is still a single
  // content, so one failure is expected, not one for each side.
  CacheAll("02-000");
  std::string error;
  auto contents = Make(Answer(), error);
  ASSERT_NE(contents, nullptr) << error;
  game::LoadStage stage([](game::LoadStage&) {}, nullptr);
  std::vector<std::string> failures;
  contents->Load(stage, [&](const std::string& e) { failures.push_back(e); });
  ASSERT_TRUE(Pump([&] { return !failures.empty(); }));
  // The condition is never true, so the pump runs to its limit and gives a second failure time to
  // show up.
  data_test::PumpUntil(
      engine_, [] { return false; }, 30);  // no second report
  EXPECT_EQ(failures.size(), 1u);
  // A failed content must not count as done, or the stage would reach 1 and the match would go on
  // without it.
  EXPECT_LT(stage.Progress(), 1.0f);
  EXPECT_NE(failures[0].find("monsters/02-000 could not be loaded"), std::string::npos)
      << failures[0];
}

}  // namespace
