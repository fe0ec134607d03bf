/*
 * Drives the Trello client's coroutines against an in-process HTTP server with fixed boards, lists
 * and cards, then compares what the client stored and threw with what the server recorded. Run
 * wraps a routine in Catching, starts it on the engine's scheduler, pumps until it ends and
 * returns the exception message. Creating a card needs a fixed order: read the boards, select one,
 * read its lists, then build the card by list name. The server's records are shared between its
 * handlers and the test body, so both sides reach them under one mutex.
 */
#include "game/services/trello.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/routine/routine_scheduler.h"
#include "tests/common/loopback_http_server.h"
#include "tests/game/services/services_test_support.h"

namespace {

using game::TrelloAPI::Trello;
using game::TrelloAPI::TrelloCard;
using game::TrelloAPI::TrelloException;
using game::TrelloAPI::TrelloList;
using json = nlohmann::json;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

constexpr const char* kKey = "key-1";
constexpr const char* kToken = "tok/en+2&x";  // characters a query must escape

// The boards and lists routines share this prefix. Messages are compared as prefix plus reason,
// character for character, so spacing and colons in these four constants count.
constexpr const char* kConnectionFailure = "Connection to the Trello servers was not possible: ";
constexpr const char* kCardsFailure = "Something went wrong: : ";
constexpr const char* kCardUploadFailure = "Could not upload new card to Trello: ";
constexpr const char* kListUploadFailure = "Could not upload the new list to Trello: ";

// Plays the card board service on a loopback port: the boards, lists and cards below, key and
// token checked on every request, and a record of what each request sent.
class BoardServer {
 public:
  // One entry per request that reached a handler, including those answered with a forced reply or
  // a 401.
  struct Received {
    std::string method;
    std::string target;  // path and query as sent
    std::string contentType;
    std::map<std::string, std::string> fields;  // query and form, without key and token
  };

  // With one request per connection, httplib closes it after the reply, so no request of a test
  // rides on an earlier one's connection. The handlers capture `this`, which is why the records
  // are declared ahead of http_.
  BoardServer() : http_([this](httplib::Server& s) { Routes(s); }, {.keepAliveMaxCount = 1}) {}

  std::string base() const { return http_.Url(""); }
  int hits() const { return http_.hits(); }
  // Every later request is answered with this status and body.
  void Force(int status, std::string body) {
    // The forced reply stays in place until another call replaces it; nothing returns the server
    // to its normal answers.
    std::lock_guard lock(mutex_);
    forced_ = {status, std::move(body)};
  }
  // Hands out a copy made under the lock, so a test can index it while handlers may still be
  // appending.
  std::vector<Received> received() const {
    std::lock_guard lock(mutex_);
    return received_;
  }

