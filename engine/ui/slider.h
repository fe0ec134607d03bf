#pragma once
// Slider and scrollbar.
//
// Slider: the value is clamped to [minValue, maxValue] (rounded with wholeNumbers);
// onValueChanged is raised only when that clamped value actually changes, from code or from
// the pointer. Scrollbar: value in [0, 1]; onValueChanged is raised on every write of the value
// from code (even an unchanged one) and on every drag step, so a scroll view linked to it
// follows code writes too; SetValueWithoutNotify writes silently.
#include "engine/core/ref.h"
#include "engine/ui/selectable.h"

namespace engine {

class RectTransform;

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  using SliderEvent = UIEvent<float>;
  SliderEvent onValueChanged;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;

  float value() const { return value_; }
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float normalizedValue() const;
  void SetNormalizedValue(float v);
  float minValue() const { return min_; }
  void SetMinValue(float v);
  float maxValue() const { return max_; }
  void SetMaxValue(float v);
  bool wholeNumbers() const { return whole_; }
  void SetWholeNumbers(bool on);
  SliderDirection direction = SliderDirection::LeftToRight;

  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override;

  void Fields(FieldVisitor& visitor) override;

 protected:
  void OnEnable() override { UpdateVisuals(); }

 private:
  float ClampValue(float v) const;
  void Set(float v, bool sendCallback);
  void UpdateVisuals();
  void UpdateDrag(const PointerEventData& e);
  bool MayDrag(const PointerEventData& e) const;
  int axis() const;
  bool reversed() const;
  float value_ = 0.0f;
  float min_ = 0.0f;
  float max_ = 1.0f;
  bool whole_ = false;
  glm::vec2 offset_{0.0f};
};

class Scrollbar : public Selectable,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IInitializePotentialDragHandler {
 public:
  using ScrollEvent = UIEvent<float>;
  ScrollEvent onValueChanged;
  Ref<RectTransform> handleRect;
  SliderDirection direction = SliderDirection::LeftToRight;

  float value() const;
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float size() const { return size_; }
  void SetSize(float s);
  // 0 or 1: continuous; otherwise the value snaps to that many steps.
  int numberOfSteps() const { return steps_; }
  void SetNumberOfSteps(int n);

  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override;

  void Fields(FieldVisitor& visitor) override;

 protected:
  void OnEnable() override { UpdateVisuals(); }

 private:
  void Set(float v, bool sendCallback);
  void UpdateVisuals();
  void UpdateDrag(const PointerEventData& e);
  int axis() const;
  bool reversed() const;
  float value_ = 0.0f;
  float size_ = 0.2f;
  int steps_ = 0;
  glm::vec2 offset_{0.0f};
};

}  // namespace engine
