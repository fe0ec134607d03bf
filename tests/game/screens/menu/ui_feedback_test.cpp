// The feedback form on the booted menu, typed into by the engine's input and posting to a card
// board played on a loopback port: the send button follows the text's length, the card carries
// the player's id and the cleaned text, a refused upload lets the player leave, and a posted
// card thanks the player and closes the form.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/assets/resources.h"
#include "engine/core/world.h"
#include "game/screens/overlays/ui_feedback.h"
#include "tests/common/loopback_http_server.h"
#include "tests/game/screens/menu/menu_fixture.h"

namespace menu_test {
namespace {

using json = nlohmann::json;

class CardBoard {
 public:
  CardBoard() : http_([this](httplib::Server& s) { Routes(s); }, {.keepAliveMaxCount = 1}) {}
  std::string base() const { return http_.Url(""); }
  void RefuseCards(bool refuse) {
    std::lock_guard lock(mutex_);
    refuse_ = refuse;
  }
  std::optional<std::map<std::string, std::string>> card() const {
    std::lock_guard lock(mutex_);
    return card_;
  }

  std::atomic<int> listsRead{0};

 private:
  static bool Authorised(const httplib::Request& req) {
    return req.get_param_value("key") == "k" && req.get_param_value("token") == "t";
  }
  void Routes(httplib::Server& s) {
    s.Get("/1/members/me", [](const httplib::Request& req, httplib::Response& res) {
      if (!Authorised(req)) return void(res.status = 401);
      res.set_content(json{{"boards", {{{"id", "b1"}, {"name", "Feedback"}}}}}.dump(),
                      "application/json");
    });
    s.Get("/1/boards/b1", [this](const httplib::Request& req, httplib::Response& res) {
      if (!Authorised(req)) return void(res.status = 401);
      res.set_content(json{{"lists", {{{"id", "l1"}, {"name", "Inbox"}}}}}.dump(),
                      "application/json");
      ++listsRead;
    });
    s.Post("/1/cards/", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      if (!Authorised(req) || refuse_) return void(res.status = 500);
      std::map<std::string, std::string> fields;
      for (const auto& [name, value] : req.params)
        if (name != "key" && name != "token") fields[name] = value;
      card_ = fields;
      res.set_content(R"({"id": "card-1"})", "application/json");
    });
  }

  mutable std::mutex mutex_;
  bool refuse_ = false;
  std::optional<std::map<std::string, std::string>> card_;
  testing_support::LoopbackHttpServer http_;
};

TEST_F(MenuTest, TheFeedbackFormPostsACardToTheBoard) {
  CardBoard board;
  BootToMenu();
  // The form as the tutorial makes it, with the board's settings of this deployment.
  engine::GameObject* copy = engine::Instantiate(
      engine::Resources::Load(game::UIFeedback::TemplateName), Object("UI/UI Canvas")->transform());
  auto* form = copy->GetComponent<game::UIFeedback>();
  ASSERT_NE(form, nullptr);
  form->trelloUrl = board.base();
  form->trelloKey = "k";
  form->trelloToken = "t";
  form->boardName = "Feedback";
  form->listName = "Inbox";
  // It connects as it starts: boards, the board, its lists. The reply to the last may still be
  // on its way when the player sends: the send waits for it.
  ASSERT_TRUE(Pump([&] { return board.listsRead > 0; }));
  engine::Ref<game::UIFeedback> alive(form);

  // Send works from three characters on.
  Type(form->inputField.Get(), "ab");
  EXPECT_FALSE(form->sendButton->interactable());
  engine_->input().InjectText("c");
  Step(kFrame);
  EXPECT_TRUE(form->sendButton->interactable());
  Erase(1);
  EXPECT_FALSE(form->sendButton->interactable());
  EXPECT_EQ(form->feedback(), "");
  engine_->input().InjectText("c\x07 is great");
  Step(kFrame);
  ASSERT_TRUE(form->sendButton->interactable());

  // A refused upload posts nothing and lets the player leave or try again.
  board.RefuseCards(true);
  Tap(form->sendButton.Get());
  EXPECT_FALSE(form->closeButton->interactable());
  ASSERT_TRUE(Pump([&] { return form->closeButton->interactable(); }));
  EXPECT_TRUE(form->sendButton->interactable());
  EXPECT_FALSE(board.card());

  // Posted: the card names the player and carries the text without its control character.
  board.RefuseCards(false);
  Tap(form->sendButton.Get());
  ASSERT_TRUE(Pump([&] { return form->succesfulGroup->activeSelf(); })) << Errors();
  const auto card = board.card();
  ASSERT_TRUE(card);
  EXPECT_EQ(card->at("name"), PlayerId());
  EXPECT_EQ(card->at("desc"), "abc is great");
  EXPECT_EQ(card->at("idList"), "l1");
  EXPECT_EQ(card->at("pos"), "top");
  EXPECT_FALSE(form->inputField->gameObject()->activeSelf());
  EXPECT_EQ(board.listsRead, 1) << "connected once";
  Advance(2.2f);
  EXPECT_FALSE(alive) << "the form closes itself 2 s after thanking";
}

TEST(FeedbackText, CleanedAndBounded) {
  using game::UIFeedback;
  EXPECT_EQ(UIFeedback::Clean("a\tb\r\nc\x7f"
                              "d\xc2\x85"
                              "e",
                              100, true),
            "ab\ncde");
  EXPECT_EQ(UIFeedback::Clean("line\nbreak", 100, false), "linebreak");
  EXPECT_EQ(UIFeedback::Clean("\xc3\xa9t\xc3\xa9", 2, false), "\xc3\xa9t");
  EXPECT_EQ(UIFeedback::Clean("ok\xff\xfe!", 10, false), "ok!");
}

}  // namespace
}  // namespace menu_test
