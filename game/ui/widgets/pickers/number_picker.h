#pragma once
// A picker of one number in a range, stepped by the previous and next buttons; the number stops
// at both ends (a step that would pass an end lands on it). The label shows the number in the
// current culture's general numeric form.
#include <string>

#include "game/foundation/motion/range.h"
#include "game/ui/widgets/pickers/picker.h"

namespace game {

class NumberPicker : public Picker {
 public:
  engine::Ref<engine::Text> valueText;
  engine::Ref<engine::Button> previousButton;
  engine::Ref<engine::Button> nextButton;

  const game::Range& Range() const { return range_; }
  void SetRange(const game::Range& range) { range_ = range; }
  float Step() const { return step_; }
  void SetStep(float step) { step_ = step; }
  float Value() const { return current_value_; }
  // Limited to the range; shows it and raises OnValueChanged.
  void SetValue(float value);

  void Previous();
  void Next();

  // The number in the current culture's general numeric form (at most seven significant
  // digits, no grouping: "12.5", "12,5" in "es-ES").
  static std::string FormatValue(float value);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;

 private:
  game::Range range_{0.0f, 100.0f};
  float step_ = 1.0f;
  float current_value_ = 0.0f;
};

}  // namespace game