 private:
  static const json& Boards() {
    // The names probe the lookup: b1 and b5 are equal, b2 differs by case, and b3 merely begins
    // with the same word. The fourth id holds a slash, a question mark and an ampersand, which
    // would alter the URL if sent unescaped.
    static const json boards = json::parse(R"([
      {"id": "b1", "name": "Feedback"},
      {"id": "b2", "name": "feedback"},
      {"id": "b3", "name": "Feedback archive"},
      {"id": "b/4?lists=none&x=", "name": "Odd"},
      {"id": "b5", "name": "Feedback"}])");
    return boards;
  }
  static const json& Lists() {
    // Keyed by board id. Under b1, two lists share a name and l4 has none, which exercises the
    // client's name cache. A board without an entry here, such as b3, is answered with 404.
    static const json lists = json::parse(R"({
      "b1": [{"id": "l1", "name": "Inbox"}, {"id": "l2", "name": "Inbox"},
             {"id": "l3", "name": "Done"}, {"id": "l4"}],
      "b2": [{"id": "l9", "name": "Inbox"}, {"id": "l8", "name": "Ideas"}],
      "b/4?lists=none&x=": [{"id": "l7", "name": "Odd list"}]})");
    return lists;
  }
  static const json& Cards() {
    static const json cards = json::parse(R"({
      "l1": [{"id": "c1", "name": "first"}, {"id": "c2", "name": "second"}]})");
    return cards;
  }

  // Records the request; false when it was answered already (forced reply, bad credentials).
  bool Accept(const httplib::Request& req, httplib::Response& res) {
    // The lock is released when this returns, so a handler may take the mutex again afterwards.
    std::lock_guard lock(mutex_);
    // `target` keeps the escapes as sent, while `req.params` holds decoded values. Tests check
    // escaping through the first and the resulting content through the second.
    Received r{req.method, req.target, req.get_header_value("Content-Type"), {}};
    for (const auto& [name, value] : req.params)
      if (name != "key" && name != "token") r.fields[name] = value;
    // Recorded before any decision about the reply, so rejected requests show up in received()
    // too.
    received_.push_back(std::move(r));
    // Checked ahead of the credentials: a client with a wrong key still gets the forced status,
    // which the masking test relies on.
    if (forced_) {
      res.status = forced_->first;
      res.set_content(forced_->second, "application/json");
      return false;
    }
    // Compares decoded values, so a token whose "+" or "&" was sent raw fails here. The counts
    // reject a credential sent twice, for example once in the query and once in the form.
    if (req.get_param_value("key") != kKey || req.get_param_value("token") != kToken ||
        req.get_param_value_count("key") != 1 || req.get_param_value_count("token") != 1) {
      res.status = 401;
      res.set_content("invalid key", "text/plain");
      return false;
    }
    return true;
  }
  // Answers with `value` under `key`, or 404 when the object is unknown.
  static void Reply(httplib::Response& res, const char* key, const json& table,
                    const std::string& id) {
    if (!table.contains(id)) {
      res.status = 404;
      res.set_content("not found", "text/plain");
      return;
    }
    // nlohmann turns a brace list of pairs that start with a string into an object, so board b1
    // yields {"lists": [...], "id": "b1"}.
    res.set_content(json{{key, table.at(id)}, {"id", id}}.dump(), "application/json");
  }

  void Routes(httplib::Server& s) {
    s.Get("/1/members/me", [this](const httplib::Request& req, httplib::Response& res) {
      if (!Accept(req, res)) return;
      // A missing or different `boards` parameter turns the reply into a failure even though the
      // body is still filled in; the two reads below do the same with their own parameter.
      if (req.get_param_value("boards") != "all") res.status = 400;
      res.set_content(json{{"id", "me"}, {"boards", Boards()}}.dump(), "application/json");
    });
    // httplib matches against the decoded path, and `.+` accepts slashes, so an escaped id such as
    // b%2F4 arrives whole in matches[1] and can be looked up in the table.
    s.Get(R"(/1/boards/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
      if (!Accept(req, res)) return;
      if (req.get_param_value("lists") != "all") res.status = 400;
      Reply(res, "lists", Lists(), req.matches[1]);
    });
    s.Get(R"(/1/lists/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
      if (!Accept(req, res)) return;
      if (req.get_param_value("cards") != "all") res.status = 400;
      Reply(res, "cards", Cards(), req.matches[1]);
    });
    // Builds the handler for one kind of object. `kind` points to a string literal, so the copied
    // pointer stays valid for as long as the handler is registered.
    auto create = [this](const char* kind) {
      return [this, kind](const httplib::Request& req, httplib::Response& res) {
        if (!Accept(req, res)) return;
        // Accept has already let go of this non-recursive mutex; taking it while Accept still held
        // it would deadlock. Cards and lists draw on one counter, so a card followed by a list
        // gives card-1 and list-2.
        std::lock_guard lock(mutex_);
        res.set_content(json{{"id", std::string(kind) + "-" + std::to_string(++created_)}}.dump(),
                        "application/json");
      };
    };
    s.Post("/1/cards/", create("card"));
    s.Post("/1/lists/", create("list"));
  }

  // Mutable so that the const accessor received() can lock it.
  mutable std::mutex mutex_;
  std::optional<std::pair<int, std::string>> forced_;
  std::vector<Received> received_;
  int created_ = 0;
  testing_support::LoopbackHttpServer http_;  // last: stopped before the records go away
};

// An address on which nothing listens.
std::string RefusingBase() {
  // Takes a port and gives it up again: the server is destroyed as the function returns, after the
  // address was copied into the result.
  testing_support::LoopbackHttpServer closed(nullptr);
  return closed.Url("");
}

// Turns a TrelloException into plain values the test can compare. `inner` is taken by value so the
// coroutine frame owns it, but the three references must outlive the routine. An exception of
// another type leaves `done` false, which Run then reports as a routine that did not end.
engine::Routine Catching(engine::Routine inner, bool& done, std::optional<std::string>& error,
                         std::exception_ptr& inner_exception) {
  try {
    co_await std::move(inner);
  } catch (const TrelloException& e) {
    error = e.what();
    inner_exception = e.InnerException();
  }
  done = true;
}

