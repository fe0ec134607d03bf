/*
 * Checks how a fader swaps the text of a label: the first text appears at once, and a later one
 * replaces it at the midpoint of a 1.5 s fade, where the label is faintest. Advance steps the
 * engine in small frames, and the tests read the text, the alpha and the remaining time between
 * steps.
 */
#include <gtest/gtest.h>

#include "tests/common/test_engine_def.h"

#include "engine/core/game_object.h"
#include "engine/runtime/engine.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ui/widgets/ui_text_fader.h"

namespace {

class UITextFaderTest : public ::testing::Test {
 protected:
  // Must stay declared before label_, whose initializer creates its object in this engine.
  engine::Engine engine_{testing_support::TestEngineDef()};
  engine::Text* label_ = [] {
    auto* go = engine::GameObject::Create("Label");
    go->AddComponent<engine::RectTransform>();
    return go->AddComponent<engine::Text>();
  }();
  std::vector<std::string> shown_;

  // Steps `seconds` in frames of 1/100 s.
  void Advance(float seconds) {
    // Adding 0.5 rounds to the nearest frame count, so a product just under a whole number loses
    // no frame.
    for (int i = 0, n = static_cast<int>(seconds * 100.0f + 0.5f); i < n; ++i) engine_.Step(0.01f);
  }
};

TEST_F(UITextFaderTest, FirstTextAtOnceLaterTextsAtTheMidpointOfAFade) {
  game::UITextFader fader(label_);
  int changed = 0;
  fader.OnTextChanged.Add([&](game::UITextFader* f) {
    EXPECT_EQ(f, &fader);
    ++changed;
  });
  fader.SetText("one");
  EXPECT_EQ(label_->text(), "one") << "no target yet: shown at once";
  EXPECT_EQ(changed, 0);
  fader.SetText("one");
  Advance(0.1f);
  EXPECT_FALSE(fader.IsPlaying()) << "the same text does not fade";
  EXPECT_FLOAT_EQ(fader.Duration(), 1.5f);

  fader.SetText("two");
  // A third of the fade, still short of the midpoint at 0.75 s.
  Advance(0.5f);
  EXPECT_EQ(label_->text(), "one");
  EXPECT_LT(label_->alpha(), 0.5f);
  Advance(0.3f);
  EXPECT_EQ(label_->text(), "two");
  EXPECT_EQ(changed, 1);
  Advance(0.8f);
  EXPECT_FLOAT_EQ(label_->alpha(), 1.0f);
  EXPECT_FALSE(fader.IsPlaying());
}

TEST_F(UITextFaderTest, NewTextWhileFadingOutWaitsAndWhileFadingInMirrors) {
  game::UITextFader fader(label_, [&](const std::string& t) { shown_.push_back(t); });
  fader.Init("first");
  EXPECT_EQ(shown_, (std::vector<std::string>{"first"}));
  EXPECT_EQ(label_->text(), "") << "with a callback the fader never writes the label";

  fader.SetText("second");
  Advance(0.45f);  // 30 %
  fader.SetText("third");
  EXPECT_NEAR(fader.RemainingTime(), 1.05f, 0.02f) << "nothing jumps before the midpoint";
  // Now at 0.8 s, past the midpoint; "second" was replaced while waiting and is never shown.
  Advance(0.35f);
  EXPECT_EQ(shown_, (std::vector<std::string>{"first", "third"})) << "the newest text is shown";

  Advance(0.4f);  // 80 %
  const float alpha = label_->alpha();
  fader.SetText("fourth");
  // 80 % mirrors to 20 %, which is 0.3 s into the fade and leaves 1.2 s.
  EXPECT_NEAR(fader.RemainingTime(), 1.2f, 0.02f) << "jumped to 20 %";
  EXPECT_NEAR(label_->alpha(), alpha, 0.05f) << "the mirrored point shows the same alpha";
  Advance(0.6f);
  EXPECT_EQ(shown_.back(), "fourth");
}

TEST_F(UITextFaderTest, RemainingTimeAtTheMidpointIsHalfTheLength) {
  game::UITextFader fader(label_);
  fader.SetText("a");
  fader.SetText("b");
  Advance(0.75f);
  EXPECT_NEAR(fader.RemainingTime(), 0.75f, 0.02f);
}

TEST_F(UITextFaderTest, ALabelDestroyedMidFadeEndsTheFadeQuietly) {
  auto fader = std::make_unique<game::UITextFader>(label_);
  fader->SetText("a");
  fader->SetText("b");
  Advance(0.2f);
  engine::Object::Destroy(label_->gameObject());
  // Runs past the midpoint and the end, the moments when the fader would touch the destroyed
  // label.
  Advance(1.5f);
  fader.reset();
  SUCCEED();
}

}  // namespace
