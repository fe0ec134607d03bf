#pragma once
// A scroll view for lists of any length. It keeps item views only for the data
// items that fill its viewport plus two spare ones; a view that scrolls out at
// one end moves to the other end and is bound to the next data item there, so
// scrolling through thousands of items touches a handful of views. The size of
// the whole list comes from the data items' own sizes (ISizeableItem), without
// views; the list drives its own scrollbars from it (value 1 at the start, 0 at
// the end), can run as an endless loop (no scrollbars then), and re-lays itself
// out when its adapter reports a change of data.
//
// The item sizes are read when the data changes (Init and every OnDataChanged)
// and summed once there, so a frame costs the same whatever the length of the
// list. An item whose size changes without a data change is measured again at
// the next one.
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/rect.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "game/foundation/pools/pooleable_behaviour.h"
#include "game/ui/widgets/lists/list_adapter.h"

namespace engine {
class Canvas;
class HorizontalOrVerticalLayoutGroup;
}  // namespace engine

namespace game {

class BetterScrollRect : public engine::ScrollRect {
 public:
  BetterScrollRect() = default;
  // A copy (Instantiate) takes the settings; it is bound to an adapter by its own Init.
  BetterScrollRect(const BetterScrollRect& other)
      : ScrollRect(other), itemPool(other.itemPool), loop(other.loop) {}

  engine::Ref<PooleableBehaviour> itemPool;
  bool loop = false;

  // Binds the list to its adapter; once, after the scene made the list.
  template <class T>
  void Init(std::shared_ptr<ListAdapter<T>> adapter) {
    InitAdapter(std::move(adapter));
  }

  bool IsEnabled() const { return is_enabled_; }
  void SetIsEnabled(bool enabled) { is_enabled_ = enabled; }
  engine::Canvas* Canvas() const;
  BaseAdapter* adapter() const { return adapter_.get(); }
  bool initialized() const { return initialized_; }
  bool contentFits() const { return content_fits_; }
  int startIndex() const { return start_index_; }
  int endIndex() const { return end_index_; }
  glm::vec2 totalSize() const { return total_size_; }
  glm::vec2 offsetSize() const { return offset_size_; }
  engine::Scrollbar* hScrollbar() const { return h_scrollbar_.Get(); }
  engine::Scrollbar* vScrollbar() const { return v_scrollbar_.Get(); }

  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;
  void OnScroll(engine::PointerEventData& eventData) override;
  void LateUpdate() override;

  void AdapterDataChanged(BaseAdapter* adapter);
  void SetHorizontalPosition(float pos);
  void SetVerticalPosition(float pos);

  // The pointer's screen position in canvas units.
  glm::vec2 GetCalculatedPoint(const engine::PointerEventData& eventData) const;
  // The list's own rectangle on the screen, in canvas units.
  engine::Rect CalculateRect() const;
  engine::Rect CalculateRect(const glm::vec3 (&corners)[4]) const;
  bool ContainsPoint(const engine::PointerEventData& eventData) const;
  bool ContainsPoint(const engine::PointerEventData& eventData, const engine::Rect& area) const;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;

 private:
  void InitAdapter(std::shared_ptr<BaseAdapter> adapter);
  bool Horizontal() const { return horizontal; }
  glm::vec2 AxisUnit() const { return Horizontal() ? glm::vec2(1, 0) : glm::vec2(0, 1); }
  float Length(glm::vec2 v) const { return Horizontal() ? v.x : v.y; }
  glm::vec2 Spacing() const;
  engine::GameObject* TakeView();
  void RebuildContent();

  bool RepositionItems();
  void ConsumeBarMove();
  bool MoveItemToTop();
  bool MoveItemToBottom();
  void ShiftContent(engine::GameObject* view, float sign);
  void MeasureItems();
  void UpdateSize();
  void UpdateContentFits();
  void UpdateCustomScrollbars();
  bool OverlapsViewport(engine::RectTransform* item) const;
  glm::vec2 SubstractViewportSize(engine::RectTransform* item) const;

  std::shared_ptr<BaseAdapter> adapter_;
  bool content_fits_ = true;
  engine::Ref<engine::HorizontalOrVerticalLayoutGroup> content_layout_;
  int content_max_item_count_ = 0;
  int start_index_ = 0;
  int end_index_ = 0;
  bool initialized_ = false;
  bool scrollbars_loaded_ = false;
  bool updating_scrollbars_ = false;
  bool is_dragging_ = false;
  bool is_scrolling_ = false;
  glm::vec2 scroll_delta_{0.0f};
  engine::Ref<engine::Scrollbar> h_scrollbar_, v_scrollbar_;
  glm::vec2 total_size_{0.0f};
  glm::vec2 offset_size_{0.0f};
  glm::vec2 current_pos_{0.0f};
  // What the scrollbars moved and the content has not followed yet.
  glm::vec2 pending_bar_{0.0f};
  bool is_enabled_ = true;
  engine::Ref<engine::Canvas> canvas_;
  // Sums of the item sizes before each index (prefix_[i] = sizes of items
  // 0..i-1).
  std::vector<glm::vec2> prefix_;
};

}  // namespace game
