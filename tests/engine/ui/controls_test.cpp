/*
 * Works UI controls as a player would, with taps, swipes and keys sent through the shared UI
 * fixture, and checks the resulting state and the events raised. Control() builds a control on the
 * canvas, the test adds listeners, and input or a direct setter then changes the control. Which
 * changes raise an event differs by control: a slider reports a changed value, a scrollbar every
 * SetValue(). Listeners are usually added after the first setup, so setup changes stay out of the
 * recorded events.
 */
#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using engine::KeyCode;
using ui_test::UiTest;

class ControlsTest : public UiTest {
 protected:
  // The centre is in the coordinates Tap() and Swipe() use, so a test hits a control by repeating
  // the centre it passed here.
  template <class T>
  T* Control(const std::string& name, glm::vec2 center, glm::vec2 size = {80, 40}) {
    auto* rt = Box(name, nullptr, center, size);
    rt->gameObject()->AddComponent<engine::Image>();
    return rt->gameObject()->AddComponent<T>();
  }
  // Press and release get a frame of their own, so the UI sees both and the same key can be
  // pressed again.
  void Key(KeyCode k) {
    engine_.input().InjectKey(k, true);
    Step();
    engine_.input().InjectKey(k, false);
    Step();
  }
};

TEST_F(ControlsTest, ButtonClickHandlerMayRebindTheButton) {
  auto* button = Control<engine::Button>("B", {100, 100});
  std::vector<std::string> calls;
  button->onClick.AddListener([&] {
    // Changes the listener list while it is being raised: "also" must not be called any more, and
    // "second" must wait for the next click.
    calls.push_back("first");
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([&] { calls.push_back("second"); });
  });
  button->onClick.AddListener([&] { calls.push_back("also"); });
  Tap(0, {100, 100});
  // Listeners removed during the call are not called any more, even in this raise.
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
  Tap(0, {100, 100});
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
}

TEST_F(ControlsTest, ButtonIgnoresClicksWhileNotInteractableOrInAClosedGroup) {
  auto* button = Control<engine::Button>("B", {100, 100});
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  button->SetInteractable(false);
  Tap(0, {100, 100});
  EXPECT_EQ(clicks, 0);
  button->SetInteractable(true);
  auto* group = canvasObject_->AddComponent<engine::CanvasGroup>();
  group->interactable = false;
  // The button's own flag is on again here; the closed group on the canvas above it is what makes
  // it refuse.
  EXPECT_FALSE(button->IsInteractable());
  Tap(0, {100, 100});
  EXPECT_EQ(clicks, 0);
  group->interactable = true;
  Tap(0, {100, 100});
  EXPECT_EQ(clicks, 1);
  // A listener bound to a destroyed component is never called.
  auto* owner = engine::CreateUIObject("Owner")->AddComponent<engine::Image>();
  // Tied to owner's lifetime, not to the button's: once owner is destroyed this listener is
  // skipped.
  button->onClick.AddListener(owner, [&] { clicks += 100; });
  engine::Object::Destroy(owner->gameObject());
  // Lets the destruction take effect before the next tap.
  Step();
  Tap(0, {100, 100});
  // One more click from the first listener; a call to the dead one would have made it 102.
  EXPECT_EQ(clicks, 2);
}

TEST_F(ControlsTest, KeysMoveTheSelectionAndSubmitIt) {
  auto* left = Control<engine::Button>("Left", {100, 100});
  auto* right = Control<engine::Button>("Right", {300, 100});
  // Also lies to the right of "Left", so the arrow key has to pick the nearer button at 300 over
  // this one at 600.
  auto* far = Control<engine::Button>("Far", {600, 100});
  (void)far;
  int clicks = 0;
  right->onClick.AddListener([&] { ++clicks; });
  left->Select();
  Key(KeyCode::RightArrow);
  EXPECT_EQ(events().currentSelectedGameObject(), right->gameObject());
  EXPECT_TRUE(right->hasSelection());
  EXPECT_FALSE(left->hasSelection());
  Key(KeyCode::Return);
  EXPECT_EQ(clicks, 1);
  // Explicit navigation goes where it is told.
  right->navigation = engine::Selectable::NavigationMode::Explicit;
  // The target lies to the left, so reaching it with the right arrow proves that position is not
  // consulted.
  right->selectOnRight = engine::Ref<engine::Selectable>(left);
  Key(KeyCode::RightArrow);
  EXPECT_EQ(events().currentSelectedGameObject(), left->gameObject());
}

