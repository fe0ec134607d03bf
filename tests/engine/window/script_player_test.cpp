/*
 * Feeds short text scripts to the parser and to a player that drives a live UI engine. The
 * ParseScript tests need no engine and look at the command list or the error text. The fixture's
 * Play parses a script and loads it into the engine's ScriptPlayer service, and RunToEnd steps
 * frames until the player stops. Results are read from what the script touched: click counts, the
 * event log, field text, screenshot callbacks and the player's own error. Since Play goes through
 * the same service, a second Play in a test replaces the earlier script.
 */
#include "engine/window/script_player.h"

#include <gtest/gtest.h>

#include "engine/render/screen.h"
#include "engine/render/ui_bridge.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using engine::ScriptCommand;

TEST(ParseScript, ReadsEveryCommand) {
  auto script = engine::ParseScript(
      "# a comment\n"
      "wait 1.5\n"
      "wait-for \"UI/UI Canvas/Menu\" 5   # trailing comment\n"
      "click Play\n"
      "drag 10,20 50%,75% 0.5\n"
      "type Ada  Lovelace  \n"
      "key escape\n"
      "pointer touch\n"
      "screenshot menu\n"
      "quit\n",
      nullptr);
  ASSERT_TRUE(script);
  ASSERT_EQ(script->size(), 9u);
  const auto& s = *script;
  EXPECT_EQ(s[0].kind, ScriptCommand::Kind::Wait);
  EXPECT_DOUBLE_EQ(s[0].seconds, 1.5);
  EXPECT_EQ(s[1].text, "UI/UI Canvas/Menu");
  EXPECT_DOUBLE_EQ(s[1].seconds, 5.0);
  EXPECT_EQ(s[2].targets[0].name, "Play");
  // A plain pair stays in pixels, while 50%,75% is kept as the fractions 0.5 and 0.75 with a
  // percent flag for each axis to tell the two apart.
  EXPECT_EQ(s[3].targets[0].point, glm::vec2(10, 20));
  EXPECT_EQ(s[3].targets[1].point, glm::vec2(0.5f, 0.75f));
  EXPECT_TRUE(s[3].targets[1].percent.x && s[3].targets[1].percent.y);
  EXPECT_EQ(s[4].text, "Ada  Lovelace");  // inner spaces kept, trailing ones dropped
  EXPECT_EQ(s[5].key, engine::KeyCode::Escape);
  EXPECT_TRUE(s[6].touch);
  EXPECT_EQ(s[7].text, "menu");
  EXPECT_EQ(s[3].line, 5);
}

TEST(ParseScript, BrokenLinesNameTheLine) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"wait\n", "script line 1: wait takes a number of seconds"},
      {"wait 1\nwait -2\n", "script line 2: wait takes a number of seconds"},
      {"jump 3\n", "script line 1: unknown command 'jump'"},
      {"key f13\n", "script line 1: key takes a key name"},
      {"screenshot ../escape\n", "script line 1: a screenshot name is a plain file name"},
      {"drag A\n", "script line 1: drag takes two targets"},
      {"draw maybe\n", "script line 1: draw takes on or off"},
      {"click \"UI/UI Canvas\n", "script line 1: a quote is not closed"},
      {"# nothing\n\n", "the script has no commands"},
      {"wait 1\nuntil Done\nwait 1\n", "script line 2: until has no end"},
      {"end\n", "script line 1: end without until"},
      {"until A\nuntil B\nend\nend\n", "script line 2: until blocks do not nest"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(engine::ParseScript(c.text, &error)) << c.text;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test: a
    // message may go on with more detail after the listed text.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " -> " << error;
  }
}

