/*
 * Holds one date and lets three element pickers step it. A button click reaches UpdateValue, which
 * derives a new date from the parent picker's value, writes it through DatePicker::SetValue and
 * reads the clamped result back for its label. The element then raises its own event, on which the
 * date picker updates the buttons of all three elements.
 */
#include "game/ui/widgets/pickers/date_picker.h"

#include <chrono>
#include <string>

#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace game {

// [SECTION] Element pickers

void DateElementPicker::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("type", type);
  v.Field("prevButton", prevButton);
  v.Field("nextButton", nextButton);
  v.Field("label", label);
}

void DateElementPicker::Awake() {
  date_picker_ = GetComponentInParent<DatePicker>();
  if (engine::Button* b = prevButton.Get())
    b->onClick.AddListener(this, [this] { UpdateValue(-1); });
  if (engine::Button* b = nextButton.Get())
    b->onClick.AddListener(this, [this] { UpdateValue(1); });
}

void DateElementPicker::SetValue(int value) {
  if (engine::Text* t = label.Get()) t->SetText(std::to_string(value));
}

// Does nothing when Awake found no DatePicker among the parents.
void DateElementPicker::UpdateValue(int diff) {
  DatePicker* picker = date_picker_.Get();
  if (!picker) return;
  const DateTime& current = picker->Value();
  switch (type) {
    case DatePickerType::Year:
      picker->SetValue(DatePicker::AddYears(current, diff));
      // Read back from the picker, not computed here, because SetValue may have clamped the step
      // to a bound.
      SetValue(picker->Value().year());
      break;
    case DatePickerType::Month:
      picker->SetValue(DatePicker::AddMonths(current, diff));
      SetValue(picker->Value().month());
      break;
    case DatePickerType::Day:
      picker->SetValue(current.AddDays(diff));
      SetValue(picker->Value().day());
      break;
  }
  OnValueChanged.Raise(this);
}

// [SECTION] Date picker

DatePicker::DatePicker() : min_date_(DateTime::Now()), max_date_(AddYears(min_date_, 100)) {}

void DatePicker::Fields(engine::FieldVisitor& v) {
  Picker::Fields(v);
  v.Field("dayPicker", dayPicker);
  v.Field("monthPicker", monthPicker);
  v.Field("yearPicker", yearPicker);
}

void DatePicker::Awake() {
  Picker::Awake();
  for (const auto& element : {yearPicker, monthPicker, dayPicker}) {
    if (DateElementPicker* e = element.Get())
      e->OnValueChanged.Add(this, [this](DateElementPicker*) { CheckButtons(); });
  }
}

void DatePicker::Show() {
  Picker::Show();
  // Raises a value event on every show, and a today outside the bounds becomes the nearer bound.
  // SetValue leaves the buttons alone, hence the CheckButtons call after it.
  SetValue(Now());
  CheckButtons();
}

void DatePicker::SetValue(const DateTime& value) {
  value_ = value.date();
  ShowLabels();
  // Both sides are reduced to dates, so a time of day in a bound cannot reject the bound's own
  // day.
  if (value_ < min_date_.date()) {
    value_ = min_date_.date();
    ShowLabels();
  } else if (value_ > max_date_.date()) {
    value_ = max_date_.date();
    ShowLabels();
  }
  // Comes after the clamping, so subscribers never read an out-of-range date; it is raised even
  // when the date did not change.
  CallValueChanged();
}

void DatePicker::ShowLabels() {
  SetYear(value_.year());
  SetMonth(value_.month());
  SetDay(value_.day());
}

// Writes the label and leaves value_ untouched, as do SetMonth and SetYear.
void DatePicker::SetDay(int day) {
  if (DateElementPicker* e = dayPicker.Get()) e->SetValue(day);
}
void DatePicker::SetMonth(int month) {
  if (DateElementPicker* e = monthPicker.Get()) e->SetValue(month);
}
void DatePicker::SetYear(int year) {
  if (DateElementPicker* e = yearPicker.Get()) e->SetValue(year);
}

// The three elements share the same two flags, so a year button can stay enabled with less than a
// year left; SetValue then stops that step at the bound.
void DatePicker::CheckButtons() {
  const bool earlier = value_.date() > min_date_;
  const bool later = value_.date() < max_date_;
  for (const auto& element : {dayPicker, monthPicker, yearPicker}) {
    DateElementPicker* e = element.Get();
    if (!e) continue;
    if (engine::Button* b = e->prevButton.Get()) b->SetInteractable(earlier);
    if (engine::Button* b = e->nextButton.Get()) b->SetInteractable(later);
  }
}

namespace {
DateTime WithYearMonthDay(const DateTime& value, std::chrono::year_month_day ymd) {
  // Calendar arithmetic keeps the day number, so 31 January plus one month gives 31 February,
  // which is not a real date and becomes the 28th or 29th. The next step starts from that stored
  // day: 28 February leads to 28 March, not the 31st.
  if (!ymd.ok()) ymd = ymd.year() / ymd.month() / std::chrono::last;
  // Calendar years 1..9999 only; a step beyond them keeps the value.
  if (!ymd.ok() || ymd.year() < std::chrono::year(1) || ymd.year() > std::chrono::year(9999))
    return value;
  const auto day = std::chrono::local_days(ymd);
  return DateTime(DateTime::Reading(day) + value.timeOfDay(), value.kind());
}
}  // namespace

DateTime DatePicker::AddYears(const DateTime& value, int years) {
  return WithYearMonthDay(value, value.yearMonthDay() + std::chrono::years(years));
}

// Months carry into the year: December plus one is January of the next year.
DateTime DatePicker::AddMonths(const DateTime& value, int months) {
  return WithYearMonthDay(value, value.yearMonthDay() + std::chrono::months(months));
}

}  // namespace game
