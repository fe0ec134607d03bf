/*
 * Fills a text field from its picker on submit. Each override first runs the base handler, which
 * unsubscribes it, and then formats the picker's value; without a picker the text stays as it is.
 */
#include "game/ui/widgets/pickers/input_field_picker.h"

#include "game/foundation/extensions/culture_info.h"
#include "game/foundation/extensions/date_time_format.h"

namespace game {

void InputFieldDatePicker::Fields(engine::FieldVisitor& v) {
  InputFieldPicker::Fields(v);
  v.Field("dateFormat", dateFormat);
}

void InputFieldDatePicker::OnPointerClick(engine::PointerEventData& e) {
  // Must precede the base call, which opens the picker. DatePicker::Show sets today again, so one
  // tap raises the value event twice.
  if (DatePicker* p = picker.Get()) p->SetValue(p->Now());
  InputFieldPicker::OnPointerClick(e);
}

// The base class subscribes a pointer to a virtual member, so a submit lands in this override.
void InputFieldDatePicker::OnPickerSubmit(Picker* sender) {
  InputFieldPicker::OnPickerSubmit(sender);
  if (DatePicker* p = picker.Get())
    SetText(DateTimeFormat::ToString(p->Value(), dateFormat, CultureInfo::CurrentCulture()));
}

void InputFieldTimePicker::OnPickerSubmit(Picker* sender) {
  InputFieldPicker::OnPickerSubmit(sender);
  if (TimePicker* p = picker.Get()) SetText(p->FormattedDate());
}

void InputFieldNumberPicker::OnPickerSubmit(Picker* sender) {
  InputFieldPicker::OnPickerSubmit(sender);
  if (NumberPicker* p = picker.Get()) SetText(NumberPicker::FormatValue(p->Value()));
}

}  // namespace game