class ScriptPlayerTest : public ui_test::UiTest {
 protected:
  ScriptPlayerTest() {
    engine::ConnectRenderToUI(engine_);
    // Percent targets depend on the screen size, so it is fixed here for the tests to place
    // objects in matching pixels.
    engine::Screen::SetResolution(800, 600, false);
  }
  // Loading runs no command yet, so a test can still set callbacks such as onScreenshot on the
  // returned player before the first Step.
  engine::ScriptPlayer& Play(const char* text) {
    std::string error;
    auto script = engine::ParseScript(text, &error);
    EXPECT_TRUE(script) << error;
    auto& player = engine_.Service<engine::ScriptPlayer>();
    player.Load(std::move(*script));
    return player;
  }
  // Success and failure both end the loop, and so does the frame cap, so callers check finished()
  // or error() afterwards. The cap keeps a stuck script from hanging the test; a small one leaves
  // a script on purpose before its end.
  void RunToEnd(engine::ScriptPlayer& player, int maxFrames = 600) {
    for (int i = 0; i < maxFrames && player.running(); ++i) Step();
  }
};

TEST_F(ScriptPlayerTest, ClicksANamedButtonAndTakesScreenshotsInOrder) {
  auto* rt = Box("Play", nullptr, {400, 300}, {120, 60});
  rt->gameObject()->AddComponent<engine::Image>();
  auto* button = rt->gameObject()->AddComponent<engine::Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  std::vector<std::string> shots;
  std::vector<std::uint64_t> frames;
  auto& player =
      Play("screenshot before\nclick Play\nwait 0.5\nscreenshot after\nscreenshot again\n");
  player.onScreenshot = [&](const std::string& name) {
    shots.push_back(name);
    frames.push_back(engine_.time().frameCount);
    EXPECT_EQ(clicks, name == "before" ? 0 : 1);  // the click comes after the first picture
  };
  RunToEnd(player);
  EXPECT_TRUE(player.finished());
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(shots, (std::vector<std::string>{"before", "after", "again"}));
  // Stops on a missing picture, because the next line reads frames[1] and frames[2].
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[2], frames[1] + 1);  // one picture a frame
}

// A long wait may run without drawing; a new script starts drawing again.
TEST_F(ScriptPlayerTest, DrawOffHoldsTheFramesUndrawnUntilDrawOn) {
  auto& player = Play("draw off\nwait 0.5\ndraw on\nwait 0.1\n");
  // The script has been loaded but no frame has run, so its draw off has not taken effect.
  EXPECT_TRUE(player.drawing());
  Step();
  Step();
  EXPECT_FALSE(player.drawing());
  RunToEnd(player);
  EXPECT_TRUE(player.finished());
  EXPECT_TRUE(player.drawing());
  Play("draw off\nwait 1\n");
  // Leaves the script early with drawing off. The next Play must then turn it on again by loading
  // alone, before any Step.
  RunToEnd(player, 5);
  EXPECT_FALSE(player.drawing());
  Play("wait 0.1\n");
  EXPECT_TRUE(player.drawing());
}

TEST_F(ScriptPlayerTest, DragsFromAnObjectToAScreenPointAndDrops) {
  Target("Card", nullptr, {100, 100}, {80, 80});
  Target("Slot", nullptr, {600, 450}, {80, 80});
  // On the 800 by 600 screen 75%,75% is (600, 450), the centre of Slot, so the release lands on
  // it.
  auto& player = Play("drag Card 75%,75% 0.2\n");
  RunToEnd(player);
  ASSERT_TRUE(player.finished()) << player.error();
  auto has = [&](const std::string& e) {
    return std::find(log_.begin(), log_.end(), e) != log_.end();
  };
  EXPECT_TRUE(has("Card.down"));
  EXPECT_TRUE(has("Card.begindrag"));
  EXPECT_TRUE(has("Card.drag"));
  EXPECT_TRUE(has("Slot.drop"));
  EXPECT_TRUE(has("Card.enddrag"));
}