// The whole sequence in one routine. Each step uses what the one before stored: the board is found
// among the boards read, and NewCard looks up "Inbox" among the lists read. `text` and `cardId`
// are references and must outlive the routine.
engine::Routine FeedbackPopup(Trello& trello, const std::string& text, std::string& cardId) {
  co_await trello.PopulateBoardsRoutine();
  trello.SetCurrentBoard("Feedback");
  co_await trello.PopulateListsRoutine();
  cardId = co_await trello.UploadCardRoutine(trello.NewCard("player-42", text, "Inbox", true));
}

// Wraps the upload so that its result lands in `id`. The card is a by-value parameter and
// therefore lives in the coroutine frame across the suspension; when the upload throws, `id` keeps
// its former value.
engine::Routine Upload(Trello& trello, TrelloCard card, std::string& id) {
  id = co_await trello.UploadCardRoutine(std::move(card));
}
engine::Routine Upload(Trello& trello, TrelloList list, std::string& id) {
  id = co_await trello.UploadListRoutine(std::move(list));
}

class TrelloTest : public services_test::ServicesFixture {
 protected:
  TrelloTest() { NewEngine(); }

  // Runs `routine` to its end; the message of the TrelloException it ended with, if any.
  std::optional<std::string> Run(engine::Routine routine) {
    // The running routine writes to these locals through references, so it must not outlive this
    // call.
    bool done = false;
    std::optional<std::string> error;
    auto handle = engine_->routines().Start(Catching(std::move(routine), done, error, inner_));
    if (!PumpUntil([&] { return done; })) {
      // Stopped before returning, since a routine resumed later would write into a stack frame
      // that is gone.
      engine_->routines().Stop(handle);
      ADD_FAILURE() << "the routine did not end";
    }
    return error;
  }
  // Brings the client to the state in which cards and lists can be created. A failed read is
  // returned as a message, but an unknown board name throws straight out of SetCurrentBoard, which
  // runs outside the routine.
  std::optional<std::string> ReadBoardsAndLists(Trello& trello, const std::string& board) {
    if (auto error = Run(trello.PopulateBoardsRoutine())) return error;
    trello.SetCurrentBoard(board);
    return Run(trello.PopulateListsRoutine());
  }

  // Declared before trello_, whose initialiser asks it for the address.
  BoardServer server_;
  // A slash is appended here, while a later test passes base() as it is; the recorded targets must
  // begin with a single "/1/" all the same.
  Trello trello_{kKey, kToken, server_.base() + "/"};
  // Written by Catching only when a TrelloException arrives, and not cleared by Run, so a test
  // that looks at it resets it before each run.
  std::exception_ptr inner_;
};

TEST_F(TrelloTest, FeedbackPopupPostsACardOnTopOfTheFirstListOfItsName) {
  // Line break, ampersand, equals sign, percent, quotes, plus and a non-ASCII letter each need
  // escaping in a form body; the server must decode exactly this text again.
  const std::string text = "Too hard!\nLevel 3 & the titan = 100% \"unfair\" +1 ü";
  std::string cardId;
  ASSERT_EQ(Run(FeedbackPopup(trello_, text, cardId)), std::nullopt);

  EXPECT_EQ(cardId, "card-1");
  EXPECT_TRUE(trello_.IsConnected());
  EXPECT_EQ(trello_.currentBoardId(), "b1") << "the first board of that name";
  ASSERT_TRUE(trello_.boards());
  EXPECT_EQ(trello_.boards()->size(), 5u);
  EXPECT_EQ(trello_.boards()->at(1).at("name"), "feedback");
  ASSERT_TRUE(trello_.lists());
  EXPECT_EQ(trello_.lists()->size(), 4u);
  EXPECT_EQ(trello_.cachedLists(),
            (std::map<std::string, std::string>{{"Inbox", "l1"}, {"Done", "l3"}}))
      << "a list without a name is not cached; the first of two names wins";

  auto received = server_.received();
  ASSERT_EQ(received.size(), 3u);
  // The token's "/", "+" and "&" travel as %2F, %2B and %26. Left raw, the ampersand would end the
  // value and start a parameter named "x".
  EXPECT_EQ(received[0].target, "/1/members/me?key=key-1&token=tok%2Fen%2B2%26x&boards=all");
  EXPECT_EQ(received[1].target, "/1/boards/b1?key=key-1&token=tok%2Fen%2B2%26x&lists=all");
  EXPECT_EQ(received[2].method, "POST");
  // Even for a POST the credentials go in the query, and the form carries just the card.
  EXPECT_EQ(received[2].target, "/1/cards/?key=key-1&token=tok%2Fen%2B2%26x");
  EXPECT_THAT(received[2].contentType, StartsWith("application/x-www-form-urlencoded"));
  // The whole map is compared, so an extra field fails as well as a missing one. "due" is sent as
  // the text "null".
  EXPECT_EQ(received[2].fields, (std::map<std::string, std::string>{{"name", "player-42"},
                                                                    {"desc", text},
                                                                    {"pos", "top"},
                                                                    {"due", "null"},
                                                                    {"idList", "l1"}}))
      << "urlSource is not sent";
}

