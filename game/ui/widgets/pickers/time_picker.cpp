/*
 * Keeps hours and minutes as two independent values. A button calls Previous or Next to find the
 * wrapped number, and SetHour or SetMinute then limits, stores, shows and announces it. Nothing
 * carries over: stepping minutes from 55 to 0 leaves the hour alone.
 */
#include "game/ui/widgets/pickers/time_picker.h"

#include <fmt/format.h>

#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace game {

void TimePicker::Fields(engine::FieldVisitor& v) {
  Picker::Fields(v);
  v.Field("hourText", hourText);
  v.Field("minuteText", minuteText);
  v.Field("hourPrevButton", hourPrevButton);
  v.Field("hourNextButton", hourNextButton);
  v.Field("minutePrevButton", minutePrevButton);
  v.Field("minuteNextButton", minuteNextButton);
  v.Field("hourRange", hourRange);
  v.Field("defaultHours", defaultHours);
  v.Field("defaultMinutes", defaultMinutes);
  v.Field("hourStep", hourStep);
  v.Field("minuteRange", minuteRange);
  v.Field("minuteStep", minuteStep);
}

void TimePicker::Awake() {
  Picker::Awake();
  // The listener captures the picker and the member pointer by value, so it does not depend on
  // this local lambda after Awake ends.
  auto wire = [this](const engine::Ref<engine::Button>& button, void (TimePicker::*step)()) {
    if (engine::Button* b = button.Get())
      b->onClick.AddListener(this, [this, step] { (this->*step)(); });
  };
  wire(hourPrevButton, &TimePicker::PreviousHour);
  wire(hourNextButton, &TimePicker::NextHour);
  wire(minutePrevButton, &TimePicker::PreviousMinute);
  wire(minuteNextButton, &TimePicker::NextMinute);
  // Raises one value event per call; at the first, the default minutes are not applied yet.
  SetHour(defaultHours);
  SetMinute(defaultMinutes);
}

void TimePicker::SetHour(int value) {
  // The range works in floats, and the cast back drops any fraction. With the default range, 30
  // becomes 23.
  hour_value_ = static_cast<int>(hourRange.Limit(static_cast<float>(value)));
  if (engine::Text* t = hourText.Get()) t->SetText(fmt::format("{:02d}", hour_value_));
  CallValueChanged();
}

void TimePicker::SetMinute(int value) {
  minute_value_ = static_cast<int>(minuteRange.Limit(static_cast<float>(value)));
  if (engine::Text* t = minuteText.Get()) t->SetText(fmt::format("{:02d}", minute_value_));
  CallValueChanged();
}

std::string TimePicker::FormattedDate() const {
  return fmt::format("{:02d}:{:02d}", hour_value_, minute_value_);
}

int TimePicker::Previous(int current, int step, const game::Range& range) {
  const int v = current - step;
  if (range.Contains(static_cast<float>(v), true)) return v;
  // Wraps to the last step of the range, not to its maximum: minutes go from 0 to 59 - 5 + 1 = 55,
  // hours from 0 to 23 - 1 + 1 = 23.
  return static_cast<int>(range.Max()) - step + 1;
}

int TimePicker::Next(int current, int step, const game::Range& range) {
  const int v = current + step;
  if (range.Contains(static_cast<float>(v), true)) return v;
  // Restarts at the minimum whatever the overshoot: both 55 and 57 minutes step to 0.
  return static_cast<int>(range.Min());
}

}  // namespace game
