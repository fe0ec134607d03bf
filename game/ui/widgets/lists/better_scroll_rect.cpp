/*
 * Shows a long list through a few pooled views, binding a view that has left the viewport to the
 * next item on the other side. InitAdapter must run first: it takes the views and fills prefix_,
 * the running item sizes behind the scrollbar values. Then OnDrag or LateUpdate moves views over,
 * shifting the content each time so that nothing on screen jumps. start_index_ and end_index_ hold
 * the items of the first and last view and must change together with the views' sibling order.
 * Scrollbar moves collect in pending_bar_ until LateUpdate spends them.
 */
#include "game/ui/widgets/lists/better_scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/slider.h"

namespace game {

// [SECTION] Set-up
// ---------------------------------------------------------------------------

void BetterScrollRect::Fields(engine::FieldVisitor& v) {
  ScrollRect::Fields(v);
  v.Field("itemPool", itemPool);
  v.Field("loop", loop);
}

void BetterScrollRect::Awake() {
  ScrollRect::Awake();
  canvas_ = GetComponentInParent<engine::Canvas>();
}

engine::Canvas* BetterScrollRect::Canvas() const {
  return canvas_.Get();
}

glm::vec2 BetterScrollRect::Spacing() const {
  const engine::HorizontalOrVerticalLayoutGroup* layout = content_layout_.Get();
  return layout ? layout->spacing() * AxisUnit() : glm::vec2(0.0f);
}

// A view from the pool, placed after the views already shown.
engine::GameObject* BetterScrollRect::TakeView() {
  PooleableBehaviour* pool = itemPool.Get();
  engine::Transform* view = pool ? pool->Get<engine::Transform>() : nullptr;
  if (!view) return nullptr;
  view->SetAsLastSibling();
  return view->gameObject();
}

void BetterScrollRect::RebuildContent() {
  if (engine::RectTransform* c = content.Get())
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(c);
}

void BetterScrollRect::InitAdapter(std::shared_ptr<BaseAdapter> adapter) {
  if (!adapter) return;
  adapter_ = std::move(adapter);
  adapter_->OnDataChanged.Add(this, [this](BaseAdapter* a) { AdapterDataChanged(a); });
  if (engine::RectTransform* c = content.Get()) {
    for (engine::Component* comp : c->gameObject()->components())
      if (auto* layout = dynamic_cast<engine::HorizontalOrVerticalLayoutGroup*>(comp)) {
        content_layout_ = layout;
        break;
      }
  }
  MeasureItems();
  // Views for the viewport, then two spare ones beyond it.
  const int count = adapter_->DataCount();
  const float viewLength = viewRect() ? Length(viewRect()->rect().size()) : 0.0f;
  int bound = 0;
  if (viewLength > 0.0f && count > 0) {
    // For a viewport of 300, items of 100 and spacing of 10 the sum goes 100, 210, 320, so three
    // views are bound here and up to two spare ones after. The first view adds no spacing, as
    // spacing lies between views.
    float sum = 0.0f;
    const float spacing = Length(Spacing());
    while (sum < viewLength && bound < count) {
      engine::GameObject* view = TakeView();
      if (!view) break;
      adapter_->SetView(bound, view);
      sum += Length(adapter_->ItemSize(bound)) + (bound > 0 ? spacing : 0.0f);
      ++bound;
    }
  }
  content_fits_ = bound >= count;
  for (int spare = 0; !content_fits_ && spare < 2 && bound < count; ++spare, ++bound) {
    engine::GameObject* view = TakeView();
    if (!view) break;
    adapter_->SetView(bound, view);
  }
  end_index_ = adapter_->ChildCount() - 1;
  // The list drives its scrollbars itself.
  h_scrollbar_ = horizontalScrollbar();
  v_scrollbar_ = verticalScrollbar();
  SetHorizontalScrollbar(nullptr);
  SetVerticalScrollbar(nullptr);
  if (engine::Scrollbar* bar = h_scrollbar_.Get()) {
    // A looping list has no ends, so a bar would have no position to show and is hidden.
    if (loop)
      bar->gameObject()->SetActive(false);
    else
      bar->onValueChanged.AddListener(this, [this](float pos) { SetHorizontalPosition(pos); });
  }
  if (engine::Scrollbar* bar = v_scrollbar_.Get()) {
    if (loop)
      bar->gameObject()->SetActive(false);
    else
      bar->onValueChanged.AddListener(this, [this](float pos) { SetVerticalPosition(pos); });
  }
  initialized_ = true;
}

// [SECTION] Pointer handlers and the frame
// ---------------------------------------------------

void BetterScrollRect::OnBeginDrag(engine::PointerEventData& e) {
  if (!is_enabled_) return;
  ScrollRect::OnBeginDrag(e);
  is_dragging_ = true;
}

void BetterScrollRect::OnDrag(engine::PointerEventData& e) {
  if (!is_enabled_) return;
  ScrollRect::OnDrag(e);
  if (RepositionItems()) {
    // Go on from the shifted content without a jump.
    Rebuild();
    ScrollRect::OnBeginDrag(e);
  }
}

void BetterScrollRect::OnEndDrag(engine::PointerEventData& e) {
  if (!is_enabled_) return;
  ScrollRect::OnEndDrag(e);
  is_dragging_ = false;
}

void BetterScrollRect::OnScroll(engine::PointerEventData& e) {
  ScrollRect::OnScroll(e);
  is_scrolling_ = true;
  scroll_delta_ = e.scrollDelta;
}

void BetterScrollRect::LateUpdate() {
  // Before the view's own update, so that an elastic view never springs back from it.
  if (initialized_) ConsumeBarMove();
  ScrollRect::LateUpdate();
  if (!initialized_) return;
  // During a drag OnDrag does this itself and then restarts the drag from the shifted content;
  // without that restart the next drag event would put the content back.
  if (!is_dragging_) RepositionItems();
  is_scrolling_ = false;
  // Sizes come after the move, since they read end_index_, and the bars come after the sizes.
  UpdateSize();
  UpdateCustomScrollbars();
}

// [SECTION] Recycling
// ------------------------------------------------------------------------

bool BetterScrollRect::RepositionItems() {
  if (content_fits_ || !adapter_) return false;
  // Wheel deltas are turned to the direction in which the content moves: in a vertical list a
  // delta of 1 in y becomes -1, content going down. Below 0.01 on both axes the list counts as
  // standing still.
  const glm::vec2 v = is_scrolling_ ? scroll_delta_ * (Horizontal() ? 1.0f : -1.0f) : velocity();
  if (std::abs(v.x) < 0.01f && std::abs(v.y) < 0.01f) return false;
  const int count = adapter_->DataCount();
  // Each view moves at most once per call, however far the content went.
  const int most = adapter_->ChildCount();
  int moved = 0;
  // Content going right or down brings in earlier items, so the last view moves to the front;
  // otherwise the first one moves to the back. A list that does not loop stops at its first or
  // last item.
  if (v.x > 0.0f || v.y < 0.0f) {
    if (!loop && start_index_ <= 0) return false;
    while (moved < most && MoveItemToTop()) ++moved;
  } else {
    if (!loop && end_index_ + 1 >= count) return false;
    while (moved < most && MoveItemToBottom()) ++moved;
  }
  return moved > 0;
}

// Moves the content by what is left of the scrollbars' moves, no further than the views reach;
// where they end, the view at the far side moves over and the content goes on from there. Each
// view moves at most once per call: a jump over more rows than there are views goes on in the
// next frames. At an end of the list the rest is dropped, as the content cannot go past it.
void BetterScrollRect::ConsumeBarMove() {
  const int axis = Horizontal() ? 0 : 1;
  float& left = pending_bar_[axis];
  pending_bar_[1 - axis] = 0.0f;
  engine::RectTransform* c = content.Get();
  if (left == 0.0f) return;
  if (!c || !adapter_ || content_fits_) {
    left = 0.0f;
    return;
  }
  // Content moving toward the lower coordinates shows later items across, earlier ones down.
  const bool later = Horizontal() ? left < 0.0f : left > 0.0f;
  const int most = adapter_->ChildCount();
  int moved = 0;
  while (std::abs(left) > 0.01f) {
    // Refreshed each round, because the step and the moved view both change the bounds. room is
    // how far the content still sticks out of the viewport on the side coming in: with 250 left
    // and 180 of room, the content moves 180 and 70 wait until the next view has moved over.
    UpdateBounds();
    const float room =
        std::max(0.0f, left > 0.0f ? view_bounds_.min[axis] - content_bounds_.min[axis]
                                   : content_bounds_.max[axis] - view_bounds_.max[axis]);
    const float step = std::clamp(left, -room, room);
    if (step != 0.0f) {
      glm::vec2 position = c->anchoredPosition();
      position[axis] += step;
      SetContentAnchoredPosition(position);
      left -= step;
    }
    // Reaching the limit keeps the rest in pending_bar_ for the next frame, while a refused move
    // below drops it.
    if (std::abs(left) <= 0.01f || moved >= most) break;
    if (!(later ? MoveItemToBottom() : MoveItemToTop())) {
      left = 0.0f;
      break;
    }
    ++moved;
  }
  if (std::abs(left) <= 0.01f) left = 0.0f;
}

bool BetterScrollRect::MoveItemToTop() {
  const int children = adapter_->ChildCount();
  const int count = adapter_->DataCount();
  engine::GameObject* last = adapter_->GetView(children - 1);
  if (!last || count == 0) return false;
  if (OverlapsViewport(engine::AsRectTransform(last->transform()))) return false;
  const int oldStart = start_index_, oldEnd = end_index_;
  // With 10 items and 5 views showing 0 to 4, a looping step gives 9 to 3. Without looping, 3 to 7
  // becomes 2 to 6, and at item 0 nothing changes, so the check below returns false.
  if (loop) {
    start_index_ = (start_index_ - 1 + count) % count;
    end_index_ = (start_index_ + children - 1) % count;
  } else {
    start_index_ = std::max(start_index_ - 1, 0);
    end_index_ = start_index_ + children - 1;
  }
  if (start_index_ == oldStart && end_index_ == oldEnd) return false;
  last->transform()->SetAsFirstSibling();
  adapter_->SetView(start_index_, last);
  // ShiftContent reads the view's size, so the layout has to be rebuilt with the new item bound
  // first.
  RebuildContent();
  ShiftContent(last, Horizontal() ? -1.0f : 1.0f);
  return true;
}

bool BetterScrollRect::MoveItemToBottom() {
  const int children = adapter_->ChildCount();
  const int count = adapter_->DataCount();
  engine::GameObject* first = adapter_->GetView(0);
  if (!first || count == 0) return false;
  if (OverlapsViewport(engine::AsRectTransform(first->transform()))) return false;
  const int oldStart = start_index_, oldEnd = end_index_;
  if (loop) {
    end_index_ = (end_index_ + 1) % count;
    // C++ remainders keep the sign, hence the added count: with 10 items and 5 views showing 5 to
    // 9, the end wraps to 0 and the start is -4 % 10 = -4, then 6.
    start_index_ = ((end_index_ - children + 1) % count + count) % count;
  } else {
    end_index_ = std::min(end_index_ + 1, count - 1);
    start_index_ = end_index_ - children + 1;
  }
  if (start_index_ == oldStart && end_index_ == oldEnd) return false;
  first->transform()->SetAsLastSibling();
  adapter_->SetView(end_index_, first);
  RebuildContent();
  ShiftContent(first, Horizontal() ? 1.0f : -1.0f);
  return true;
}

// Moves the content so that the views already visible stay in place.
void BetterScrollRect::ShiftContent(engine::GameObject* view, float sign) {
  engine::RectTransform* c = content.Get();
  const engine::RectTransform* rt = engine::AsRectTransform(view->transform());
  if (!c || !rt) return;
  // In a vertical list, a view of 100 with spacing 10 put in at the top pushes the others down by
  // 110, so the content goes up by 110; taking one away from the top needs the opposite sign.
  const glm::vec2 shift = (rt->rect().size() * AxisUnit() + Spacing()) * sign;
  SetContentAnchoredPosition(c->anchoredPosition() + shift);
}

bool BetterScrollRect::OverlapsViewport(engine::RectTransform* item) const {
  const engine::RectTransform* view = viewRect();
  if (!item || !view) return false;
  glm::vec3 ic[4], vc[4];
  item->GetWorldCorners(ic);
  view->GetWorldCorners(vc);
  // Corners 0 and 2 serve as the lowest and highest corner, which holds while the list is not
  // rotated. Rectangles that merely touch do not overlap, so a view may move as soon as it is
  // fully out.
  return vc[2].x > ic[0].x && vc[2].y > ic[0].y && ic[2].x > vc[0].x && ic[2].y > vc[0].y;
}

glm::vec2 BetterScrollRect::SubstractViewportSize(engine::RectTransform* item) const {
  const engine::RectTransform* view = viewRect();
  if (!item || !view) return glm::vec2(0.0f);
  glm::vec3 ic[4], vc[4];
  item->GetWorldCorners(ic);
  view->GetWorldCorners(vc);
  // Measures from the viewport's right and bottom edges to the item's far edges, so for an item
  // wholly outside it includes whatever lies between, such as another spare view.
  return {std::max(0.0f, ic[2].x - vc[2].x), std::max(0.0f, vc[0].y - ic[0].y)};
}

// [SECTION] Size and scrollbars
// --------------------------------------------------------------

void BetterScrollRect::MeasureItems() {
  const int count = adapter_ ? adapter_->DataCount() : 0;
  // One entry more than there are items: entry i is the size of the items before i, without
  // spacing. Sizes 100, 50 and 80 give 0, 100, 150, 230, so the items after the first take 230 -
  // 100 = 130.
  prefix_.assign(static_cast<std::size_t>(count) + 1, glm::vec2(0.0f));
  for (int i = 0; i < count; ++i)
    prefix_[static_cast<std::size_t>(i) + 1] =
        prefix_[static_cast<std::size_t>(i)] + adapter_->ItemSize(i);
}

void BetterScrollRect::UpdateContentFits() {
  RebuildContent();
  const engine::RectTransform* c = content.Get();
  const engine::RectTransform* view = viewRect();
  // Content exactly as long as the viewport does not count as fitting, nor does a missing content
  // or viewport.
  content_fits_ = c && view && Length(c->rect().size()) < Length(view->rect().size());
}

void BetterScrollRect::UpdateSize() {
  total_size_ = offset_size_ = glm::vec2(0.0f);
  UpdateContentFits();
  if (!adapter_) return;
  // Taken from prefix_ rather than the adapter, so the indexes below stay inside it even if the
  // data has changed since the last MeasureItems.
  const int count = static_cast<int>(prefix_.size()) - 1;
  const glm::vec2 spacing = Spacing();
  // The sum over every item of (size + spacing), less one spacing.
  total_size_ = prefix_.back() + static_cast<float>(count) * spacing - spacing;
  if (content_fits_) return;
  if (end_index_ >= 0 && end_index_ < count) {
    // The last view's part beyond the viewport, then every item after it.
    const int children = adapter_->ChildCount();
    engine::GameObject* last = children > 0 ? adapter_->GetView(children - 1) : nullptr;
    offset_size_ += (last ? SubstractViewportSize(engine::AsRectTransform(last->transform()))
                          : adapter_->ItemSize(end_index_)) +
                    spacing;
    const int after = count - end_index_ - 1;
    offset_size_ += prefix_.back() - prefix_[static_cast<std::size_t>(end_index_) + 1] +
                    static_cast<float>(after) * spacing;
  }
  // Takes off the one spacing too many. With 10 items of 100, spacing 10, end_index_ 6 and 40 of
  // the last view hidden, this leaves 50 + 300 + 30 - 10 = 370, out of a total of 1090.
  offset_size_ -= spacing;
}

void BetterScrollRect::UpdateCustomScrollbars() {
  // Makes the position handlers ignore values set here, which would otherwise come back as moves
  // by the player.
  updating_scrollbars_ = true;
  const engine::RectTransform* view = viewRect();
  const glm::vec2 viewSize = view ? view->rect().size() : glm::vec2(0.0f);
  // A list no longer than its viewport has nowhere to scroll: the bar stays at
  // the start.
  auto position = [](float offset, float range) { return range > 0.0f ? offset / range : 1.0f; };
  if (engine::Scrollbar* bar = h_scrollbar_.Get(); horizontal && bar) {
    bar->SetSize(total_size_.x > 0.0f ? std::clamp(viewSize.x / total_size_.x, 0.0f, 1.0f) : 1.0f);
    // While a bar's move is still under way the bar keeps the player's value.
    if (pending_bar_.x == 0.0f) {
      // The offset is what lies after the viewport, so 1 is the start of the list and 0 its end:
      // 370 hidden over a range of 1090 - 300 = 790 gives about 0.47.
      current_pos_.x = position(offset_size_.x, total_size_.x - viewSize.x);
      bar->SetValue(current_pos_.x);
    }
  } else if (engine::Scrollbar* vbar = v_scrollbar_.Get(); vertical && vbar) {
    vbar->SetSize(total_size_.y > 0.0f ? std::clamp(viewSize.y / total_size_.y, 0.0f, 1.0f) : 1.0f);
    if (pending_bar_.y == 0.0f) {
      current_pos_.y = position(offset_size_.y, total_size_.y - viewSize.y);
      vbar->SetValue(current_pos_.y);
    }
  }
  updating_scrollbars_ = false;
}

void BetterScrollRect::SetHorizontalPosition(float pos) {
  if (!scrollbars_loaded_) {
    scrollbars_loaded_ = true;
    return;
  }
  if (updating_scrollbars_) return;
  const engine::RectTransform* view = viewRect();
  const float d = (current_pos_.x - pos) * (total_size_.x - (view ? view->rect().width : 0.0f));
  current_pos_.x = pos;
  // Just noted here, as ConsumeBarMove has to move views over on the way. A bar going from 1 to
  // 0.75 over a range of 1000 gives d = 250, and the content is to go 250 to the left.
  pending_bar_.x -= d;
}

void BetterScrollRect::SetVerticalPosition(float pos) {
  if (!scrollbars_loaded_) {
    scrollbars_loaded_ = true;
    return;
  }
  if (updating_scrollbars_) return;
  const engine::RectTransform* view = viewRect();
  const float d = (current_pos_.y - pos) * (total_size_.y - (view ? view->rect().height : 0.0f));
  current_pos_.y = pos;
  // The sign is the opposite of the horizontal one, because later items lie below and the content
  // goes up to show them.
  pending_bar_.y += d;
}

// [SECTION] Data changes
// ---------------------------------------------------------------------

void BetterScrollRect::AdapterDataChanged(BaseAdapter*) {
  if (!adapter_) return;
  MeasureItems();
  UpdateSize();
  const int count = adapter_->DataCount();
  int diff = count - adapter_->ChildCount();
  PooleableBehaviour* pool = itemPool.Get();
  // Fewer items: the last views go back to the pool.
  for (; diff < 0; ++diff) {
    engine::GameObject* last = adapter_->GetView(adapter_->ChildCount() - 1);
    if (!last) break;
    // Unbound first, so that a view waiting in the pool no longer holds an item.
    if (auto* data = SceneObjectExtensions::GetInterface<IBaseData>(last)) data->UnsetData();
    if (pool) pool->Return(last->transform());
  }
  if (diff > 0) {
    if (content_fits_) {
      // Views until the content overflows, then two spare ones.
      while (diff > 0 && content_fits_ && TakeView()) {
        --diff;
        // Bound at once, because the fit is measured again with this view's real size; views taken
        // by the two loops for extra ones are bound further down.
        adapter_->SetView(adapter_->ChildCount() - 1);
        UpdateContentFits();
      }
      content_max_item_count_ = adapter_->ChildCount() + 2;
      for (int extra = std::min(diff, 2); extra > 0 && TakeView(); --extra) {
      }
    } else {
      for (int extra = std::min(diff, content_max_item_count_ - adapter_->ChildCount());
           extra > 0 && TakeView(); --extra) {
      }
    }
  }
  UpdateContentFits();
  if (content_fits_) start_index_ = 0;
  // Slides the window back when the list got shorter: views showing 5 to 9 of a list cut to 8
  // items start again from 5 + 8 - 9 - 1 = 3 and show 3 to 7.
  if (!loop && end_index_ >= count && start_index_ > 0)
    start_index_ = std::max(start_index_ + count - end_index_ - 1, 0);
  if (count > 0) {
    const int children = adapter_->ChildCount();
    // Rebinds the views in sibling order, going on from item 0 after the last one. The test above
    // also keeps an empty list from dividing by zero here.
    int index = start_index_ % count;
    for (int child = 0; child < children; ++child) {
      adapter_->SetView(index, adapter_->GetView(child));
      end_index_ = index;
      index = (index + 1) % count;
    }
  }
  if (content_fits_) {
    RebuildContent();
    SetContentAnchoredPosition(glm::vec2(0.0f));
  }
}

// [SECTION] Screen rectangles
// ----------------------------------------------------------------

glm::vec2 BetterScrollRect::GetCalculatedPoint(const engine::PointerEventData& e) const {
  // Screen pixels become canvas units, as in CalculateRect, so that ContainsPoint compares like
  // with like: at a scale factor of 2, (400, 300) becomes (200, 150). A missing canvas or a zero
  // factor counts as 1.
  const engine::Canvas* c = canvas_.Get();
  const float s = c && c->scaleFactor() != 0.0f ? c->scaleFactor() : 1.0f;
  return e.position / s;
}

engine::Rect BetterScrollRect::CalculateRect() const {
  glm::vec3 corners[4];
  if (const engine::RectTransform* rt = rectTransform()) rt->GetWorldCorners(corners);
  return CalculateRect(corners);
}

engine::Rect BetterScrollRect::CalculateRect(const glm::vec3 (&corners)[4]) const {
  const engine::Canvas* c = canvas_.Get();
  glm::vec2 a(corners[0]), b(corners[2]);
  // World corners on an overlay canvas are already screen pixels; in the other modes they go
  // through the event camera first.
  if (c && c->renderMode() != engine::RenderMode::ScreenSpaceOverlay) {
    a = engine::RectTransformUtility::WorldToScreenPoint(c->eventCamera(), corners[0]);
    b = engine::RectTransformUtility::WorldToScreenPoint(c->eventCamera(), corners[2]);
  }
  const float s = c && c->scaleFactor() != 0.0f ? c->scaleFactor() : 1.0f;
  return {a.x / s, a.y / s, (b.x - a.x) / s, (b.y - a.y) / s};
}

bool BetterScrollRect::ContainsPoint(const engine::PointerEventData& e) const {
  return ContainsPoint(e, CalculateRect());
}

bool BetterScrollRect::ContainsPoint(const engine::PointerEventData& e,
                                     const engine::Rect& area) const {
  return area.Contains(GetCalculatedPoint(e));
}

}  // namespace game
