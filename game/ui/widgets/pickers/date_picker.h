#pragma once
// A picker of a calendar date between two bounds, with one element picker (previous and next
// buttons and a label) for each of day, month and year. Writing the value keeps its date only,
// clamps it into the bounds' dates and raises one value event; the element buttons step by one
// day, month or year (a day that the new month lacks becomes its last day), and every change
// re-checks which buttons may step further. Show resets the value to today.
//
// The clock is injectable, so that "today" is testable; it reads the device's local time
// unless set.
#include <functional>

#include "game/foundation/extensions/date_time.h"
#include "game/ui/widgets/pickers/picker.h"

namespace game {

class DatePicker;

class DateElementPicker : public engine::MonoBehaviour {
 public:
  enum class DatePickerType { Day = 0, Month = 1, Year = 2 };
  using ValueChangeHandler = std::function<void(DateElementPicker* sender)>;

  DatePickerType type = DatePickerType::Day;
  engine::Ref<engine::Button> prevButton;
  engine::Ref<engine::Button> nextButton;
  engine::Ref<engine::Text> label;

  engine::Event<DateElementPicker*> OnValueChanged;

  DatePickerType Type() const { return type; }
  // Shows the number on the label (decimal, no leading zeros).
  void SetValue(int value);
  // Steps the date picker's value by `diff` of this element's unit.
  void UpdateValue(int diff);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;

 private:
  engine::Ref<DatePicker> date_picker_;
};

class DatePicker : public Picker {
 public:
  using Clock = std::function<DateTime()>;

  engine::Ref<DateElementPicker> dayPicker;
  engine::Ref<DateElementPicker> monthPicker;
  engine::Ref<DateElementPicker> yearPicker;

  DatePicker();

  const DateTime& Value() const { return value_; }
  void SetValue(const DateTime& value);
  const DateTime& MinDate() const { return min_date_; }
  void SetMinDate(const DateTime& d) { min_date_ = d; }
  const DateTime& MaxDate() const { return max_date_; }
  void SetMaxDate(const DateTime& d) { max_date_ = d; }
  void SetDay(int day);
  void SetMonth(int month);
  void SetYear(int year);

  bool ValidateMinDate() const { return value_.date() >= min_date_.date(); }
  bool ValidateMaxDate() const { return value_.date() <= max_date_.date(); }
  void CheckButtons();

  // "Now" for Show and for the input fields that open this picker.
  DateTime Now() const { return clock_ ? clock_() : DateTime::Now(); }
  void SetClock(Clock clock) { clock_ = std::move(clock); }

  void Show() override;

  // Calendar steps: the day of the month stays when the new month has it, else the month's last
  // day is taken; the result keeps the time of day.
  static DateTime AddYears(const DateTime& value, int years);
  static DateTime AddMonths(const DateTime& value, int months);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;

 private:
  void ShowLabels();

  DateTime value_;
  DateTime min_date_;
  DateTime max_date_;
  Clock clock_;
};

}  // namespace game
