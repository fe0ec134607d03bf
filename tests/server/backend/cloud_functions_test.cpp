/*
 * Plays the game's cloud functions through the service and checks the answer of each step together
 * with what it left behind: balances, incubators, monsters, statistics and the ledger. Every test
 * starts with the fresh player s_, who has 100 crystals (EC) and 1000 gold (MR), and the expected
 * numbers follow from that. Time passes only when a test moves now_, so hatching and pairing need
 * no waiting. The suite parameter names the storage, which SetUp and MakeStorage pick between
 * them.
 */
#include <algorithm>
#include <optional>
#include <set>
#include <thread>

#include "tests/server/backend/backend_fixture.h"
#if BACKEND_HAVE_POSTGRES
#include "server/backend/pg_storage.h"
#include "tests/server/backend/pg_server.h"
#endif

namespace backend::server::testing {
namespace {

// Values of ErrorHandler.ErrorType, where 0 means success. Lack of money arrives here inside an
// ordinary result, while a request that breaks the rules is named in CloudAnswer::error.
constexpr int kNoGold = 1;
constexpr int kNoCrystals = 2;

// The whole suite runs on each storage: SQLite, and PostgreSQL where the build has it.
class CloudFunctionTest : public BackendFixture, public ::testing::WithParamInterface<std::string> {
 protected:
  // The order matters: the base SetUp opens the service and so calls MakeStorage below, which
  // needs pgConnection_ filled in by then. Login comes last because it needs the running service.
  void SetUp() override {
#if BACKEND_HAVE_POSTGRES
    if (GetParam() == "postgres") {
      REQUIRE_PG_SERVER();
      pgConnection_ = PgServer::Get().CreateDatabase();
    }
#endif
    BackendFixture::SetUp();
    s_ = Login("player-one");
  }
  // Reads the connection string instead of creating a database, so calling OpenService again
  // within a test reaches the same data.
  std::shared_ptr<Storage> MakeStorage() override {
#if BACKEND_HAVE_POSTGRES
    if (GetParam() == "postgres") {
      auto def = DefaultPgStorageDef();
      def.connection = pgConnection_;
      return std::make_shared<PgStorage>(def);
    }
#endif
    return BackendFixture::MakeStorage();
  }
  std::string pgConnection_;
  Json Incubator(int id) {
    // The document is kept in a named variable because the loop walks references into it; looping
    // over a member of the returned temporary would leave them dangling.
    const Json doc = ReadOnly(s_, "incubators");
    for (const auto& incubator : doc["incubators"]) {
      if (incubator["id"] == id) return incubator;
    }
    // Becomes a JSON null, so a test can ask is_null() to learn that the entry does not exist.
    return nullptr;
  }
  Json MonsterState(const std::string& code) {
    const Json doc = ReadOnly(s_, "monsters");
    for (const auto& monster : doc["monsters"]) {
      if (monster["code"] == code) return monster;
    }
    return nullptr;
  }
  // Serves both CreateEgg and CreateFirstEgg, which take the same arguments and differ in what
  // they charge.
  CloudAnswer Egg(const std::string& function, std::vector<std::string> parents, int boost,
                  int incubator) {
    return Cloud(s_, function,
                 {{"monsters", parents}, {"boost", boost}, {"incubatorID", incubator}});
  }
  Session s_;
};

TEST_P(CloudFunctionTest, CreateEggChargesParentRanksAndBoostAndFillsTheIncubator) {
  auto answer = Egg("CreateEgg", {"01-000", "01-001"}, 1, 0);
  ASSERT_TRUE(answer.error.empty()) << answer.raw.dump();
  EXPECT_EQ(answer.result["ErrorHandler"]["ErrorType"], 0);
  EXPECT_EQ(answer.result["Gold"], 100);  // two rank-1 parents at 50 gold
  EXPECT_EQ(answer.result["Crystals"], 10);
  EXPECT_EQ(answer.result["Rank"], 2);  // boost raises the rank
  EXPECT_EQ(answer.result["IncubatorID"], 0);
  // 1000 gold less 2 x 50 for the parents leaves 900, and 100 crystals less 10 for boost 1 leaves
  // 90.
  EXPECT_EQ(Balances(s_), (std::map<std::string, int>{{"EC", 90}, {"MR", 900}}));
  auto incubator = Incubator(0);
  // State 3 is an egg still hatching. Elsewhere in this suite 2 is an empty slot, 4 an egg ready
  // to open, and 1 a slot whose level requirement has just been met.
  EXPECT_EQ(incubator["state"], 3);
  // Rank 2 takes two hours, so the stored time is the moment of hatching in whole seconds:
  // 1800000000 + 7200 = 1800007200.
  EXPECT_EQ(incubator["time"], static_cast<std::int64_t>(now_.load()) + 2 * 3600);
  ExpectLedgerSound();
}

TEST_P(CloudFunctionTest, CreateEggWithoutEnoughMoneyAnswersTheErrorKindAndChangesNothing) {
  Grant(s_, "MR", -950);  // 50 gold left
  EXPECT_EQ(Egg("CreateEgg", {"01-000", "01-001"}, 0, 0).result["ErrorHandler"]["ErrorType"],
            kNoGold);
  // The gold is put back so that only the crystals can be the reason for the next refusal.
  Grant(s_, "MR", 950);
  Grant(s_, "EC", -90);  // 10 crystals left, the big boost costs 25
  EXPECT_EQ(Egg("CreateEgg", {"01-000", "01-001"}, 2, 0).result["ErrorHandler"]["ErrorType"],
            kNoCrystals);
  // The second attempt could have paid its 100 gold, so the untouched 1000 shows that nothing is
  // taken when one of the two currencies falls short.
  EXPECT_EQ(Balances(s_), (std::map<std::string, int>{{"EC", 10}, {"MR", 1000}}));
  EXPECT_EQ(Incubator(0)["state"], 2);
}

TEST_P(CloudFunctionTest, CreateEggRefusesWhatThePlayerCannotUse) {
  struct Case {
    std::vector<std::string> parents;
    int boost, incubator;
    const char* error;
  };
  // Each row breaks one rule: a parent not owned, the same parent twice, a single parent, an
  // unknown boost, a locked slot and a slot that does not exist.
  for (const auto& c :
       std::vector<Case>{{{"01-000", "02-004"}, 0, 0, "NotOwned"},
                         {{"01-000", "01-000"}, 0, 0, "InvalidArguments"},
                         {{"01-000"}, 0, 0, "InvalidArguments"},
                         {{"01-000", "01-001"}, 9, 0, "InvalidArguments"},
                         {{"01-000", "01-001"}, 0, 1, "IncubatorNotEmpty"},  // locked
                         {{"01-000", "01-001"}, 0, 7, "UnknownIncubator"}}) {
    EXPECT_EQ(Egg("CreateEgg", c.parents, c.boost, c.incubator).error, c.error) << c.parents.size();
  }
  // None of the refusals above may have filled slot 0, or this egg would be refused too.
  ASSERT_TRUE(Egg("CreateEgg", {"01-000", "01-001"}, 0, 0).error.empty());
  EXPECT_EQ(Egg("CreateEgg", {"01-000", "01-001"}, 0, 0).error, "IncubatorNotEmpty");
  // One charge of 100 for the egg that was accepted; the refused requests cost nothing.
  EXPECT_EQ(Balances(s_).at("MR"), 900);
}

TEST_P(CloudFunctionTest, FirstEggIsFreeOnceThenCharged) {
  auto first = Egg("CreateFirstEgg", {"01-000", "01-001"}, 0, 0);
  EXPECT_EQ(first.result["Gold"], 0);
  EXPECT_EQ(first.result["Rank"], 1);
  EXPECT_EQ(Balances(s_).at("MR"), 1000);
  // Slot 0 still holds the first egg, so a second slot has to be bought before another egg can be
  // laid.
  Grant(s_, "MR", 1000);
  ASSERT_TRUE(Cloud(s_, "BuyIncubatorSlot", {{"Cost", 500}, {"ID", 1}}).error.empty());
  auto second = Egg("CreateFirstEgg", {"01-000", "01-001"}, 0, 1);
  // The free egg is used up, so the same function now charges the normal 2 x 50 gold.
  EXPECT_EQ(second.result["Gold"], 100);
}

TEST_P(CloudFunctionTest, OpenEggPricesTheRemainingTimeAndHatchesFromTheDropTable) {
  Grant(s_, "EC", 500);
  ASSERT_TRUE(Egg("CreateEgg", {"01-000", "01-001"}, 1, 0).error.empty());  // rank 2: 2 h, 120
  // Offering 0 is how a finished egg is opened; for one still hatching it counts as a wrong price.
  EXPECT_EQ(Cloud(s_, "OpenEgg", {{"incubatorID", 0}, {"crystals", 0}}).error, "PriceMismatch");
  // 120 crystals for 7200 seconds is one crystal a minute, so the 3600 seconds left cost 60. An
  // offer of 30 is too low, while 61 is close enough.
  now_ = now_ + 3600;  // half way: 60 crystals
  EXPECT_EQ(Cloud(s_, "OpenEgg", {{"incubatorID", 0}, {"crystals", 30}}).error, "PriceMismatch");
  // 590 at this point: 100 + 500 granted - 10 for the boost. The opening below brings it to 530.
  const int before = Balances(s_).at("EC");
  // A price the egg had a few seconds ago is accepted; the price of now is charged.
  auto opened = Cloud(s_, "OpenEgg", {{"incubatorID", 0}, {"crystals", 61}});
  ASSERT_TRUE(opened.error.empty()) << opened.raw.dump();
  EXPECT_EQ(opened.result["crystals"], 60);
  EXPECT_EQ(Balances(s_).at("EC"), before - 60);
  const std::string monster = opened.result["monster"];
  std::set<std::string> table;
  // Both branches yield a vector by value, which the loop keeps alive. A missing table gives an
  // empty one, so the test fails at the contains check instead of dereferencing null.
  for (const auto& entry : GameSeed()->FindDropTable("egg_rank_2")
                               ? *GameSeed()->FindDropTable("egg_rank_2")
                               : std::vector<DropEntry>{}) {
    table.insert(entry.monster);
  }
  EXPECT_TRUE(table.contains(monster)) << monster;
  EXPECT_FALSE(MonsterState(monster).is_null());
  EXPECT_EQ(opened.result["exp"], 40);
  // The experience document is a bare number, not an object, and equals this one gain because the
  // player started from nothing.
  EXPECT_EQ(ReadOnly(s_, "experience"), 40);
  EXPECT_EQ(Incubator(0)["state"], 2);
  // The slot was emptied by the opening, so a repeated request finds no egg and cannot draw a
  // second monster.
  EXPECT_EQ(Cloud(s_, "OpenEgg", {{"incubatorID", 0}, {"crystals", 0}}).error, "NoEgg");
  ExpectLedgerSound();
}

TEST_P(CloudFunctionTest, ReadyEggOpensForFreeAndAKnownMonsterGainsACopy) {
  // Taken before the rounds because the sum at the end compares against it.
  const size_t start = ReadOnly(s_, "monsters")["monsters"].size();
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(Egg("CreateEgg", {"01-000", "01-001"}, 0, 0).error.empty());
    now_ = now_ + 1800;  // rank 1 hatches in half an hour
    // The clock alone does not change the stored slot; this call finds that the time is up, moves
    // it from state 3 to 4 and reports that something changed.
    EXPECT_TRUE(
        Cloud(s_, "CheckIncubatorsState", Json::object()).result["changesPending"].get<bool>());
    EXPECT_EQ(Incubator(0)["state"], 4);
    const int crystals = Balances(s_).at("EC");
    auto opened = Cloud(s_, "OpenEgg", {{"incubatorID", 0}, {"crystals", 0}});
    ASSERT_TRUE(opened.error.empty());
    EXPECT_EQ(Balances(s_).at("EC"), crystals);
    (void)opened;
  }
  // If one hatch is new and the other already owned, the list grows by one and the copies by one,
  // which makes start + 2. Two new monsters or two known ones give the same sum.
  int copies = 0;
  const Json doc = ReadOnly(s_, "monsters");
  for (const auto& monster : doc["monsters"]) copies += monster["count"].get<int>();
  // Two hatches: every hatched monster either joined with count 0 or added a copy.
  EXPECT_EQ(doc["monsters"].size() + static_cast<size_t>(copies), start + 2);
}

TEST_P(CloudFunctionTest, IncubatorSlotsAreSoldAtTheirTitlePriceWhenUnlocked) {
  // Slot 1 costs 500, so an offer of 400 is refused although the player could pay either amount.
  EXPECT_EQ(Cloud(s_, "BuyIncubatorSlot", {{"Cost", 400}, {"ID", 1}}).error, "PriceMismatch");
  // The price is accepted as such, but slot 2 needs level 3 and the player has not reached it.
  EXPECT_EQ(Cloud(s_, "BuyIncubatorSlot", {{"Cost", 1500}, {"ID", 2}}).error,
            "NotForSale");  // level 3
  // Leaves 400 gold, 100 short of the price. The next grant restores 1000, so the purchase that
  // follows ends at 500.
  Grant(s_, "MR", -600);
  EXPECT_EQ(
      Cloud(s_, "BuyIncubatorSlot", {{"Cost", 500}, {"ID", 1}}).result["ErrorHandler"]["ErrorType"],
      kNoGold);
  Grant(s_, "MR", 600);
  EXPECT_EQ(
      Cloud(s_, "BuyIncubatorSlot", {{"Cost", 500}, {"ID", 1}}).result["ErrorHandler"]["ErrorType"],
      0);
  EXPECT_EQ(Incubator(1)["state"], 2);
  EXPECT_EQ(Balances(s_).at("MR"), 500);
  // A slot that was bought is no longer on offer, so a repeated request cannot charge twice.
  EXPECT_EQ(Cloud(s_, "BuyIncubatorSlot", {{"Cost", 500}, {"ID", 1}}).error, "NotForSale");
  SetStat(s_, "Level", 3);
  // SetStat writes only the statistic. This call makes the service compare the level with the
  // slots and bring slot 2 up to state 1.
  Cloud(s_, "CheckIncubatorsState", Json::object());
  EXPECT_EQ(Incubator(2)["state"], 1);
}

TEST_P(CloudFunctionTest, LevelUpNeedsCopiesAndGold) {
  // A new player has no spare copies. That is an ordinary answer with success false, not an error.
  EXPECT_FALSE(
      Cloud(s_, "LevelUpMonster", {{"monsterID", "01-000"}}).result["success"].get<bool>());
  auto monsters = ReadOnly(s_, "monsters");
  // Entry 0 is 01-000, the monster levelled below. The whole document is written back, so the
  // other monsters keep their state.
  monsters["monsters"][0]["count"] = 3;
  PutReadOnly(s_, "monsters", monsters);
  auto answer = Cloud(s_, "LevelUpMonster", {{"monsterID", "01-000"}});
  EXPECT_TRUE(answer.result["success"].get<bool>());
  EXPECT_EQ(answer.result["monsterCode"], "01-000");
  // Going from level 1 to 2 uses 2 of the 3 copies and 100 of the 1000 gold, and brings 15
  // experience.
  EXPECT_EQ(answer.result["experience"], 15);
  EXPECT_EQ(MonsterState("01-000")["level"], 2);
  EXPECT_EQ(MonsterState("01-000")["count"], 1);  // two copies used
  EXPECT_EQ(Balances(s_).at("MR"), 900);
  EXPECT_EQ(Cloud(s_, "LevelUpMonster", {{"monsterID", "02-004"}}).error, "NotOwned");
  // With 99 copies and 900 gold left, level 10 is the one thing that can stop the next step.
  monsters["monsters"][0] = {{"code", "01-000"}, {"count", 99}, {"level", 10}};  // highest level
  PutReadOnly(s_, "monsters", monsters);
  EXPECT_FALSE(
      Cloud(s_, "LevelUpMonster", {{"monsterID", "01-000"}}).result["success"].get<bool>());
}

TEST_P(CloudFunctionTest, GoldIsPricedByTheServerRate) {
  struct Case {
    int gold, crystals;
  };
  int spent = 0;
  // One crystal buys 10 gold. 15 gold is 1.5 crystals and becomes 2; 25 gold is 2.5 and also
  // becomes 2, since a half goes to the even neighbour.
  for (auto c : {Case{100, 10}, Case{15, 2}, Case{25, 2}}) {  // halves to even
    ASSERT_TRUE(
        Cloud(s_, "BuyGoldWithGems", {{"gold", c.gold}}).result["isSuccessful"].get<bool>());
    spent += c.crystals;
    EXPECT_EQ(Balances(s_).at("EC"), 100 - spent) << c.gold;
  }
  EXPECT_EQ(Cloud(s_, "BuyGoldWithGems", {{"gold", 5}}).error, "InvalidArguments");  // rounds to 0
  EXPECT_EQ(Cloud(s_, "BuyGoldWithGems", {{"gold", -100}}).error, "InvalidArguments");
  // 10000 gold would cost 1000 crystals. Being unable to pay gives isSuccessful false, whereas an
  // amount that makes no sense is an error.
  EXPECT_FALSE(Cloud(s_, "BuyGoldWithGems", {{"gold", 10000}}).result["isSuccessful"].get<bool>());
  // 10 + 2 + 2 = 14 crystals were spent from 100, and 100 + 15 + 25 = 140 gold was added to 1000.
  EXPECT_EQ(Balances(s_), (std::map<std::string, int>{{"EC", 86}, {"MR", 1140}}));
  ExpectLedgerSound();
}

TEST_P(CloudFunctionTest, StoreEggNeedsAPurchasedContainerOncePerPurchase) {
  EXPECT_EQ(
      Cloud(s_, "BuyEggFromStore", {{"dropTableID", "store_egg_common"}, {"crystals", 0}}).error,
      "NoEggPurchased");
  // The crystals are paid here, for the container. BuyEggFromStore then opens it and expects a
  // price of 0.
  ASSERT_EQ(Call("PurchaseItem",
                 {{"itemId", "egg_common"}, {"virtualCurrency", "EC"}, {"price", 30}}, s_.ticket)
                .first,
            200);
  // Naming the price a second time is refused, and the container survives the refusal, as the next
  // call still finds it.
  EXPECT_EQ(
      Cloud(s_, "BuyEggFromStore", {{"dropTableID", "store_egg_common"}, {"crystals", 30}}).error,
      "PriceMismatch");
  auto egg = Cloud(s_, "BuyEggFromStore", {{"dropTableID", "store_egg_common"}, {"crystals", 0}});
  ASSERT_TRUE(egg.error.empty());
  EXPECT_FALSE(MonsterState(egg.result["monster"]).is_null());
  EXPECT_EQ(egg.result["experience"], 30);
  // Opening used up the container, so another egg needs another purchase.
  EXPECT_EQ(
      Cloud(s_, "BuyEggFromStore", {{"dropTableID", "store_egg_common"}, {"crystals", 0}}).error,
      "NoEggPurchased");
}

TEST_P(CloudFunctionTest, TitansUnlockAtTheNextTitlePriceAndCanThenBeSelected) {
  EXPECT_EQ(Cloud(s_, "UnlockTitan", {{"titanId", "titan_forest"}, {"crystals", 200}}).error,
            "PriceMismatch");
  // 300 is the right price but the player has 100 crystals. There is no error name here, just a
  // null result.
  auto poor = Cloud(s_, "UnlockTitan", {{"titanId", "titan_forest"}, {"crystals", 300}});
  EXPECT_TRUE(poor.error.empty());
  EXPECT_TRUE(poor.result.is_null());  // no answer: the game reports the unlock as failed
  EXPECT_EQ(Cloud(s_, "SelectTitan", {{"titanId", "titan_forest"}}).error, "NotOwned");
  Grant(s_, "EC", 500);
  auto unlocked = Cloud(s_, "UnlockTitan", {{"titanId", "titan_forest"}, {"crystals", 300}});
  // 100 + 500 - 300 leaves 300, which happens to equal the price. The name comes back without its
  // titan_ prefix, while SelectTitan answers with the full id.
  EXPECT_EQ(unlocked.result, (Json{{"titan", "forest"}, {"crystals", 300}}));  // balance after
  // Once one titan is unlocked the next costs 600. Offering that here rules out the price as the
  // reason for the refusal; the night titan at the old 300 shows that the price did rise.
  EXPECT_EQ(Cloud(s_, "UnlockTitan", {{"titanId", "titan_forest"}, {"crystals", 600}}).error,
            "AlreadyOwned");
  EXPECT_EQ(Cloud(s_, "UnlockTitan", {{"titanId", "titan_night"}, {"crystals", 300}}).error,
            "PriceMismatch");
  EXPECT_EQ(Cloud(s_, "UnlockTitan", {{"titanId", "titan_moon"}, {"crystals", 600}}).error,
            "UnknownTitan");
  EXPECT_EQ(Cloud(s_, "SelectTitan", {{"titanId", "titan_forest"}}).result["titan"],
            "titan_forest");
  EXPECT_EQ(ReadOnly(s_, "selection")["titan"], "titan_forest");
  ExpectLedgerSound();
}

TEST_P(CloudFunctionTest, BattleArmyMustBeOwnedDistinctAndWithoutGaps) {
  auto army = [](std::vector<std::pair<std::string, int>> entries) {
    // An explicit array, so that an army without entries is sent as [] and not as null.
    Json list = Json::array();
    for (auto& [code, slot] : entries) list.push_back({{"code", code}, {"slotIndex", slot}});
    return Json{{"monsters", list}};
  };
  // Slots 0 and 2 leave slot 1 empty, which is the gap that is refused.
  EXPECT_EQ(Cloud(s_, "UpdateBattleArmy", army({{"01-000", 0}, {"01-001", 2}})).error,
            "InvalidArguments");
  EXPECT_EQ(Cloud(s_, "UpdateBattleArmy", army({{"01-000", 0}, {"01-000", 1}})).error,
            "InvalidArguments");
  EXPECT_EQ(Cloud(s_, "UpdateBattleArmy", army({{"02-004", 0}})).error, "NotOwned");
  EXPECT_EQ(Cloud(s_, "UpdateBattleArmy", army({})).error, "InvalidArguments");
  auto stored = Cloud(s_, "UpdateBattleArmy", army({{"04-000", 0}, {"01-000", 1}}));
  ASSERT_TRUE(stored.error.empty());
  EXPECT_EQ(ReadOnly(s_, "selection")["monsters"], stored.result["monsters"]);
  // Storing an army replaces the monsters and leaves the chosen titan alone.
  EXPECT_EQ(ReadOnly(s_, "selection")["titan"], "titan_human");
}

TEST_P(CloudFunctionTest, TutorialStepOnlyMovesForward) {
  EXPECT_EQ(Cloud(s_, "InitPlayer", Json::object()).result["tutorialStep"], 0);
  Cloud(s_, "SetTutorialStep", {{"tutorialStep", 3}});
  // A step back is ignored, as the 3 read below shows. Step 6 is out of range and is refused.
  Cloud(s_, "SetTutorialStep", {{"tutorialStep", 1}});
  EXPECT_EQ(Cloud(s_, "SetTutorialStep", {{"tutorialStep", 6}}).error, "InvalidArguments");
  EXPECT_EQ(Cloud(s_, "InitPlayer", Json::object()).result["tutorialStep"], 3);
  EXPECT_DOUBLE_EQ(Cloud(s_, "CurrentTime", Json::object()).result["time"].get<double>(),
                   now_.load());
}

TEST_P(CloudFunctionTest, MatchAgainstTheComputerPaysItsResultOnce) {
  // No match has been opened by GetGameAssets yet, so there is nothing to report on.
  EXPECT_EQ(Cloud(s_, "SetGameResult",
                  {{"opponentID", nullptr}, {"result", "Blue"}, {"scoreDifference", 1}})
                .error,
            "NoMatch");
  // Naming no second player makes the computer the opponent. It takes the second place in the
  // answer, and a null opponentID stands for it in the reports below.
  auto assets = Cloud(s_, "GetGameAssets", {{"players", {s_.playerId}}});
  ASSERT_TRUE(assets.error.empty()) << assets.raw.dump();
  ASSERT_EQ(assets.result["assets"].size(), 2u);
  const auto& mine = assets.result["assets"][0];
  const auto& computer = assets.result["assets"][1];
  EXPECT_EQ(mine["playerId"], s_.playerId);
  EXPECT_EQ(mine["titan"], (Json{{"name", "titan_human"}, {"level", 1}}));
  EXPECT_EQ(mine["monsters"][0], (Json{{"code", "01-000"}, {"slotIndex", "0"}, {"level", 1}}));
  EXPECT_EQ(computer["monsters"].size(), 5u);
  const auto& arenas = GameSeed()->tuning().arenas;
  EXPECT_NE(std::find(arenas.begin(), arenas.end(), assets.result["arena"]), arenas.end());

  EXPECT_EQ(Cloud(s_, "SetFinalOpponentMonsters", {{"monsters", {"nope"}}}).error,
            "InvalidArguments");
  // Three of the five are kept. The first has to be among them because it is the leader.
  std::vector<std::string> kept = {computer["monsters"][0]["code"], computer["monsters"][1]["code"],
                                   computer["monsters"][2]["code"]};
  ASSERT_TRUE(Cloud(s_, "SetFinalOpponentMonsters", {{"monsters", kept}}).error.empty());
  auto final = Cloud(s_, "GetFinalGameAssets", {{"players", {s_.playerId}}}).result["players"];
  ASSERT_EQ(final.size(), 2u);
  // The caller's entry holds what the caller left of the opponent's army, not the caller's own
  // monsters.
  EXPECT_EQ(final[0]["monsters"], Json(kept));
  EXPECT_EQ(final[1]["monsters"].size(), 3u);  // the computer discarded two of mine

  // Blue is a win for the one who reports, which contradicts a difference of 0. Neither this
  // refusal nor the next one uses up the match.
  EXPECT_EQ(Cloud(s_, "SetGameResult",
                  {{"opponentID", nullptr}, {"result", "Blue"}, {"scoreDifference", 0}})
                .error,
            "InvalidArguments");
  EXPECT_EQ(Cloud(s_, "SetGameResult",
                  {{"opponentID", "someone"}, {"result", "Blue"}, {"scoreDifference", 2}})
                .error,
            "MatchMismatch");
  ASSERT_TRUE(Cloud(s_, "SetGameResult",
                    {{"opponentID", nullptr}, {"result", "Blue"}, {"scoreDifference", 2}})
                  .error.empty());
  // The accepted report closed the match, so the same win cannot be reported again.
  EXPECT_EQ(Cloud(s_, "SetGameResult",
                  {{"opponentID", nullptr}, {"result", "Blue"}, {"scoreDifference", 2}})
                .error,
            "NoMatch");
  auto rewards = Cloud(s_, "CalculateRewards", Json::object()).result;
  EXPECT_EQ(rewards, (Json{{"reward", 30}, {"gold", 100}, {"crystals", 2}, {"playerpoints", 30}}));
  EXPECT_EQ(Statistic(s_, "LeaguePoints"), 30);
  EXPECT_EQ(Statistic(s_, "Wins"), 1);
  // The second call finds the reward collected and pays nothing, but still answers with the
  // current points.
  EXPECT_EQ(Cloud(s_, "CalculateRewards", Json::object()).result,
            (Json{{"reward", 0}, {"gold", 0}, {"crystals", 0}, {"playerpoints", 30}}));
  // The stored reward is doubled, whatever gold the client names.
  EXPECT_EQ(Cloud(s_, "DoubleGold", {{"gold", 5000}}).result["gold"], 100);
  EXPECT_EQ(Cloud(s_, "DoubleGold", {{"gold", 100}}).error, "AlreadyDoubled");
  // 1000 gold + 100 won + 100 for doubling makes 1200, and 100 crystals + 2 won makes 102.
  EXPECT_EQ(Balances(s_), (std::map<std::string, int>{{"EC", 102}, {"MR", 1200}}));
  ExpectLedgerSound();
}

TEST_P(CloudFunctionTest, LossTakesLeaguePointsButNeverBelowZero) {
  SetStat(s_, "LeaguePoints", 20);
  Cloud(s_, "GetGameAssets", {{"players", {s_.playerId}}});
  // Red with a negative difference is a loss for the one who reports it.
  Cloud(s_, "SetGameResult", {{"opponentID", nullptr}, {"result", "Red"}, {"scoreDifference", -3}});
  auto rewards = Cloud(s_, "CalculateRewards", Json::object()).result;
  // The answer gives the change really made, from 20 points down to 0. A loss still pays 30 gold.
  EXPECT_EQ(rewards["reward"], -20);
  EXPECT_EQ(rewards["playerpoints"], 0);
  EXPECT_EQ(rewards["gold"], 30);
}

TEST_P(CloudFunctionTest, TwoPlayersSeeOneArenaAndEachOthersDiscards) {
  auto other = Login("player-two");
  ASSERT_EQ(Call("UpdateDisplayName", {{"displayName", "Second"}}, other.ticket).first, 200);
  SetStat(other, "LeaguePoints", 77);
  // Each player asks with their own id first, and both requests must lead to one shared match,
  // which the equal arena shows.
  auto a = Cloud(s_, "GetGameAssets", {{"players", {s_.playerId, other.playerId}}});
  auto b = Cloud(other, "GetGameAssets", {{"players", {other.playerId, s_.playerId}}});
  ASSERT_TRUE(a.error.empty() && b.error.empty());
  EXPECT_EQ(a.result["arena"], b.result["arena"]);
  EXPECT_EQ(a.result["assets"][1]["playerId"], other.playerId);
  Cloud(s_, "SetFinalOpponentMonsters", {{"monsters", {"01-000", "01-001", "02-000"}}});
  Cloud(other, "SetFinalOpponentMonsters", {{"monsters", {"04-000", "01-000", "02-000"}}});
  auto final = Cloud(s_, "GetFinalGameAssets", {{"players", {s_.playerId, other.playerId}}})
                   .result["players"];
  EXPECT_EQ(final[0]["monsters"], (Json{"01-000", "01-001", "02-000"}));  // my choice of theirs
  EXPECT_EQ(final[1]["monsters"], (Json{"04-000", "01-000", "02-000"}));  // their choice of mine
  EXPECT_EQ(Cloud(s_, "GetOpponentData", {{"opponentID", other.playerId}}).result,
            (Json{{"opponentPoints", 77}, {"opponentName", "Second"}}));
  EXPECT_EQ(Cloud(s_, "GetOpponentData", {{"opponentID", "ghost"}}).error, "UnknownPlayer");
  // This match is against a person, so a report that names the computer as opponent does not fit
  // it.
  EXPECT_EQ(Cloud(s_, "SetGameResult",
                  {{"opponentID", nullptr}, {"result", "Neutral"}, {"scoreDifference", 0}})
                .error,
            "MatchMismatch");
}

// Two players' results are paid only when the two reports agree, or from one report once the
// other has not come for the pairing time (the opponent left).
TEST_P(CloudFunctionTest, ResultsBetweenTwoPlayersArePaidOnlyWhenBothReportsAgree) {
  struct Report {
    const char* result;
    int difference;
  };
  struct Case {
    const char* name;
    Report mine;
    std::optional<Report> theirs;  // none: the opponent never reports
    bool paid;                     // both (or, without their report, I) rewarded
  };
  // Two reports agree when the differences cancel: 2 and -2 add up to 0, while 3 and -1 leave 2
  // although win and loss fit together. A tie agrees as 0 and 0 and is paid as well.
  const Case cases[] = {
      {"a win and the matching loss", {"Blue", 2}, Report{"Red", -2}, true},
      {"a tie on both", {"Neutral", 0}, Report{"Neutral", 0}, true},
      {"two wins", {"Blue", 1}, Report{"Blue", 1}, false},
      {"differences that do not cancel", {"Blue", 3}, Report{"Red", -1}, false},
      {"the opponent left", {"Blue", 1}, std::nullopt, true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // The distance from the start of the array is the row number, which works only because test is
    // a reference into cases. It gives each row two new players, so no match or gold carries over.
    const std::string n = std::to_string(&test - cases);
    auto me = Login("pair-a-" + n);
    auto other = Login("pair-b-" + n);
    ASSERT_TRUE(
        Cloud(me, "GetGameAssets", {{"players", {me.playerId, other.playerId}}}).error.empty());
    ASSERT_TRUE(
        Cloud(other, "GetGameAssets", {{"players", {other.playerId, me.playerId}}}).error.empty());
    auto report = [&](const Session& who, const std::string& opponent, const Report& r) {
      return Cloud(
          who, "SetGameResult",
          {{"opponentID", opponent}, {"result", r.result}, {"scoreDifference", r.difference}});
    };
    ASSERT_TRUE(report(me, other.playerId, test.mine).error.empty());
    const int goldBefore = Balances(me)["MR"];
    // Before the other report is in, the rewards wait for it.
    EXPECT_EQ(Cloud(me, "CalculateRewards", Json::object()).error, "ResultPending");
    if (test.theirs) {
      ASSERT_TRUE(report(other, me.playerId, *test.theirs).error.empty());
    } else {
      // Moves the clock by exactly the pairing time, after which the single report counts alone.
      now_ = now_.load() + GameSeed()->tuning().resultPairingSeconds;
    }
    auto mine = Cloud(me, "CalculateRewards", Json::object());
    ASSERT_TRUE(mine.error.empty()) << mine.raw.dump();
    // Reports that disagree end without an error and with 0 gold, so paid comes down to whether
    // gold is above 0.
    EXPECT_EQ(mine.result["gold"].get<int>() > 0, test.paid);
    // Ties the answer to the account: the balance must have moved by just the gold that was
    // announced, including by 0.
    EXPECT_EQ(Balances(me)["MR"] - goldBefore, mine.result["gold"].get<int>());
    if (test.theirs) {
      auto theirs = Cloud(other, "CalculateRewards", Json::object());
      EXPECT_EQ(theirs.result["gold"].get<int>() > 0, test.paid);
    }
    // Once per match: asking again pays nothing more.
    EXPECT_EQ(Cloud(me, "CalculateRewards", Json::object()).result["gold"], 0);
  }
  ExpectLedgerSound();
}

TEST_P(CloudFunctionTest, TheKeptMonstersAreTheOpponentsArmyLessTwoDiscardsButNeverTheLeader) {
  // Entry 1 is the computer's army, read from the answer because the test does not assume which
  // monsters it holds.
  auto assets = Cloud(s_, "GetGameAssets", {{"players", {s_.playerId}}}).result["assets"][1];
  std::vector<std::string> army;
  for (const auto& m : assets["monsters"]) army.push_back(m["code"]);
  ASSERT_EQ(army.size(), 5u);
  const std::vector<std::vector<std::string>> refused = {
      {army[0], army[1]},                    // too few kept
      {army[0], army[1], army[2], army[3]},  // too many kept
      {army[0], army[1], army[1]},           // one twice
      {army[0], army[1], "99-999"},          // not in the army
      {army[1], army[2], army[3]},           // the leader discarded
  };
  for (const auto& kept : refused)
    EXPECT_EQ(Cloud(s_, "SetFinalOpponentMonsters", {{"monsters", kept}}).error,
              "InvalidArguments");
  // The leader stands second here, so being kept is what counts and not the position. The refused
  // lists before it have not used up the choice.
  EXPECT_TRUE(Cloud(s_, "SetFinalOpponentMonsters", {{"monsters", {army[4], army[0], army[2]}}})
                  .error.empty());
}

// Many requests spending the same crystals at once: exactly as many succeed as the balance
// covers, the rest are told "not enough", and nothing goes negative.
TEST_P(CloudFunctionTest, ConcurrentSpendsNeverOverdraw) {
  constexpr int kThreads = 8;
  // The threads only count; the checks wait until all are joined. The counters are atomic because
  // several threads raise them at once.
  std::atomic<int> succeeded{0}, refused{0}, failed{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    // i is captured by value because the loop changes it while threads start. It gives each
    // request an id of its own, so that none can pass for a repeat of another.
    threads.emplace_back([&, i] {
      auto answer = Cloud(s_, "BuyGoldWithGems", {{"gold", 300}}, "spend-" + std::to_string(i));
      // The status is tested first, since Cloud leaves error empty on a failed status. Reading
      // isSuccessful from the null result would then throw, and an exception that leaves a thread
      // ends the process.
      if (answer.status != 200 || !answer.error.empty()) {
        ++failed;
      } else if (answer.result["isSuccessful"].get<bool>()) {
        ++succeeded;
      } else {
        ++refused;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(succeeded.load(), 3);  // 100 crystals, 30 each
  EXPECT_EQ(refused.load(), kThreads - 3);
  EXPECT_EQ(failed.load(), 0);
  // Three purchases of 300 gold at 30 crystals each: 100 - 90 = 10 and 1000 + 900 = 1900. A fourth
  // would need 30 crystals with 10 left.
  EXPECT_EQ(Balances(s_), (std::map<std::string, int>{{"EC", 10}, {"MR", 1900}}));
  ExpectLedgerSound();
}

// These strings are what SetUp and MakeStorage compare GetParam() with. They also end the test
// names, where GoogleTest allows just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Storages, CloudFunctionTest,
#if BACKEND_HAVE_POSTGRES
                         ::testing::Values("sqlite", "postgres"),
#else
                         ::testing::Values("sqlite"),
#endif
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace backend::server::testing