TEST_F(ControlsTest, ToggleGroupKeepsOneOnAndReportsOnlyRealChanges) {
  auto* group = canvasObject_->AddComponent<engine::ToggleGroup>();
  auto* a = Control<engine::Toggle>("A", {100, 100});
  auto* b = Control<engine::Toggle>("B", {300, 100});
  a->SetGroup(group);
  b->SetGroup(group);
  Step();  // the group switches its first toggle on at start
  EXPECT_TRUE(a->isOn());
  std::vector<std::string> changes;
  // Added after the group's first step, so switching A on at start is not recorded.
  a->onValueChanged.AddListener([&](bool on) { changes.push_back(on ? "A on" : "A off"); });
  b->onValueChanged.AddListener([&](bool on) { changes.push_back(on ? "B on" : "B off"); });
  Tap(0, {300, 100});
  EXPECT_TRUE(b->isOn());
  EXPECT_FALSE(a->isOn());
  // The old toggle reports off before the new one reports on.
  EXPECT_EQ(changes, (std::vector<std::string>{"A off", "B on"}));
  changes.clear();
  Tap(0, {300, 100});  // the last one on cannot be switched off
  EXPECT_TRUE(b->isOn());
  EXPECT_TRUE(changes.empty());
  // Lifts the rule that one toggle stays on, so the same tap now leaves the group with none.
  group->allowSwitchOff = true;
  Tap(0, {300, 100});
  EXPECT_FALSE(b->isOn());
  EXPECT_EQ(changes, (std::vector<std::string>{"B off"}));
}

TEST_F(ControlsTest, SliderRaisesOnlyWhenItsClampedValueChanges) {
  auto* slider = Control<engine::Slider>("S", {100, 100});
  slider->SetMinValue(0);
  slider->SetMaxValue(10);
  std::vector<float> seen;
  slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  struct Case {
    float write;
    bool whole;
    float expected;
  };
  // Starting from 0, the events are 5, 10, 0, 2 and 3. The second 5 changes nothing, 11 clamps to
  // the 10 already there, and 2.2 rounds to the 2 already there.
  const Case cases[] = {{5, false, 5},  {5, false, 5},   {12, false, 10}, {11, false, 10},
                        {-1, false, 0}, {2.4f, true, 2}, {2.2f, true, 2}, {2.6f, true, 3}};
  std::vector<float> expectedEvents;
  float last = slider->value();
  for (const Case& c : cases) {
    slider->SetWholeNumbers(c.whole);
    // Read after the whole-number switch and before the write, so an event is expected only if
    // this write changes the value.
    last = slider->value();
    slider->SetValue(c.write);
    EXPECT_FLOAT_EQ(slider->value(), c.expected);
    if (c.expected != last) expectedEvents.push_back(c.expected);
  }
  EXPECT_EQ(seen, expectedEvents);
  seen.clear();
  slider->SetValueWithoutNotify(7);
  EXPECT_TRUE(seen.empty());
  // 7 on a range of 0 to 10.
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.7f);
}

TEST_F(ControlsTest, SliderFollowsThePointerAlongItsFillArea) {
  auto* slider = Control<engine::Slider>("S", {400, 100}, {200, 20});
  auto* area = Box("Fill Area", slider->transform(), {100, 10}, {200, 20});
  // Has no size of its own, so its extent comes from the anchors the slider sets.
  auto* fill = Box("Fill", area, {0, 0}, {0, 0});
  slider->fillRect = engine::Ref<engine::RectTransform>(fill);
  slider->SetMaxValue(100);
  Swipe(0, {{350, 100}, {450, 100}});
  // The area spans x from 300 to 500, so releasing at 450 is 150 of 200, or 75 on the 0 to 100
  // range.
  EXPECT_NEAR(slider->value(), 75, 0.01f);
  EXPECT_NEAR(fill->anchorMax().x, 0.75f, 1e-4f);
}

TEST_F(ControlsTest, ScrollbarRaisesOnEveryCodeWrite) {
  auto* bar = Control<engine::Scrollbar>("Bar", {100, 100});
  std::vector<float> seen;
  bar->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  bar->SetValue(0.5f);
  bar->SetValue(0.5f);
  bar->SetValue(2.0f);
  bar->SetValueWithoutNotify(0.1f);
  // The repeated 0.5 is reported again, 2.0 arrives clamped to 1, and the write without notify is
  // missing.
  EXPECT_EQ(seen, (std::vector<float>{0.5f, 0.5f, 1.0f}));
  bar->SetNumberOfSteps(3);
  bar->SetValue(0.3f);
  // Three steps allow 0, 0.5 and 1, and 0.3 is nearest to 0.5.
  EXPECT_FLOAT_EQ(bar->value(), 0.5f);
}

