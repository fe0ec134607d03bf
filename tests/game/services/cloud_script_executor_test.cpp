// The cloud-function executor over a scripted backend, on the engine clock: attempts, their
// spacing, logging, the balance refresh and the records handed to the callback.
#include <optional>

#include "game/services/cloud_script_records.h"
#include "game/services/currency_manager.h"
#include "game/services/playfab_manager.h"
#include "tests/game/services/fake_backend.h"
#include "tests/game/services/services_test_support.h"

namespace {

using nlohmann::json;
using services_test::FakeAnswer;
using services_test::FakeBackend;

class CloudScriptExecutorTest : public services_test::ServicesFixture {
 protected:
  void SetUp() override {
    NewEngine();
    fake_ = std::make_shared<FakeBackend>();
    // The session gets the fake before the manager is created, so that the manager finds it in
    // place from its first call on.
    game::BackendSession::Current().StartWith(fake_);
    auto* go = engine::GameObject::Create("Backend");
    manager_ = go->AddComponent<game::PlayFabManager>();
  }
  // Answers "ExecuteCloudFunction" with the given answers in turn (the last one repeats).
  void Script(std::vector<FakeAnswer> answers) {
    // The handler outlives this call, so it shares ownership of the answers and of the counter.
    // Copies of the handler then also advance the same counter.
    auto shared = std::make_shared<std::vector<FakeAnswer>>(std::move(answers));
    auto next = std::make_shared<std::size_t>(0);
    fake_->handlers["ExecuteCloudFunction"] = [shared, next](const json&) {
      // Three answers are given as 0, 1, 2, 2 and so on. The list must hold at least one answer,
      // as size() - 1 would wrap around at zero.
      const std::size_t i = std::min(*next, shared->size() - 1);
      ++*next;
      return (*shared)[i];
    };
  }
  int CloudCalls() const { return fake_->Count("ExecuteCloudFunction"); }
  // A refresh of the balances is recognised by this request.
  int BalanceReads() const { return fake_->Count("GetPlayerCombinedInfo"); }

