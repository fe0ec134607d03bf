/*
 * Steps a number within a range and shows it. Previous and Next work out a candidate and replace
 * it with the end of the range if it falls outside, then SetValue limits, stores, displays and
 * announces it.
 */
#include "game/ui/widgets/pickers/number_picker.h"

#include <unicode/numberformatter.h>

#include <cmath>

#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/foundation/extensions/culture_info.h"

namespace game {

void NumberPicker::Fields(engine::FieldVisitor& v) {
  Picker::Fields(v);
  v.Field("valueText", valueText);
  v.Field("previousButton", previousButton);
  v.Field("nextButton", nextButton);
  v.Field("range", range_);
  v.Field("step", step_);
}

void NumberPicker::Awake() {
  Picker::Awake();
  if (engine::Button* b = previousButton.Get())
    b->onClick.AddListener(this, [this] { Previous(); });
  if (engine::Button* b = nextButton.Get()) b->onClick.AddListener(this, [this] { Next(); });
  // Starts at the lower end and raises a value event during Awake. A later SetRange does not
  // adjust the current value; the next SetValue does.
  SetValue(range_.Min());
}

void NumberPicker::SetValue(float value) {
  current_value_ = range_.Limit(value);
  if (engine::Text* t = valueText.Get()) t->SetText(FormatValue(current_value_));
  CallValueChanged();
}

void NumberPicker::Previous() {
  float v = current_value_ - step_;
  // The end itself is accepted by the first test. With the default range and step, 0.5 gives -0.5,
  // which is outside, and so becomes 0.
  if (v != range_.Min() && !range_.Contains(v, false)) v = range_.Min();
  SetValue(v);
}

void NumberPicker::Next() {
  float v = current_value_ + step_;
  if (v != range_.Max() && !range_.Contains(v, false)) v = range_.Max();
  SetValue(v);
}

std::string NumberPicker::FormatValue(float value) {
  // Handled before the formatter, so these spellings are the same in every culture.
  if (!std::isfinite(value))
    return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
  UErrorCode status = U_ZERO_ERROR;
  // Seven digits hide the noise of widening a float to double: 0.1f becomes 0.10000000149 and is
  // still written as 0.1.
  const auto formatter =
      icu::number::NumberFormatter::withLocale(CultureInfo::CurrentCulture().Locale())
          .precision(icu::number::Precision::maxSignificantDigits(7))
          .grouping(UNUM_GROUPING_OFF);
  const icu::UnicodeString text = formatter.formatDouble(value, status).toString(status);
  // One status covers both formatter calls; on failure the fallback has six decimals and ignores
  // the picker's culture, as in "12.500000".
  if (U_FAILURE(status)) return std::to_string(value);
  std::string out;
  text.toUTF8String(out);
  return out;
}

}  // namespace game