TEST_F(TrelloTest, ReadsCardsAndCreatesListsAndBottomCards) {
  ASSERT_EQ(ReadBoardsAndLists(trello_, "Feedback"), std::nullopt);

  // Takes a list id rather than a name, unlike NewCard, which maps the name to an id through the
  // cache.
  ASSERT_EQ(Run(trello_.PopulateCardsFromListRoutine("l1")), std::nullopt);
  ASSERT_TRUE(trello_.cards());
  ASSERT_EQ(trello_.cards()->size(), 2u);
  EXPECT_EQ(trello_.cards()->at(1).at("id"), "c2");

  // With a single argument, that argument is the list's name, not the card's title.
  TrelloCard card = trello_.NewCard("Done");
  EXPECT_EQ(card.pos, "bottom");
  EXPECT_EQ(card.due, "null");
  EXPECT_EQ(card.urlSource, "null");
  card = trello_.NewCard("title", "text", "Done", false);
  EXPECT_EQ(card.pos, "bottom");
  std::string cardId;
  ASSERT_EQ(Run(Upload(trello_, card, cardId)), std::nullopt);
  EXPECT_EQ(cardId, "card-1");

  TrelloList list = trello_.NewList("Bugs");
  EXPECT_EQ(list.idBoard, "b1");
  EXPECT_EQ(trello_.NewList().name, "");
  std::string listId;
  ASSERT_EQ(Run(Upload(trello_, list, listId)), std::nullopt);
  // The number is 2 because the card created above already used 1.
  EXPECT_EQ(listId, "list-2");

  auto received = server_.received();
  // Two reads for boards and lists, one for cards, then the two uploads; the indexes below follow
  // that order.
  ASSERT_EQ(received.size(), 5u);
  EXPECT_EQ(received[2].target, "/1/lists/l1?key=key-1&token=tok%2Fen%2B2%26x&cards=all");
  EXPECT_EQ(received[3].fields, (std::map<std::string, std::string>{{"name", "title"},
                                                                    {"desc", "text"},
                                                                    {"pos", "bottom"},
                                                                    {"due", "null"},
                                                                    {"idList", "l3"}}));
  EXPECT_EQ(received[4].target, "/1/lists/?key=key-1&token=tok%2Fen%2B2%26x");
  EXPECT_EQ(received[4].fields, (std::map<std::string, std::string>{
                                    {"name", "Bugs"}, {"idBoard", "b1"}, {"pos", "bottom"}}));
}

TEST_F(TrelloTest, IdsInThePathCannotChangePathOrQuery) {
  ASSERT_EQ(ReadBoardsAndLists(trello_, "Odd"), std::nullopt);
  EXPECT_EQ(trello_.currentBoardId(), "b/4?lists=none&x=");
  EXPECT_EQ(trello_.cachedLists().at("Odd list"), "l7") << "the server found the board by its id";
  // The id stays a single path segment. Unescaped, its "?" would begin the query early and
  // "lists=none" would be sent ahead of the real parameter.
  EXPECT_EQ(server_.received().back().target,
            "/1/boards/b%2F4%3Flists%3Dnone%26x%3D?key=key-1&token=tok%2Fen%2B2%26x&lists=all");
  // The decoded view of the same request: neither a second `lists` value nor an "x" parameter came
  // out of the id.
  EXPECT_EQ(server_.received().back().fields,
            (std::map<std::string, std::string>{{"lists", "all"}}));
}

