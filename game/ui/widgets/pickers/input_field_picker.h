#pragma once
// Companions of text input fields that open a picker when their field is tapped and write the
// picked value into the field on the picker's next submit. Each tap handles one submit: the
// handler removes itself when it runs, so a cancel leaves it waiting for the next submit, and
// two fields that opened the same picker are both written.
#include <string>
#include <string_view>

#include "engine/routine/mono_behaviour.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/input_field.h"
#include "game/ui/widgets/pickers/date_picker.h"
#include "game/ui/widgets/pickers/number_picker.h"
#include "game/ui/widgets/pickers/time_picker.h"

namespace game {

template <class T>
class InputFieldPicker : public engine::MonoBehaviour, public engine::IPointerClickHandler {
 public:
  engine::Ref<T> picker;

  engine::InputField* Field() const { return input_field_.Get(); }
  void SetText(std::string_view text) {
    if (engine::InputField* field = input_field_.Get()) field->SetText(text);
  }

  void OnPointerClick(engine::PointerEventData&) override {
    T* p = picker.Get();
    if (!p) return;
    p->OnSubmit.Add(this, &InputFieldPicker::OnPickerSubmit);
    p->Show();
  }

  virtual void OnPickerSubmit(Picker* sender) {
    if (T* p = picker.Get()) p->OnSubmit.Remove(this, &InputFieldPicker::OnPickerSubmit);
    (void)sender;
  }

  void Fields(engine::FieldVisitor& v) override {
    MonoBehaviour::Fields(v);
    v.Field("picker", picker);
  }

 protected:
  void Awake() override { input_field_ = GetComponent<engine::InputField>(); }

 private:
  engine::Ref<engine::InputField> input_field_;
};

// Writes the date in `dateFormat` ("dd/MM/yyyy": the culture's date separator for "/"); a tap
// resets the picker to today first.
class InputFieldDatePicker : public InputFieldPicker<DatePicker> {
 public:
  std::string dateFormat = "dd/MM/yyyy";
  void SetDateFormat(std::string_view format) { dateFormat = format; }

  void OnPointerClick(engine::PointerEventData& e) override;
  void OnPickerSubmit(Picker* sender) override;
  void Fields(engine::FieldVisitor& v) override;
};

class InputFieldTimePicker : public InputFieldPicker<TimePicker> {
 public:
  void OnPickerSubmit(Picker* sender) override;
};

// Writes the number in the current culture's general numeric form.
class InputFieldNumberPicker : public InputFieldPicker<NumberPicker> {
 public:
  void OnPickerSubmit(Picker* sender) override;
};

}  // namespace game
