/*
 * Drives an exit keypad through taps and key presses and checks its text, its change events, its
 * window and the quit request. SetUp builds the keypad inactive, hands it its buttons, field and
 * password, then activates it still hidden. Tests that type open it first and wait out the 0.2 s
 * animation, since digits are refused before that. The last test reaches the same keypad through a
 * tap sequence on a separate spot.
 */
#include "game/ui/widgets/keypad/ui_number_keyboard.h"

#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/ui/widgets/keypad/press_sequence.h"
#include "tests/game/ui/windows/window_fixture.h"

namespace {

using Log = std::vector<std::string>;

// The exit keypad: ten digit keys in a row, a delete key, clear, accept and
// cancel buttons and the field that shows the code, in a window that animates
// for 0.2 s.
class KeypadTest : public testing_support::WindowScene {
 protected:
  void SetUp() override {
    engine::RectTransform* rt = Box("Keypad", {400, 300}, {800, 600});
    engine::GameObject* go = rt->gameObject();
    go->SetActive(false);
    go->AddComponent<engine::CanvasGroup>();
    go->AddComponent<game::UIAnimatedWindow>()->SetAnimTime(0.2f);
    go->AddComponent<game::UIWindowFadeEffect>();
    engine::RectTransform* panel = Box("Panel", {400, 300}, {800, 600}, rt);
    // Centres run from x = 40 to 760 in steps of 80; keys 70 wide leave gaps of 10, so a tap hits
    // one key.
    for (int d = 0; d <= 9; ++d) MakeKey("Digit", {40.0f + 80.0f * d, 300}, d, panel);
    MakeKey("Delete", {400, 200}, game::NumberKeyboardKey::kDelete, panel);
    keypad_ = go->AddComponent<game::UINumberKeyboardExit>();
    keypad_->content = panel->gameObject();
    keypad_->clearButton = MakeButton("Clear", {200, 100}, panel);
    keypad_->acceptButton = MakeButton("Accept", {400, 100}, panel);
    keypad_->cancelButton = MakeButton("Cancel", {600, 100}, panel);
    keypad_->input =
        Box("Code", {400, 500}, {300, 50}, panel)->gameObject()->AddComponent<engine::InputField>();
    keypad_->password = "1234";
    keypad_->OnTextChanged.Add(
        [this](game::UINumberKeyboard*, const std::string& t) { changes_.push_back(t); });
    go->SetActive(true);
    Frames();
  }
  void MakeKey(std::string_view name, glm::vec2 at, int number, engine::Transform* parent) {
    engine::RectTransform* rt = Box(name, at, {70, 70}, parent);
    rt->gameObject()->AddComponent<engine::Image>();
    // The label covers its key, so it must not take the pointer or taps would miss the key's own
    // image.
    Box("Label", at, {70, 70}, rt)->gameObject()->AddComponent<engine::Text>()->raycastTarget =
        false;
    rt->gameObject()->AddComponent<game::NumberKeyboardKey>()->number = number;
  }
  engine::Button* MakeButton(std::string_view name, glm::vec2 at, engine::Transform* parent) {
    engine::RectTransform* rt = Box(name, at, {150, 50}, parent);
    rt->gameObject()->AddComponent<engine::Image>();
    return rt->gameObject()->AddComponent<engine::Button>();
  }
  // Digit keys are tapped by names such as "05 - Key" for 5, not by the "Digit" they are made
  // with.
  void Type(const std::string& digits) {
    for (char c : digits) Tap(std::string("0") + c + " - Key");
  }
  // Waits 0.25 s to outlast the 0.2 s animation, then empties the log so that a test counts just
  // its own changes.
  void OpenSettled() {
    keypad_->Show();
    Seconds(0.25f);
    changes_.clear();
  }
  game::UINumberKeyboardExit* keypad_ = nullptr;
  Log changes_;
};

TEST_F(KeypadTest, LimitDeleteAndClear) {
  OpenSettled();
  keypad_->charactersLimit = 4;
  Type("90817");
  EXPECT_EQ(keypad_->Text(), "9081");
  EXPECT_EQ(changes_, (Log{"9", "90", "908", "9081", "9081"})) << "the ignored digit still tells";
  Tap("Delete");
  EXPECT_EQ(keypad_->input->text(), "908");
  // Drops the entry left by the delete, so an empty log below speaks for the clear button alone.
  changes_.clear();
  Tap("Clear");
  EXPECT_EQ(keypad_->Text(), "");
  EXPECT_EQ(keypad_->input->text(), "");
  EXPECT_TRUE(changes_.empty()) << "clearing raises nothing";
  Tap("Delete");
  EXPECT_EQ(changes_, (Log{""})) << "delete on nothing changes nothing but still tells";
}

TEST_F(KeypadTest, HardwareDigitsOnlyWhileShownAndSettled) {
  PressKey(engine::KeyCode::Alpha5);
  EXPECT_EQ(keypad_->Text(), "") << "hidden";
  keypad_->Show();
  PressKey(engine::KeyCode::Alpha5);
  EXPECT_EQ(keypad_->Text(), "") << "still animating";
  Seconds(0.25f);
  PressKey(engine::KeyCode::Alpha5);
  PressKey(engine::KeyCode::Keypad7);
  // The two refused presses of 5 are not kept for later, or the text would be "5557".
  EXPECT_EQ(keypad_->Text(), "57");
}

TEST_F(KeypadTest, ExitCodeQuitsAndAWrongOneClearsAndShakes) {
  OpenSettled();
  // Taken before the wrong code, as the place the panel must return to once the shake ends.
  const glm::vec3 rest = keypad_->content->transform()->localPosition();
  Type("1233");
  Tap("Accept");
  EXPECT_EQ(keypad_->Text(), "");
  EXPECT_FALSE(engine_.application().quitRequested());
  Frames(5);
  EXPECT_NE(keypad_->content->transform()->localPosition(), rest) << "shaking";
  Seconds(1.0f);
  EXPECT_EQ(keypad_->content->transform()->localPosition(), rest);
  // Four digits match the password only because the wrong code was cleared; otherwise the text
  // would begin with 1233.
  Type("1234");
  Tap("Accept");
  EXPECT_TRUE(engine_.application().quitRequested());
}

TEST_F(KeypadTest, ExitSequenceOpensTheKeypadOnlyForTapsInOneWindow) {
  engine::RectTransform* spot = Box("Spot", {780, 580}, {40, 40});
  spot->gameObject()->AddComponent<engine::Image>();
  auto* sequence = spot->gameObject()->AddComponent<game::ExitSequence>();
  sequence->keyboard = keypad_;
  Frames();
  sequence->Init();
  sequence->SetIsEnabled(true);
  // Taps from 1.93 s on: three fall in the first window, two in the next: no
  // keypad.
  Seconds(1.9f);
  for (int i = 0; i < 5; ++i) Tap("Spot");
  Frames();
  EXPECT_TRUE(Hidden(keypad_->Window()));
  // Five in one window.
  Seconds(2.0f);
  for (int i = 0; i < 5; ++i) Tap("Spot");
  Frames();
  // Either state will do: right after the taps the window may still be fading in.
  EXPECT_TRUE(keypad_->Window()->IsAnimating() || keypad_->Window()->IsVisible());
  EXPECT_FALSE(sequence->IsEnabled()) << "off while the keypad is open";
  Seconds(0.25f);
  Tap("Cancel");
  // The sequence comes back on when the keypad has hidden, not at the tap on cancel, so the fade
  // has to run out first.
  Seconds(0.25f);
  EXPECT_TRUE(sequence->IsEnabled()) << "on again once the keypad hid";
}

}  // namespace
