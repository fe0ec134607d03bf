/*
 * Sends requests to the service through the fixture's Call, Cloud and Handle and compares the HTTP
 * status, the error code in the body and the state left behind. A test usually logs in first and
 * passes the ticket it got to its later calls. Time comes from now_, which a test can move by
 * hand, and a changed setting such as relayKey_ is followed by OpenService before its effect is
 * checked. Tests that spend currency finish with ExpectLedgerSound, so a right balance reached by
 * wrong bookkeeping still fails.
 */
#include <fstream>

#include "platform/relay/protocol/relay_token.h"
#include "tests/server/backend/backend_fixture.h"

namespace backend::server::testing {
namespace {

using ServiceTest = BackendFixture;

// Two logins from one device must lead to the same player id but to different tickets. The
// newlyCreated flag tells the two cases apart, true for the first and false for the second.
TEST_F(ServiceTest, LoginCreatesTheAccountOnceWithTheStartState) {
  auto [status, first] = Call("LoginWithDeviceId", {{"deviceId", "dev-a"}}, "");
  ASSERT_EQ(status, 200);
  EXPECT_TRUE(first["data"]["newlyCreated"].get<bool>());
  const std::string ticket = first["data"]["sessionTicket"];
  EXPECT_EQ(ticket.size(), 32u);  // 128 bits in hex
  auto [again, second] = Call("LoginWithDeviceId", {{"deviceId", "dev-a"}}, "");
  ASSERT_EQ(again, 200);
  EXPECT_FALSE(second["data"]["newlyCreated"].get<bool>());
  EXPECT_EQ(second["data"]["playerId"], first["data"]["playerId"]);
  EXPECT_NE(second["data"]["sessionTicket"], first["data"]["sessionTicket"]);

  Session s{first["data"]["playerId"], ticket};
  // Comparing whole maps also fails on an extra currency, which looking up single codes would
  // miss.
  EXPECT_EQ(Balances(s), (std::map<std::string, int>{{"EC", 100}, {"MR", 1000}}));
  EXPECT_EQ(Statistic(s, "Level"), 1);
  EXPECT_EQ(ReadOnly(s, "selection")["monsters"].size(), 5u);
  ExpectLedgerSound();
}

// The unknown device would normally get an account, so createAccount set to false is what turns
// this login into an error.
TEST_F(ServiceTest, LoginWithoutAccountCreationAnswersAccountNotFound) {
  auto [status, body] =
      Call("LoginWithDeviceId", {{"deviceId", "new"}, {"createAccount", false}}, "");
  EXPECT_EQ(status, 404);
  EXPECT_EQ(body["error"]["code"], 1001);
}

TEST_F(ServiceTest, BadRequestsGetAClearErrorAndChangeNothing) {
  // The login comes before the bad requests so that there is a start balance to compare with at
  // the end.
  auto s = Login("dev-bad");
  // The status is the HTTP one and code is the number inside the body's error object. They are
  // checked apart because several codes share one status: 1003 and 1004 both arrive with 404.
  struct Case {
    const char* what;
    std::string call, body, ticket;
    int status;
    int code;
  };
  // This has the length of a real ticket and holds valid hex digits, so its form gives no ground
  // to refuse it. The row with a ticket of another form covers the opposite case.
  const std::string forged(32, 'a');
  // Deep enough that the service's copy of the parameters would overflow its stack.
  const std::string deep = std::string(1'000'000, '[') + std::string(1'000'000, ']');
  // Bodies are raw text and go straight to Handle, because a Json value could not express broken
  // syntax or an integer past 64 bits.
  const std::vector<Case> cases = {
      {"malformed JSON", "GetTitleData", "{\"keys\": [", s.ticket, 400, 1000},
      {"text that is not UTF-8", "GetTitleData", "{\"keys\": [\"\x94\x96\"]}", s.ticket, 400, 1000},
      {"body not an object", "GetTitleData", "[1,2]", s.ticket, 400, 1000},
      {"wrong field type", "GetTitleData", R"({"keys": "eggCosts"})", s.ticket, 400, 1000},
      // Numbers an integer field cannot hold: past 64 bits, in exponent form, with a fraction.
      {"integer past 64 bits", "GetLeaderboard",
       R"({"statisticName": "Trophies", "startPosition": 1111111111111111111111111111111111111})",
       s.ticket, 400, 1000},
      {"integer as an exponent", "GetLeaderboard",
       R"({"statisticName": "Trophies", "maxResults": 1e39})", s.ticket, 400, 1000},
      {"integer with a fraction", "ConsumeItem", R"({"itemInstanceId": "x", "consumeCount": 1.5})",
       s.ticket, 400, 1000},
      {"unknown call", "DropTables", "{}", s.ticket, 404, 1003},
      {"unknown function", "ExecuteCloudFunction", R"({"functionName": "GiveGold"})", s.ticket, 404,
       1004},
      {"parameters not an object", "ExecuteCloudFunction",
       R"({"functionName": "BuyGoldWithGems", "functionParameter": [1]})", s.ticket, 400, 1000},
      {"parameters nested a million levels deep", "ExecuteCloudFunction",
       R"({"functionName": "BuyGoldWithGems", "functionParameter": {"gold": )" + deep + "}}",
       s.ticket, 400, 1000},
      {"login nested a million levels deep", "LoginWithDeviceId", R"({"deviceId": )" + deep + "}",
       "", 400, 1000},
      {"no ticket", "GetTitleData", "{}", "", 401, 1002},
      {"forged ticket", "GetTitleData", "{}", forged, 401, 1002},
      {"ticket of another form", "GetTitleData", "{}", "x' OR 1=1 --", 401, 1002},
      {"login without device", "LoginWithDeviceId", "{}", "", 400, 1000},
      {"wrong title", "LoginWithDeviceId", R"({"deviceId": "d", "titleId": "other"})", "", 400,
       1010},
  };
  for (const auto& c : cases) {
    auto response = service_->Handle({c.call, c.body, c.ticket, ""});
    // An error answer must itself be valid JSON, since a parse failure here throws and fails the
    // test.
    auto body = Json::parse(response.body);
    EXPECT_EQ(response.status, c.status) << c.what;
    EXPECT_EQ(body["error"]["code"], c.code) << c.what;
    EXPECT_FALSE(body["error"]["message"].get<std::string>().empty()) << c.what;
    // The string deep has 2,000,000 characters, so just the two rows that embed it are longer. A
    // new row with a body of that size would also have to mention the nesting in its message.
    if (c.body.size() > deep.size()) {
      EXPECT_NE(body["error"]["message"].get<std::string>().find("nest deeper"), std::string::npos)
          << c.what;
    }
  }
  // A function given arguments of the wrong type or missing ones refuses them as a script error.
  for (const Json& args : {Json{{"gold", "100"}}, Json::object(), Json{{"gold", 1e12}}}) {
    // The arguments are a text instead of a number, no gold at all, and a floating point 1e12. The
    // status stays 200 because the call itself was answered; the failure of the function travels
    // in the answer's error field.
    auto answer = Cloud(s, "BuyGoldWithGems", args);
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.error, "InvalidArguments") << args.dump();
  }
  EXPECT_EQ(Balances(s), (std::map<std::string, int>{{"EC", 100}, {"MR", 1000}}));
  ExpectLedgerSound();
}

TEST_F(ServiceTest, TicketsExpireAndSurviveARestart) {
  auto s = Login("dev-t");
  OpenService();  // a restart: the ticket is stored, not only in memory
  EXPECT_EQ(Call("GetTitleData", Json::object(), s.ticket).first, 200);
  // The jump is 86,401 seconds, one more than a day. The successful call before it shows that the
  // later 401 comes from the clock and not from the reopening.
  now_ = now_ + 24 * 3600 + 1;
  auto [status, body] = Call("GetTitleData", Json::object(), s.ticket);
  EXPECT_EQ(status, 401);
  EXPECT_EQ(body["error"]["code"], 1002);
}

TEST_F(ServiceTest, RepeatedRequestIdGetsTheFirstAnswerAndPaysOnce) {
  auto s = Login("dev-r");
  auto first = Cloud(s, "BuyGoldWithGems", {{"gold", 100}}, "req-1");
  // Same player, same request id: the stored answer must come back without a second purchase. 100
  // gold costs 10 crystals, so one purchase gives 90 and 1100, while running it twice would give
  // 80 and 1200.
  auto second = Cloud(s, "BuyGoldWithGems", {{"gold", 100}}, "req-1");
  EXPECT_EQ(first.result, second.result);
  EXPECT_EQ(Balances(s), (std::map<std::string, int>{{"EC", 90}, {"MR", 1100}}));
  // The arguments are unchanged and the id is new, so this counts as a second purchase and takes
  // crystals from 90 to 80.
  Cloud(s, "BuyGoldWithGems", {{"gold", 100}}, "req-2");
  EXPECT_EQ(Balances(s).at("EC"), 80);
  // Ids belong to their player: the same id from someone else is a new request.
  auto other = Login("dev-r2");
  Cloud(other, "BuyGoldWithGems", {{"gold", 100}}, "req-1");
  // A lookup by request id alone would have returned the first player's answer and left this
  // balance at 100.
  EXPECT_EQ(Balances(other).at("EC"), 90);
  ExpectLedgerSound();
}

TEST_F(ServiceTest, TitleDataHasEveryKeyTheGameReadsAsJsonTexts) {
  auto s = Login("dev-title");
  auto [status, body] =
      Call("GetTitleData", {{"keys", {"cloudScriptRevision", "missing"}}}, s.ticket);
  ASSERT_EQ(status, 200);
  // An unknown key is left out of the answer rather than reported as an error or returned as null,
  // so two requested keys give one entry.
  EXPECT_EQ(body["data"]["data"].size(), 1u);
  EXPECT_GE(std::stoi(body["data"]["data"]["cloudScriptRevision"].get<std::string>()), 560);
  // Without a keys field the call returns the full set.
  auto [all, full] = Call("GetTitleData", Json::object(), s.ticket);
  for (const char* key :
       {"arenaParams", "availableIncubators", "battleParams", "cameraParams", "contents",
        "eggCosts", "eggHatchingTime", "levelExp", "maxEggBoost", "monsterLevel",
        "monsterLevelCosts", "timeCrystalCost", "titanCosts", "incubatorCosts",
        "cloudScriptRevision", "lastVersion", "goldToGemsRate"}) {
    // The assertion stops the test at a missing key, before the next line tries to read a text
    // from it.
    ASSERT_TRUE(full["data"]["data"].contains(key)) << key;
    EXPECT_FALSE(Json::parse(full["data"]["data"][key].get<std::string>()).is_discarded()) << key;
  }
  // The text must contain its own quotation marks: a bare 1.2 would parse as a number and fail
  // here.
  EXPECT_TRUE(Json::parse(full["data"]["data"]["lastVersion"].get<std::string>()).is_string());
}

TEST_F(ServiceTest, CatalogueHoldsTheEighteenMonstersAndFourTitans) {
  auto s = Login("dev-cat");
  auto [status, body] = Call("GetCatalogItems", Json::object(), s.ticket);
  ASSERT_EQ(status, 200);
  std::vector<std::string> monsters, titans;
  for (const auto& item : body["data"]["catalog"]) {
    if (item["itemClass"] == "Monster") monsters.push_back(item["itemId"]);
    if (item["itemClass"] == "Titan") titans.push_back(item["itemId"]);
    // The field customData is a JSON text inside a JSON string, so it needs a second parse. Items
    // of other classes are not held to having combat data.
    if (item["itemClass"] == "Monster" || item["itemClass"] == "Titan") {
      EXPECT_TRUE(Json::parse(item["customData"].get<std::string>()).contains("combat"));
    }
  }
  EXPECT_EQ(monsters.size(), 18u);
  EXPECT_EQ(monsters.front(), "01-000");
  // The comparison includes order, so rearranging the titans in the catalogue fails here.
  EXPECT_EQ(titans, (std::vector<std::string>{"titan_human", "titan_forest", "titan_mechanical",
                                              "titan_night"}));
}

TEST_F(ServiceTest, LeaderboardAroundThePlayerStopsAtTheEdges) {
  std::vector<Session> players;
  for (int i = 0; i < 12; ++i) {
    players.push_back(Login("dev-lb-" + std::to_string(i)));
    // Scores run from 100 down to 45 in steps of 5. No two are equal, so the places do not depend
    // on how ties are broken.
    SetStat(players.back(), "LeaguePoints", 100 - i * 5);  // player i has place i
  }
  // Positions count from zero. A window of 5 around place 6 starts at 6 - 2 = 4; at the edges it
  // shifts instead of shrinking, so place 11 of 12 still gets five entries, 7 to 11.
  auto around = [&](const Session& s, int count) {
    auto [status, body] =
        Call("GetLeaderboardAroundPlayer",
             {{"statisticName", "LeaguePoints"}, {"maxResults", count}}, s.ticket);
    // A non-fatal check is needed here, because the ASSERT macros return without a value and this
    // lambda returns a vector.
    EXPECT_EQ(status, 200);
    std::vector<int> positions;
    for (const auto& entry : body["data"]["leaderboard"]) positions.push_back(entry["position"]);
    return positions;
  };
  EXPECT_EQ(around(players[0], 5), (std::vector<int>{0, 1, 2, 3, 4}));     // top edge
  EXPECT_EQ(around(players[6], 5), (std::vector<int>{4, 5, 6, 7, 8}));     // centred
  EXPECT_EQ(around(players[11], 5), (std::vector<int>{7, 8, 9, 10, 11}));  // bottom edge
  auto [status, top] = Call(
      "GetLeaderboard", {{"statisticName", "LeaguePoints"}, {"maxResults", 3}}, players[5].ticket);
  ASSERT_EQ(status, 200);
  EXPECT_EQ(top["data"]["leaderboard"][0]["playerId"], players[0].playerId);
  // A count of zero is refused as a bad request instead of giving an empty list.
  EXPECT_EQ(Call("GetLeaderboard", {{"statisticName", "LeaguePoints"}, {"maxResults", 0}},
                 players[0].ticket)
                .first,
            400);
}

TEST_F(ServiceTest, DisplayNameIsCheckedAndStored) {
  auto s = Login("dev-name");
  // Lengths count UTF-16 units once control characters are stripped: 13 characters beyond
  // the basic plane are 26 units.
  std::string astral;
  for (int i = 0; i < 13; ++i) astral += "\xF0\x9F\x90\x89";
  // The second name has four characters but keeps two after stripping, so the length must be taken
  // afterwards. The third has 27 units. The last has 13 characters, which would pass if characters
  // were counted instead of units.
  for (const std::string& bad : {std::string("ab"), std::string("a\n\tb"),
                                 std::string("abcdefghijklmnopqrstuvwxyz0"), astral}) {
    EXPECT_EQ(Call("UpdateDisplayName", {{"displayName", bad}}, s.ticket).first, 400) << bad;
  }
  // The literal is split after \x7f because c and d are hex digits and would otherwise be read as
  // part of the escape.
  auto [stripped, strippedBody] = Call("UpdateDisplayName",
                                       {{"displayName",
                                         "a\nb\x7f"
                                         "cd"}},
                                       s.ticket);
  ASSERT_EQ(stripped, 200);
  EXPECT_EQ(strippedBody["data"]["displayName"], "abcd");
  // Outer spaces are trimmed, while the inner space and the non-ASCII letter must survive.
  auto [status, body] = Call("UpdateDisplayName", {{"displayName", "  Zoë Rider "}}, s.ticket);
  ASSERT_EQ(status, 200);
  EXPECT_EQ(body["data"]["displayName"], "Zoë Rider");
  // Reading the name through another call shows that it was stored and not merely echoed.
  auto [_, info] = Call("GetAccountInfo", Json::object(), s.ticket);
  EXPECT_EQ(info["data"]["accountInfo"]["titleInfo"]["displayName"], "Zoë Rider");
}

TEST_F(ServiceTest, ContentAddressesOnlyForFilesInsideTheContentFolder) {
  std::filesystem::create_directories(dir_ / "files" / "media" / "locale");
  std::ofstream(dir_ / "files" / "media" / "locale" / "texts.xml") << "<texts/>";
  // This file really exists, one level above the content folder. A 404 for the keys that climb to
  // it therefore means the path was refused, not that nothing was there.
  std::ofstream(dir_ / "secret.txt") << "no";
  auto s = Login("dev-content");
  auto [status, body] = Call("GetContentDownloadUrl",
                             {{"key", "media/locale/texts.xml"}, {"thruCdn", false}}, s.ticket);
  ASSERT_EQ(status, 200);
  EXPECT_EQ(body["data"]["url"], "http://127.0.0.1:9/content/media/locale/texts.xml");
  // Besides climbing paths, the list has an absolute path, a doubled slash that leads to a folder,
  // a missing file and an empty key. They share one answer, so a caller cannot tell a forbidden
  // path from an absent file.
  for (const char* key : {"../secret.txt", "media/../../secret.txt", "/etc/passwd", "media//locale",
                          "media/locale/missing.xml", ""}) {
    EXPECT_EQ(Call("GetContentDownloadUrl", {{"key", key}}, s.ticket).first, 404) << key;
  }
}

TEST_F(ServiceTest, RelayTokenIsSignedWithTheConfiguredKey) {
  auto s = Login("dev-relay");
  auto [status, body] = Call("GetRelayToken", {{"applicationId", "arena"}}, s.ticket);
  ASSERT_EQ(status, 200) << body.dump();
  const std::string token = body["data"]["token"];
  // The token is checked at the time in now_, the test's own clock, rather than at the real time.
  auto claims =
      relay::protocol::VerifyToken(token, relayKey_, static_cast<std::int64_t>(now_.load()));
  ASSERT_TRUE(claims.has_value());
  EXPECT_EQ(claims->userId, s.playerId);
  EXPECT_FALSE(relay::protocol::VerifyToken(token, "another key of enough length 0123456789",
                                            static_cast<std::int64_t>(now_.load())));
  // The service is reopened so that it starts without a key. The ticket from before still
  // identifies the player, so the answer is 503 for the lacking key and not 401.
  relayKey_.clear();
  OpenService();
  EXPECT_EQ(Call("GetRelayToken", Json::object(), s.ticket).first, 503);
}

TEST_F(ServiceTest, PurchaseChecksThePriceAndTheBalance) {
  auto s = Login("dev-shop");
  // The price is a Json value so that the same helper can send small numbers and ones that need 64
  // unsigned bits.
  auto buy = [&](const std::string& item, const std::string& currency, Json price) {
    return Call("PurchaseItem", {{"itemId", item}, {"virtualCurrency", currency}, {"price", price}},
                s.ticket);
  };
  EXPECT_EQ(buy("gold_small", "EC", 1).second["error"]["code"], 1012);   // client price differs
  EXPECT_EQ(buy("gold_small", "MR", 10).second["error"]["code"], 1012);  // not sold for gold
  EXPECT_EQ(buy("crystals_small", "RM", 199).second["error"]["code"],
            1012);  // real money elsewhere
  // An unknown item has its own code, distinct from the one for a price that does not match.
  EXPECT_EQ(buy("nothing", "EC", 1).second["error"]["code"], 1006);
  // Numbers past 32 bits are read whole, not wrapped onto the real price of 10.
  EXPECT_EQ(buy("gold_small", "EC", 4294967306ULL).second["error"]["code"], 1012);
  // This is the largest unsigned 64-bit number, which would turn into -1 if it were read as
  // signed.
  EXPECT_EQ(buy("gold_small", "EC", 18446744073709551615ULL).second["error"]["code"], 1012);
  EXPECT_EQ(Cloud(s, "BuyGoldWithGems", {{"gold", 4294967306ULL}}).error, "InvalidArguments");
  EXPECT_EQ(Cloud(s, "BuyGoldWithGems", {{"gold", 18446744073709551615ULL}}).error,
            "InvalidArguments");
  auto [status, body] = buy("gold_small", "EC", 10);
  ASSERT_EQ(status, 200);
  const std::string instance = body["data"]["items"][0]["itemInstanceId"];
  // The gold arrives with the purchase itself, before the item is consumed: 100 - 10 = 90 crystals
  // and 1000 + 100 = 1100 gold.
  EXPECT_EQ(Balances(s), (std::map<std::string, int>{{"EC", 90}, {"MR", 1100}}));
  auto [consumed, result] =
      Call("ConsumeItem", {{"itemInstanceId", instance}, {"consumeCount", 1}}, s.ticket);
  EXPECT_EQ(consumed, 200);
  EXPECT_EQ(result["data"]["remainingUses"], 0);
  // The single use is spent, so the instance can no longer be found. The answer is 404 although
  // consumeCount is left out, so the missing count is not what gets refused.
  EXPECT_EQ(Call("ConsumeItem", {{"itemInstanceId", instance}}, s.ticket).first, 404);
  // The price given is the right one, so the balance is what fails. This has to follow the
  // purchase above, since the 100 crystals of a new player would have been enough.
  EXPECT_EQ(buy("starter_pack", "EC", 100).second["error"]["code"], 1005);  // 90 crystals left
  ExpectLedgerSound();
}

}  // namespace
}  // namespace backend::server::testing