TEST_F(ScriptPlayerTest, TouchPointerDrivesFingerZero) {
  Target("Card", nullptr, {100, 100}, {80, 80});
  auto& player = Play("pointer touch\nclick Card\n");
  auto* recorder = engine::GameObject::Find("Card")->GetComponent<ui_test::EventRecorder>();
  RunToEnd(player);
  // With an empty list the loop below would pass without checking anything.
  ASSERT_FALSE(recorder->pointerIds.empty());
  for (int id : recorder->pointerIds) EXPECT_EQ(id, 0);
}

TEST_F(ScriptPlayerTest, TypedTextGoesToTheFieldBeingEdited) {
  auto* rt = Box("Name", nullptr, {400, 300}, {200, 40});
  rt->gameObject()->AddComponent<engine::Image>();
  auto* label = engine::CreateUIObject("Text", rt)->AddComponent<engine::Text>();
  auto* field = rt->gameObject()->AddComponent<engine::InputField>();
  field->textComponent = engine::Ref<engine::Text>(label);
  // The click has to come first, because it starts the editing that type relies on. The ë takes
  // two bytes in UTF-8, so the check below also covers text beyond ASCII.
  auto& player = Play("click Name\ntype Zoë\nwait 0.1\n");
  RunToEnd(player);
  ASSERT_TRUE(player.finished()) << player.error();
  EXPECT_EQ(field->text(), "Zoë");
}

TEST_F(ScriptPlayerTest, AMissingObjectFailsTheScriptWithItsLine) {
  auto& player = Play("wait 0.1\nwait-for Nowhere 0.5\nclick Nowhere\n");
  RunToEnd(player);
  EXPECT_TRUE(player.failed());
  EXPECT_EQ(player.error(), "script line 2: 'Nowhere' did not appear");
  // Nothing removes this box, so wait-gone has to run out its 0.2 seconds.
  Box("Popup", nullptr, {10, 10}, {5, 5});
  auto& gone = Play("wait-gone Popup 0.2\n");
  RunToEnd(gone);
  EXPECT_EQ(gone.error(), "script line 1: 'Popup' did not go away");
  // Outside an until block a click without a target is an error; inside one it would be left out.
  auto& again = Play("click Nowhere\n");
  RunToEnd(again);
  EXPECT_EQ(again.error(), "script line 1: no object 'Nowhere' is on screen");
}

// Repeats its block until the object it waits for comes; meanwhile a command aimed at an object
// that has gone is left out, and a block whose object never comes fails on its own line.
TEST_F(ScriptPlayerTest, UntilRepeatsItsBlockAndLeavesOutWhatHasGone) {
  auto* rt = Box("Play", nullptr, {400, 300}, {120, 60});
  rt->gameObject()->AddComponent<engine::Image>();
  int clicks = 0;
  rt->gameObject()->AddComponent<engine::Button>()->onClick.AddListener([&] {
    // The third click switches the button off, so every later pass of the block finds no target
    // for its click.
    if (++clicks == 3) rt->gameObject()->SetActive(false);
  });
  bool shot = false;
  auto& player = Play("until Done 5\nclick Play\nwait 0.05\nend\nscreenshot after\n");
  player.onScreenshot = [&](const std::string&) { shot = true; };
  // "Done" comes a while after the button went: the clicks in between are left out.
  for (int i = 0, after = 0; i < 600 && player.running(); ++i) {
    Step();
    // The counter moves only once the third click has happened, and the equality makes the box a
    // single time, on the twentieth such frame.
    if (clicks == 3 && ++after == 20) Box("Done", nullptr, {10, 10}, {5, 5});
  }
  ASSERT_TRUE(player.finished()) << player.error();
  EXPECT_EQ(clicks, 3);
  EXPECT_TRUE(shot);

  auto& never = Play("wait 0.1\nuntil Never 0.3\nwait 0.05\nend\n");
  RunToEnd(never);
  EXPECT_EQ(never.error(), "script line 2: 'Never' did not appear");
}

}  // namespace