TEST_F(ControlsTest, ScrollbarHandleFollowsTheDrag) {
  auto* bar = Control<engine::Scrollbar>("Bar", {100, 300}, {20, 200});
  bar->direction = engine::SliderDirection::BottomToTop;
  auto* handle = Box("Handle", bar->transform(), {0, 0}, {0, 0});
  // With no extra size the handle spans exactly what its anchors cover.
  handle->SetSizeDelta({0, 0});
  bar->handleRect = engine::Ref<engine::RectTransform>(handle);
  bar->SetSize(0.2f);
  bar->SetValue(0.0f);
  std::vector<float> seen;
  bar->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  // The handle spans the lowest fifth: its centre is 20 above the bar's bottom (200).
  Swipe(0, {{100, 220}, {100, 260}, {100, 300}});
  // The handle takes 40 of the bar's 200, leaving 160 to travel. Dragging from 220 to 300 moves it
  // 80, so the value is 0.5.
  EXPECT_NEAR(bar->value(), 0.5f, 1e-4f);
  // The handle starts at 0.5 of the free 0.8, which is 0.4, and ends 0.2 higher.
  EXPECT_NEAR(handle->anchorMin().y, 0.4f, 1e-4f);
  EXPECT_NEAR(handle->anchorMax().y, 0.6f, 1e-4f);
  ASSERT_FALSE(seen.empty());
  EXPECT_NEAR(seen.back(), 0.5f, 1e-4f);
}

TEST_F(ControlsTest, InputFieldFiltersLimitsAndEndsEditing) {
  auto* field = Control<engine::InputField>("F", {100, 100});
  struct Case {
    engine::InputField::ContentType type;
    int limit;
    const char* write;
    const char* expected;
  };
  using CT = engine::InputField::ContentType;
  // Unfit characters are dropped and the rest kept. A minus counts only in front, so "-12a-3"
  // becomes "-123"; a number keeps its first point and an address its first @.
  const Case cases[] = {
      {CT::Standard, 0, "héllo wörld", "héllo wörld"},
      {CT::Standard, 4, "héllo", "héll"},  // characters, not bytes
      {CT::IntegerNumber, 0, "-12a-3", "-123"},
      {CT::DecimalNumber, 0, "1.2.3", "1.23"},
      {CT::Pin, 0, "12-34", "1234"},
      {CT::Alphanumeric, 0, "ab_c 1!", "abc1"},
      {CT::EmailAddress, 0, "a@b@c d.e", "a@bcd.e"},
  };
  for (const Case& c : cases) {
    // Type and limit are set before the text, because SetText() filters by the settings in force.
    field->SetContentType(c.type);
    field->SetCharacterLimit(c.limit);
    field->SetText(c.write);
    EXPECT_EQ(field->text(), c.expected) << c.write;
  }
  field->SetContentType(CT::Standard);
  field->SetCharacterLimit(0);
  field->SetText("ab");
  std::vector<std::string> changed, ended;
  field->onValueChanged.AddListener([&](const std::string& s) { changed.push_back(s); });
  field->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });
  field->ProcessTyped("x");  // not focused: ignored
  Tap(0, {100, 100});
  EXPECT_TRUE(field->isFocused());
  field->ProcessTyped("cé");
  // Removes the whole "é", although it takes two bytes in UTF-8.
  Key(KeyCode::Backspace);
  Key(KeyCode::Return);
  EXPECT_FALSE(field->isFocused());
  // The first "ab" is absent because it was set before the listener was added, and the "x" because
  // the field had no focus.
  EXPECT_EQ(changed, (std::vector<std::string>{"abcé", "abc"}));
  EXPECT_EQ(ended, (std::vector<std::string>{"abc"}));
  // Escape restores the text editing began with.
  Tap(0, {100, 100});
  field->ProcessTyped("zz");
  // Drops the typed "zz", unlike Return, which keeps what was typed.
  Key(KeyCode::Escape);
  EXPECT_EQ(field->text(), "abc");
  EXPECT_EQ(ended.back(), "abc");
}

}  // namespace