TEST_F(TrelloTest, SetCurrentBoardMatchesWholeNamesByCaseAndClearsOnAMiss) {
  // Before any read, the error differs from the one for an unknown name, so a caller can tell the
  // two apart.
  try {
    trello_.SetCurrentBoard("Feedback");
    ADD_FAILURE() << "no boards were read";
  } catch (const TrelloException& e) {
    EXPECT_STREQ(e.what(),
                 "You have not yet populated the list of boards, so one cannot be selected.");
  }
  ASSERT_EQ(Run(trello_.PopulateBoardsRoutine()), std::nullopt);

  struct Case {
    std::string name;
    std::string id;  // empty: no such board
  };
  for (const Case& c : std::vector<Case>{{"Feedback", "b1"},
                                         {"feedback", "b2"},
                                         {"FEEDBACK", ""},
                                         {"Feedback archive", "b3"},
                                         {"Feed", ""},
                                         {"Feedback ", ""},
                                         {"", ""}}) {
    // Selects b1 again before each case. Without it, a miss that follows another miss would find
    // nothing selected, and the check that it clears the selection would prove nothing.
    trello_.SetCurrentBoard("Feedback");
    ASSERT_TRUE(trello_.IsConnected());
    if (c.id.empty()) {
      try {
        trello_.SetCurrentBoard(c.name);
        ADD_FAILURE() << "'" << c.name << "' matched";
      } catch (const TrelloException& e) {
        EXPECT_STREQ(e.what(), "No such board found.");
      }
      EXPECT_FALSE(trello_.IsConnected()) << c.name;
      EXPECT_EQ(trello_.currentBoardId(), "") << c.name;
    } else {
      trello_.SetCurrentBoard(c.name);
      EXPECT_EQ(trello_.currentBoardId(), c.id) << c.name;
    }
  }
}

TEST_F(TrelloTest, CallsInTheWrongStateThrowWithoutARequest) {
  // The state check happens inside the routine, so its exception reaches Catching and comes back
  // as a message.
  EXPECT_EQ(Run(trello_.PopulateListsRoutine()),
            "Cannot retreive the lists, you have not selected a board yet.");
  EXPECT_EQ(Run(trello_.PopulateCardsFromListRoutine("")),
            "Cannot retreive the cards, you have not selected a list yet.");
  EXPECT_FALSE(trello_.lists());
  EXPECT_FALSE(trello_.cards());
  EXPECT_THROW(trello_.NewList(), TrelloException);
  EXPECT_THROW(trello_.NewCard("Inbox"), TrelloException);
  try {
    trello_.NewCard("t", "d", "Inbox", true);
  } catch (const TrelloException& e) {
    EXPECT_STREQ(e.what(), "List specified not found.");
  }
  try {
    trello_.NewList("n");
  } catch (const TrelloException& e) {
    EXPECT_STREQ(e.what(), "Cannot create a list if there is no board selected.");
  }
  // The server counted no request, so the checks above ran before anything was sent.
  EXPECT_EQ(server_.hits(), 0);
}

