/*
 * Drives the number, time and date pickers, and the input fields that open them, by tapping named
 * buttons. Each Make function begins an inactive window, assigns the picker's parts and finishes
 * by activating it. Opening a picker then waits 0.2 s, longer than its window's 0.1 s animation,
 * before the next tap. Labels and fields are looked up by object name, which is why each part gets
 * a name of its own.
 */
#include <gtest/gtest.h>

#include "engine/ui/input_field.h"
#include "game/foundation/extensions/culture_info.h"
#include "game/ui/widgets/pickers/date_picker.h"
#include "game/ui/widgets/pickers/input_field_picker.h"
#include "game/ui/widgets/pickers/number_picker.h"
#include "game/ui/widgets/pickers/time_picker.h"
#include "tests/game/ui/widgets/pickers/picker_fixture.h"

namespace {

using game::DateTime;

class PickersTest : public picker_tests::PickerScene {
 protected:
  // Range and start value are left at the picker's defaults; the tests count on 0 to 100.
  game::NumberPicker* MakeNumberPicker() {
    auto* p = Begin<game::NumberPicker>("Number");
    p->valueText = Label("NumberValue", {400, 300});
    p->previousButton = Button("Previous", {300, 300});
    p->nextButton = Button("Next", {500, 300});
    Finish();
    return p;
  }
  // The defaults matter here too: the tests expect a start at 12:00 and minute steps of 5.
  game::TimePicker* MakeTimePicker() {
    auto* p = Begin<game::TimePicker>("Time");
    p->hourText = Label("Hours", {350, 300});
    p->minuteText = Label("Minutes", {450, 300});
    p->hourPrevButton = Button("HourPrev", {350, 250});
    p->hourNextButton = Button("HourNext", {350, 350});
    p->minutePrevButton = Button("MinutePrev", {450, 250});
    p->minuteNextButton = Button("MinuteNext", {450, 350});
    Finish();
    return p;
  }
  // Day, month and year columns at x 300, 400 and 500, each with its buttons and label.
  game::DatePicker* MakeDatePicker() {
    auto* p = Begin<game::DatePicker>("Date");
    const char* names[] = {"Day", "Month", "Year"};
    // Addresses of the picker's three references, so that one loop can fill them. The loop index
    // picks the name, the slot and the enum value together, so all three orders must agree: 0 is
    // day, 1 month, 2 year.
    engine::Ref<game::DateElementPicker>* slots[] = {&p->dayPicker, &p->monthPicker,
                                                     &p->yearPicker};
    for (int i = 0; i < 3; ++i) {
      const float x = 300.0f + 100.0f * static_cast<float>(i);
      // The column box carries just the component; its buttons and label are siblings in the
      // dialog, linked by pointer.
      auto* e = DialogBox(std::string(names[i]) + "Column", {x, 300}, {80, 200})
                    ->gameObject()
                    ->AddComponent<game::DateElementPicker>();
      e->type = static_cast<game::DateElementPicker::DatePickerType>(i);
      e->prevButton = Button(std::string(names[i]) + "Prev", {x, 250});
      e->nextButton = Button(std::string(names[i]) + "Next", {x, 350});
      e->label = Label(std::string(names[i]) + "Label", {x, 300});
      *slots[i] = e;
    }
    Finish();
    return p;
  }
  // Adds an input field outside the dialog, with a companion component that links it to the
  // picker. It is inactive until the link is set, so the companion never becomes active without a
  // picker.
  template <class T, class P>
  T* MakeField(std::string_view name, glm::vec2 at, P* p) {
    engine::GameObject* go = Box(name, at, {150, 40})->gameObject();
    go->SetActive(false);
    go->AddComponent<engine::Image>();
    go->AddComponent<engine::InputField>();
    T* companion = go->AddComponent<T>();
    companion->picker = p;
    go->SetActive(true);
    return companion;
  }
  // The object and its input field must exist; neither lookup is checked for null.
  static std::string FieldText(std::string_view name) {
    return engine::GameObject::Find(name)->GetComponent<engine::InputField>()->text();
  }
  // Subscribes a counter to one of the picker's events, chosen by member pointer, and returns the
  // id to pass to Counted. Ids stay valid because counters are only appended.
  int Count(game::Picker* p, engine::Event<game::Picker*> game::Picker::*event) {
    // Shared by the handler and the fixture, so the count outlives this call.
    auto counter = std::make_shared<int>(0);
    (p->*event).Add([counter](game::Picker*) { ++*counter; });
    counters_.push_back(counter);
    return static_cast<int>(counters_.size()) - 1;
  }
  int Counted(int id) const { return *counters_[static_cast<std::size_t>(id)]; }
  std::vector<std::shared_ptr<int>> counters_;
};

TEST_F(PickersTest, NumberPickerStepsAndStopsAtBothEnds) {
  auto* p = MakeNumberPicker();
  EXPECT_EQ(p->Value(), 0.0f) << "starts at the minimum";
  Open(p);
  struct Case {
    float start, step;
    const char* button;
    float expected;
  };
  // A step that would pass an end lands on it: 80 + 30 gives 100, 20 - 30 gives 0, and 99.5 + 1
  // gives 100.
  const Case cases[] = {
      {100, 1, "Next", 100},   {80, 30, "Next", 100},   {20, 30, "Previous", 0},
      {50, 1, "Previous", 49}, {99.5f, 1, "Next", 100}, {0, 1, "Previous", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " from " + std::to_string(c.start));
    p->SetStep(c.step);
    p->SetValue(c.start);
    Tap(c.button);
    EXPECT_EQ(p->Value(), c.expected);
    EXPECT_EQ(TextOf("NumberValue"), game::NumberPicker::FormatValue(c.expected));
  }
  p->SetValue(250);
  EXPECT_EQ(p->Value(), 100.0f) << "written values are limited too";
}

// Hours and minutes wrap separately: a minute step from 09:55 gives 09:00, with no carry into the
// hour.
TEST_F(PickersTest, TimePickerWrapsAndWritesTwoDigits) {
  auto* p = MakeTimePicker();
  EXPECT_EQ(p->FormattedDate(), "12:00");
  Open(p);
  struct Case {
    int hour, minute;
    const char* button;
    const char* expected;
  };
  const Case cases[] = {
      {23, 0, "HourNext", "00:00"},   {0, 0, "HourPrev", "23:00"},    {9, 0, "MinutePrev", "09:55"},
      {9, 55, "MinuteNext", "09:00"}, {9, 50, "MinuteNext", "09:55"}, {8, 0, "MinuteNext", "08:05"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // Both parts are written before each tap, so no case depends on the one before.
    p->SetHour(c.hour);
    p->SetMinute(c.minute);
    Tap(c.button);
    EXPECT_EQ(p->FormattedDate(), c.expected);
    EXPECT_EQ(TextOf("Hours") + ":" + TextOf("Minutes"), c.expected);
  }
}

TEST_F(PickersTest, DatePickerClampsIntoItsBoundsWithOneEvent) {
  auto* p = MakeDatePicker();
  // A fixed clock makes "today" the same on every run; its 15:30 shows that the time of day is
  // dropped.
  p->SetClock([] { return DateTime(2026, 5, 20, 15, 30); });
  p->SetMinDate(DateTime(2026, 1, 31, 12, 0));
  p->SetMaxDate(DateTime(2026, 12, 31, 8, 0));
  Open(p);
  EXPECT_EQ(p->Value(), DateTime(2026, 5, 20)) << "Show resets to today, without the time";
  // Counting starts after Open, so the reset to today is not included.
  const int changes = Count(p, &game::Picker::OnValueChanged);
  p->SetValue(DateTime(2025, 6, 1));
  EXPECT_EQ(p->Value(), DateTime(2026, 1, 31));
  EXPECT_EQ(Counted(changes), 1);
  EXPECT_EQ(TextOf("DayLabel") + "/" + TextOf("MonthLabel") + "/" + TextOf("YearLabel"),
            "31/1/2026");

  // A month on from 31 January is the last day of February; a year on passes the bound.
  Tap("MonthNext");
  // 2026 is not a leap year, so the 31st is cut to the 28th instead of spilling into March.
  EXPECT_EQ(p->Value(), DateTime(2026, 2, 28));
  EXPECT_EQ(TextOf("MonthLabel"), "2");
  EXPECT_EQ(TextOf("DayLabel"), "28");
  Tap("YearNext");
  // A year on from 28 February 2026 is past the upper bound, so the value stops at the bound's
  // day.
  EXPECT_EQ(p->Value(), DateTime(2026, 12, 31));
  // At the last day: the bound's own time of day is later, so the next buttons stay on.
  auto interactable = [](const char* name) {
    return engine::GameObject::Find(name)->GetComponent<engine::Button>()->interactable();
  };
  EXPECT_TRUE(interactable("DayNext"));
  EXPECT_TRUE(interactable("YearPrev"));
  // Back to the lower bound's day, whose time is 12:00 while the value stands at 00:00. The two
  // taps go to 1 February and back, ending on the same day with the buttons checked again.
  p->SetValue(DateTime(2026, 1, 31));
  Tap("DayNext");  // the element's change re-checks every pair
  Tap("DayPrev");
  EXPECT_EQ(p->Value(), DateTime(2026, 1, 31));
  EXPECT_FALSE(interactable("DayPrev")) << "midnight of the first day is before the bound";
  EXPECT_FALSE(interactable("MonthPrev"));
  EXPECT_TRUE(interactable("MonthNext"));
}

TEST_F(PickersTest, OnlyTheBackdropOfACancelablePickerCancels) {
  auto* p = MakeNumberPicker();
  const int cancels = Count(p, &game::Picker::OnCancel);
  const int submits = Count(p, &game::Picker::OnSubmit);
  Open(p);
  // The dialog covers x 200 to 600 and y 150 to 450, so (50, 50) hits the backdrop.
  Tap({50, 50});  // the backdrop, not cancelable
  Seconds(0.2f);
  EXPECT_TRUE(Shown(p->Window()));
  p->SetCancelable(true);
  // Labels are no raycast targets, so this tap lands on the dialog's image behind the title, as
  // the next one does behind the value.
  Tap("NumberTitle");  // on the dialog

  Tap({400, 300});
  Seconds(0.2f);
  EXPECT_TRUE(Shown(p->Window()));
  EXPECT_EQ(Counted(cancels), 0);
  Tap({50, 50});
  Seconds(0.2f);
  EXPECT_TRUE(Hidden(p->Window()));
  EXPECT_EQ(Counted(cancels), 1);
  // Submitting closes the window as well, but must not count as a cancel.
  Open(p);
  Tap("NumberSubmit");
  Seconds(0.2f);
  EXPECT_TRUE(Hidden(p->Window()));
  EXPECT_EQ(Counted(submits), 1);
  EXPECT_EQ(Counted(cancels), 1);
}

// A tap on a field marks it as waiting, a submit writes all waiting fields and clears them, and a
// cancel leaves them waiting.
TEST_F(PickersTest, FieldsAreWrittenByTheNextSubmitAfterTheirTap) {
  auto* p = MakeNumberPicker();
  MakeField<game::InputFieldNumberPicker>("FieldA", {100, 560}, p);
  MakeField<game::InputFieldNumberPicker>("FieldB", {300, 560}, p);
  Tap("FieldA");
  Seconds(0.2f);
  EXPECT_TRUE(Shown(p->Window()));
  Tap("NumberCancel");
  Seconds(0.2f);
  Tap("FieldB");
  Seconds(0.2f);
  p->SetStep(2.5f);
  Tap("Next");
  Tap("NumberSubmit");
  Seconds(0.2f);
  EXPECT_EQ(FieldText("FieldA"), "2.5") << "the cancel left its tap waiting";
  EXPECT_EQ(FieldText("FieldB"), "2.5");
  // Opened directly, with no field tapped: the value moves on from 2.5 to 5, but no field takes
  // it.
  Open(p);
  Tap("Next");
  Tap("NumberSubmit");
  Seconds(0.2f);
  EXPECT_EQ(FieldText("FieldA"), "2.5") << "one submit per tap";

  // The number in the player's culture.
  game::CultureInfo::SetCurrentCulture(game::CultureInfo::GetCultureInfo("es-ES"));
  Tap("FieldA");
  Seconds(0.2f);
  Tap("NumberSubmit");
  Seconds(0.2f);
  // The culture is shared by the whole process, so it is put back before the checks and cannot
  // leak into other tests.
  game::CultureInfo::SetCurrentCulture(game::CultureInfo::InvariantCulture());
  EXPECT_EQ(FieldText("FieldA"), "5");
  // The 5 written above has no decimal separator and reads the same in both cultures; 12.5 shows
  // the comma.
  p->SetValue(12.5f);
  game::CultureInfo::SetCurrentCulture(game::CultureInfo::GetCultureInfo("es-ES"));
  const std::string spanish = game::NumberPicker::FormatValue(12.5f);
  game::CultureInfo::SetCurrentCulture(game::CultureInfo::InvariantCulture());
  EXPECT_EQ(spanish, "12,5");
}

TEST_F(PickersTest, DateAndTimeFieldsWriteTheirFormats) {
  auto* dates = MakeDatePicker();
  dates->SetClock([] { return DateTime(2026, 7, 4, 18, 0); });
  dates->SetMinDate(DateTime(2000, 1, 1));
  MakeField<game::InputFieldDatePicker>("DateField", {100, 560}, dates);
  // A value far from today, so the check after the tap proves that opening from the field resets
  // the date.
  dates->SetValue(DateTime(2030, 1, 1));
  Tap("DateField");
  Seconds(0.2f);
  EXPECT_EQ(dates->Value(), DateTime(2026, 7, 4)) << "a tap starts from today";
  Tap("DayNext");
  Tap("DateSubmit");
  Seconds(0.2f);
  // Day first: 4 July plus one day is the 5th of the 7th month.
  EXPECT_EQ(FieldText("DateField"), "05/07/2026");
}

// From the default 12:00, one hour back and one minute step on give 11:05.
TEST_F(PickersTest, TimeFieldWritesTheFormattedTime) {
  auto* times = MakeTimePicker();
  MakeField<game::InputFieldTimePicker>("TimeField", {300, 560}, times);
  Tap("TimeField");
  Seconds(0.2f);
  Tap("HourPrev");
  Tap("MinuteNext");
  Tap("TimeSubmit");
  Seconds(0.2f);
  EXPECT_EQ(FieldText("TimeField"), "11:05");
}

}  // namespace
