#pragma once
// A content rectangle moved inside a viewport by dragging, the wheel and scrollbars.
//
// Dragging moves the content with the pointer (elastic: rubber-banded past the edges; clamped:
// never past them). Each LateUpdate: while dragging with inertia, velocity follows the
// content's movement; when released, elastic content springs back (smooth damping, elasticity
// seconds), inertia carries it on with velocity decaying by decelerationRate per second and
// stopping below 1 unit/s. onValueChanged reports the normalized position whenever the content,
// the view or the content size moved. The handlers are virtual and callable by subclasses
// (a subclass may call OnBeginDrag again after moving the content to continue a drag smoothly).
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Scrollbar;

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };
  using ScrollRectEvent = UIEvent<glm::vec2>;

  ScrollRect() = default;
  // A copy keeps the settings and links, never the original's listeners or motion.
  ScrollRect(const ScrollRect& other);

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // null: the scroll view's own rectangle
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float scrollSensitivity = 1.0f;
  ScrollRectEvent onValueChanged;

  Scrollbar* horizontalScrollbar() const { return h_bar_.Get(); }
  void SetHorizontalScrollbar(Scrollbar* bar);
  Scrollbar* verticalScrollbar() const { return v_bar_.Get(); }
  void SetVerticalScrollbar(Scrollbar* bar);

  glm::vec2 velocity() const { return velocity_; }
  void SetVelocity(glm::vec2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = glm::vec2(0.0f); }
  bool isDragging() const { return dragging_; }

  glm::vec2 normalizedPosition() const;
  void SetNormalizedPosition(glm::vec2 v);
  float horizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float v);
  float verticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float v);

  RectTransform* viewRect() const;
  RectTransform* rectTransform() const;

  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  void OnScroll(PointerEventData& eventData) override;
  void LateUpdate() override;

  // Lays out the content now (layout groups and fitters under it) and re-measures.
  virtual void Rebuild();

  void Fields(FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  virtual void SetContentAnchoredPosition(glm::vec2 position);
  void UpdateBounds() const;
  glm::vec2 CalculateOffset(glm::vec2 delta) const;
  void SetNormalizedPosition(float value, int axis);
  float NormalizedPosition(int axis) const;

  struct Bounds {
    glm::vec2 min{0.0f}, max{0.0f};
    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    friend bool operator==(const Bounds&, const Bounds&) = default;
  };
  mutable Bounds view_bounds_, content_bounds_;

 private:
  void UpdateScrollbars(glm::vec2 offset);
  void UpdatePrevData();
  void EnsureLayoutHasRebuilt();
  static float RubberDelta(float overStretching, float viewSize);

  Ref<Scrollbar> h_bar_, v_bar_;
  EventToken h_token_ = 0, v_token_ = 0;
  glm::vec2 velocity_{0.0f};
  bool dragging_ = false;
  bool scrolling_ = false;
  glm::vec2 pointer_start_{0.0f};
  glm::vec2 content_start_{0.0f};
  glm::vec2 prev_position_{0.0f};
  Bounds prev_view_bounds_, prev_content_bounds_;
  bool has_prev_ = false;
  bool updating_bars_ = false;
};

}  // namespace engine
