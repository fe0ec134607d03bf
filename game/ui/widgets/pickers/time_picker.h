#pragma once
// A picker of a time of day: hours and minutes, each stepped by its previous and next buttons
// and wrapping at the ends of its range (minutes step by 5: 55 follows 0 backwards). The labels
// and FormattedDate write both two digits wide ("09:05").
#include <string>

#include "game/foundation/motion/range.h"
#include "game/ui/widgets/pickers/picker.h"

namespace game {

class TimePicker : public Picker {
 public:
  engine::Ref<engine::Text> hourText;
  engine::Ref<engine::Text> minuteText;
  engine::Ref<engine::Button> hourPrevButton;
  engine::Ref<engine::Button> hourNextButton;
  engine::Ref<engine::Button> minutePrevButton;
  engine::Ref<engine::Button> minuteNextButton;
  game::Range hourRange{0.0f, 23.0f};
  int defaultHours = 12;
  int defaultMinutes = 0;
  int hourStep = 1;
  game::Range minuteRange{0.0f, 59.0f};
  int minuteStep = 5;

  int Hour() const { return hour_value_; }
  void SetHour(int value);
  int Minute() const { return minute_value_; }
  void SetMinute(int value);
  std::string FormattedDate() const;

  void PreviousHour() { SetHour(Previous(hour_value_, hourStep, hourRange)); }
  void NextHour() { SetHour(Next(hour_value_, hourStep, hourRange)); }
  void PreviousMinute() { SetMinute(Previous(minute_value_, minuteStep, minuteRange)); }
  void NextMinute() { SetMinute(Next(minute_value_, minuteStep, minuteRange)); }

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;

 private:
  static int Previous(int current, int step, const game::Range& range);
  static int Next(int current, int step, const game::Range& range);

  int hour_value_ = 0;
  int minute_value_ = 0;
};

}  // namespace game