// Each routine's message for a failed request or an unreadable reply, and the stored data it
// leaves: the read list is none, the cache keeps what it had.
TEST_F(TrelloTest, FailuresThrowTheRoutinesMessageAndTheReason) {
  // Runs while the server still answers normally: the card and list below need the cached names
  // and the selected board, and the forced replies come later.
  ASSERT_EQ(ReadBoardsAndLists(trello_, "Feedback"), std::nullopt);
  const TrelloCard card = trello_.NewCard("Inbox");
  const TrelloList list = trello_.NewList("Bugs");
  std::string id;
  struct RoutineCase {
    const char* what;
    std::string failure;
    // A factory, because a routine is consumed by running it and each case is run once per reply.
    std::function<engine::Routine(Trello&)> make;
  };
  const std::vector<RoutineCase> routines = {
      {"boards", kConnectionFailure, [](Trello& t) { return t.PopulateBoardsRoutine(); }},
      {"lists", kConnectionFailure, [](Trello& t) { return t.PopulateListsRoutine(); }},
      {"cards", kCardsFailure, [](Trello& t) { return t.PopulateCardsFromListRoutine("l1"); }},
      {"new card", kCardUploadFailure, [&](Trello& t) { return Upload(t, card, id); }},
      {"new list", kListUploadFailure, [&](Trello& t) { return Upload(t, list, id); }},
  };
  struct Reply {
    int status;
    std::string body;
    std::string reason;  // after the routine's message; "<key>" stands for the key read
  };
  const std::vector<Reply> replies = {
      {500, R"({"boards": [], "lists": [], "cards": [], "id": "x"})",
       "HTTP/1.1 500 Internal Server Error"},
      {200, "<html>busy</html>", "the reply is not JSON"},
      {200, R"(["id", "boards"])", "the reply is not a JSON object"},
      {200, R"({"other": 1})", "the reply has no \"<key>\""},
  };
  const std::map<std::string, std::string> keyRead = {{"boards", "boards"},
                                                      {"lists", "lists"},
                                                      {"cards", "cards"},
                                                      {"new card", "id"},
                                                      {"new list", "id"}};
  for (const Reply& reply : replies) {
    server_.Force(reply.status, reply.body);
    for (const RoutineCase& r : routines) {
      std::string reason = reply.reason;
      // Fills in the key for this routine: for "cards" the expected reason becomes: the reply has
      // no "cards". The 5 is the length of the placeholder.
      if (auto at = reason.find("<key>"); at != std::string::npos)
        reason.replace(at, 5, keyRead.at(r.what));
      inner_ = nullptr;
      EXPECT_EQ(Run(r.make(trello_)), r.failure + reason) << r.what << " / " << reply.body;
      // Only the parse failure carries an inner exception; the other reasons are found by the
      // client's own checks.
      EXPECT_EQ(inner_ != nullptr, reply.reason == "the reply is not JSON") << r.what;
    }
  }
  EXPECT_FALSE(trello_.boards());
  EXPECT_FALSE(trello_.lists());
  EXPECT_FALSE(trello_.cards());
  // Inbox and Done, from the read at the start.
  EXPECT_EQ(trello_.cachedLists().size(), 2u) << "the cache is never emptied";
  EXPECT_TRUE(trello_.IsConnected()) << "a failed read keeps the selected board";

  // The first element is an object and the second a number, so a check of the first element alone
  // would miss it.
  server_.Force(200, R"({"boards": [{"id": "b1"}, 3]})");
  EXPECT_EQ(Run(trello_.PopulateBoardsRoutine()),
            std::string(kConnectionFailure) + "the reply's \"boards\" is not a list of objects");
  // The key is present but numeric; the upload must refuse it rather than convert it to "7".
  server_.Force(200, R"({"id": 7})");
  EXPECT_EQ(Run(Upload(trello_, card, id)),
            std::string(kCardUploadFailure) + "the reply's \"id\" is not a text");
}

TEST_F(TrelloTest, RefusedConnectionAndWrongCredentialsKeepKeyAndTokenOutOfMessages) {
  Trello refused(kKey, kToken, RefusingBase());
  auto error = Run(refused.PopulateBoardsRoutine());
  ASSERT_TRUE(error);
  EXPECT_THAT(*error, StartsWith(std::string(kConnectionFailure) + "Cannot connect"));

  // The expected text ends with the status line; the body "invalid key" sent with the 401 is not
  // part of the message.
  Trello wrong("wrong-key", "wrong-token", server_.base());
  error = Run(wrong.PopulateBoardsRoutine());
  EXPECT_EQ(error, std::string(kConnectionFailure) + "HTTP/1.1 401 Unauthorized");

  // A credential that the error text happens to contain is masked there.
  server_.Force(500, "");
  // The credentials are chosen to equal two words of the status line, "Internal Server Error", so
  // each word becomes "***" and "Error" remains.
  Trello masked("Internal", "Server", server_.base());
  EXPECT_EQ(Run(masked.PopulateBoardsRoutine()),
            std::string(kConnectionFailure) + "HTTP/1.1 500 *** *** Error");

  // A routine started on its own ends with the exception, logged without the credentials.
  auto boards = engine_->routines().Start(refused.PopulateBoardsRoutine());
  // A default card suffices, because the failure comes from the refused connection, as the
  // upload's message shows.
  auto upload = engine_->routines().Start(refused.UploadCardRoutine(TrelloCard{}));
  ASSERT_TRUE(PumpUntil([&] {
    return !engine_->routines().IsRunning(boards) && !engine_->routines().IsRunning(upload);
  }));
  EXPECT_TRUE(console_.Has(std::string("Routine stopped by an exception: ") + kConnectionFailure))
      << console_.Dump();
  EXPECT_TRUE(console_.Has(std::string("Routine stopped by an exception: ") + kCardUploadFailure))
      << console_.Dump();
  EXPECT_THAT(console_.Dump(), Not(HasSubstr(kKey)));
  // The token is searched for in its escaped form and below in its raw form, since a logged URL
  // would contain the former.
  EXPECT_THAT(console_.Dump(), Not(HasSubstr("tok%2F")));
  EXPECT_THAT(console_.Dump(), Not(HasSubstr("tok/en")));
}

}  // namespace