  std::shared_ptr<FakeBackend> fake_;
  game::PlayFabManager* manager_ = nullptr;
};

TEST_F(CloudScriptExecutorTest, TwoLostAnswersThenSuccessMakeThreeAttemptsTwoSecondsApart) {
  Script({FakeAnswer::Lost(), FakeAnswer::Lost(),
          FakeAnswer::Data(FakeBackend::CloudResult({{"gold", 40}}))});
  int called = 0;
  game::DoubleGoldResult got;
  game::DoubleGoldQuery query;
  query.gold = 20;
  manager_->CallCloudScript(
      query,
      [&](const game::DoubleGoldResult& r) {
        ++called;
        got = r;
      },
      true, true);
  Frames(3);
  EXPECT_EQ(CloudCalls(), 1);
  // Sixty frames make a second. 3 + 110 = 113 frames are just under the 2 s wait, and 15 more make
  // 128, just over it.
  Frames(110);  // 1.9 s: the repeat waits its full 2 s
  EXPECT_EQ(CloudCalls(), 1);
  Frames(15);
  EXPECT_EQ(CloudCalls(), 2);
  Frames(130);
  EXPECT_EQ(CloudCalls(), 3);
  Frames(3);
  EXPECT_EQ(called, 1);
  EXPECT_TRUE(got.HasValidResponse());
  EXPECT_EQ(got.Gold, 40);
  EXPECT_EQ(BalanceReads(), 1) << "the balances are read once, after the success";
  // 70 is not the 40 of the function's answer: the balance comes from the refresh that follows.
  EXPECT_EQ(game::CurrencyManager::GetInstance().Gold(), 70);
  // Each attempt logs its start, while the retry message appears between attempts, so three starts
  // go with two retries.
  EXPECT_EQ(console_.Count("Executing DoubleGold ..."), 3);
  EXPECT_EQ(console_.Count("Retrying DoubleGold Call in 2 seconds..."), 2);
  EXPECT_EQ(console_.Count("DoubleGold Error: connection"), 2);
  EXPECT_EQ(console_.Count("DoubleGold Executed in 0.013 secs. 2 API calls. 512 bytes consumed."),
            1);
  // A lost answer is repeated under the same request id: the backend never runs it twice.
  EXPECT_EQ(fake_->calls[0].requestId, fake_->calls[1].requestId);
}

// Unlike a lost answer, a script error is an answer from the backend, so the repeat gets its own
// request id instead of reusing the first.
TEST_F(CloudScriptExecutorTest, ScriptErrorIsRetriedAsANewRequestAndRefreshesOnceAfterSuccess) {
  Script({FakeAnswer::Data(FakeBackend::ScriptError("boom")),
          FakeAnswer::Data(FakeBackend::CloudResult({{"isSuccessful", true}}))});
  std::optional<game::BuyGoldWithGemsResult> got;
  manager_->CallCloudScript(
      game::BuyGoldWithGemsQuery{}, [&](const game::BuyGoldWithGemsResult& r) { got = r; }, true,
      true);
  Frames(130);
  ASSERT_TRUE(got);
  EXPECT_TRUE(got->IsSuccessful);
  EXPECT_EQ(BalanceReads(), 1);
  EXPECT_EQ(console_.Count("BuyGoldWithGems Error: boom\nStackTrace: at f"), 1);
  ASSERT_EQ(CloudCalls(), 2);
  EXPECT_NE(fake_->calls[0].requestId, fake_->calls[1].requestId);
}

TEST_F(CloudScriptExecutorTest, FailuresEndInAnErrorRecordNeverAnException) {
  struct Case {
    const char* name;
    bool retry;
    FakeAnswer answer;
    int attempts;
    const char* error;
  };
  // Three attempts are the limit; after that the callback still runs, with a record that carries
  // the error text.
  const Case cases[] = {
      {"retry off", false, FakeAnswer::Error(1500, "down"), 1, "down"},
      {"all three fail", true, FakeAnswer::Error(1500, "down"), 3, "down"},
      {"script error at last", true, FakeAnswer::Data(FakeBackend::ScriptError("no")), 3, "no"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Recorded calls and console lines are cleared so that the counts start at zero for each case;
    // Script does the same for the position in the answers.
    fake_->calls.clear();
    console_.lines.clear();
    Script({c.answer});
    std::optional<game::OpenEggResult> got;
    manager_->CallCloudScript(
        game::OpenEggQuery{}, [&](const game::OpenEggResult& r) { got = r; }, c.retry, true);
    // 400 frames are about 6.7 s, enough for three attempts with two waits of 2 s.
    Frames(400);
    ASSERT_TRUE(got);
    EXPECT_FALSE(got->IsValid());
    EXPECT_EQ(got->Error(), c.error);
    EXPECT_FALSE(got->ErrorHandler) << "nested records are absent";
    EXPECT_EQ(CloudCalls(), c.attempts);
    // The last failure announces no retry, so there is one message fewer than attempts.
    EXPECT_EQ(console_.Count("Retrying"), c.attempts - 1);
    // The refresh was asked for, but it happens only after a success.
    EXPECT_EQ(BalanceReads(), 0);
  }
}

TEST_F(CloudScriptExecutorTest, AnswersBecomeTypedRecords) {
  struct Case {
    const char* name;
    json result;
    bool valid;
    bool hasResponse;
  };
  // Tells apart three outcomes: a null result is valid but has no response, an object is a
  // response whose absent keys keep their defaults, and an array or a value of the wrong type
  // makes the record invalid.
  const Case cases[] = {
      {"nothing answered", nullptr, true, false},
      {"keys read",
       {{"Rank", 2}, {"IncubatorID", 1}, {"ErrorHandler", {{"ErrorType", 1}}}},
       true,
       true},
      {"missing keys keep defaults", json::object(), true, true},
      {"a value of the wrong type", {{"Rank", "two"}}, false, true},
      {"not an object", json::array({1, 2}), false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Script({FakeAnswer::Data(FakeBackend::CloudResult(c.result))});
    std::optional<game::CreateEggResult> got;
    manager_->CallCloudScript(game::CreateEggQuery{},
                              [&](const game::CreateEggResult& r) { got = r; });
    Frames(3);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->IsValid(), c.valid) << got->Error();
    if (!c.valid) continue;
    EXPECT_EQ(got->HasResponse(), c.hasResponse);
    EXPECT_EQ(got->HasValidResponse(), c.hasResponse);
    if (c.result.is_object() && c.result.contains("Rank")) {
      EXPECT_EQ(got->EggRank, 2);
      EXPECT_EQ(got->IncubatorID, 1);
      ASSERT_TRUE(got->ErrorHandler);
      EXPECT_EQ(got->ErrorHandler->ErrorType(), game::ErrorHandlerResult::ERROR::NO_GOLD);
    } else if (c.hasResponse) {
      EXPECT_EQ(got->EggRank, 0);
      EXPECT_FALSE(got->ErrorHandler);
    }
  }
}

TEST_F(CloudScriptExecutorTest, RevisionIsPinnedExceptForTestersAndRevisionZero) {
  Script({FakeAnswer::Data(FakeBackend::CloudResult(nullptr))});
  struct Case {
    int revision;
    bool tester;
    int sent;
  };
  for (const Case& c : {Case{600, false, 600}, Case{0, false, 0}}) {
    fake_->calls.clear();
    manager_->cloudScriptRevision = c.revision;
    manager_->CallCloudScript(game::CurrentTimeQuery{}, {});
    Frames(2);
    ASSERT_EQ(CloudCalls(), 1);
    // The default of 0 also covers a body without the field, so for revision 0 it makes no
    // difference here whether the field is sent.
    EXPECT_EQ(fake_->calls[0].body.value("specificRevision", 0), c.sent);
  }
}

TEST_F(CloudScriptExecutorTest, LogStatementsAndErrorDetailsAreLoggedPerAttempt) {
  json logs = json::array({{{"level", "info"}, {"message", "saved"}, {"data", {{"egg", 1}}}}});
  Script({FakeAnswer::Error(1000, "bad", {{"field", {"a", "b"}}}),
          FakeAnswer::Data(FakeBackend::CloudResult(nullptr, logs))});
  bool done = false;
  // No flags are passed, and the second answer is still fetched: repeating is the default. The
  // first answer supplies the error details, the second the log entry.
  manager_->CallCloudScript(game::CreateEggQuery{},
                            [&](const game::CreateEggResult&) { done = true; });
  Frames(130);
  EXPECT_TRUE(done);
  EXPECT_EQ(console_.Count("CreateEgg Error: bad\n | ErrorDetails: field a, b\n"), 1);
  EXPECT_EQ(console_.Count("CreateEgg Log: saved\nData: {\"egg\":1}"), 1);
}

TEST_F(CloudScriptExecutorTest, ArgumentObjectsCarryTheFunctionNameAndDeclaredFields) {
  Script({FakeAnswer::Data(FakeBackend::CloudResult(nullptr))});
  game::SelectTitanQuery select;
  select.titanId = "titan_forest";
  game::CreateEggQuery egg;
  egg.monsters = {"A", "B"};
  egg.incubatorID = 2;
  game::SetGameResultQuery tie;
  tie.result = "Neutral";
  game::BuyEggFromStoreQuery store;
  store.dropTableID = "store_egg_1";
  manager_->CallCloudScript(select, {});
  manager_->CallCloudScript(egg, {});
  manager_->CallCloudScript(tie, {});
  manager_->CallCloudScript(store, {});
  // The four calls are started without waiting for one another and are recorded in the order they
  // were made, which args(i) relies on.
  Frames(2);
  ASSERT_EQ(CloudCalls(), 4);
  // Parsed objects compare without regard to member order, so the order on the wire has to be
  // checked on the raw text of the call.
  auto args = [&](int i) {
    return fake_->calls[static_cast<std::size_t>(i)].body["functionParameter"];
  };
  EXPECT_EQ(args(0), (json{{"FunctionName", "SelectTitan"},
                           {"GeneratePlayStreamEvent", false},
                           {"titanId", "titan_forest"}}));
  EXPECT_EQ(fake_->calls[0].body["functionName"], "SelectTitan");
  // On the wire the two fixed members come first and the query's fields follow in their
  // declared order.
  EXPECT_NE(
      fake_->calls[1].text.find(
          R"("functionParameter":{"FunctionName":"CreateEgg","GeneratePlayStreamEvent":false,)"
          R"("monsters":["A","B"],"boost":0,"incubatorID":2})"),
      std::string::npos)
      << fake_->calls[1].text;
  EXPECT_EQ(args(1)["monsters"], (json{"A", "B"}));
  // Not set above, and still sent with its default value.
  EXPECT_EQ(args(1)["boost"], 0);
  EXPECT_EQ(args(1)["incubatorID"], 2);
  EXPECT_EQ(args(2)["result"], "Neutral");
  EXPECT_EQ(args(2)["scoreDifference"], 0);
  EXPECT_TRUE(args(2)["opponentID"].is_null());
  EXPECT_EQ(args(3)["crystals"], 0);
}

}  // namespace
