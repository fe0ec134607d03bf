#pragma once
// Dragging an item out of a recycling list. While the pointer stays inside the list's screen
// rectangle (taken when the drag begins) the drag scrolls the list as usual; once it leaves,
// the list stops scrolling and a cursor bound to the item's data follows the pointer by its
// deltas; a release outside the list (its rectangle at release time) makes a drop bound to the
// same data where the pointer was. Coming back inside does not resume the scrolling, and a
// release inside makes no drop. Cursors and drops come from the two pools of the
// BetterScrollRectCursorManager beside the list; drops stay until code returns them.
//
// Positions are canvas units (BetterScrollRect::GetCalculatedPoint): the pools' containers are
// expected to span the canvas from its bottom-left corner.
#include <memory>

#include "engine/routine/mono_behaviour.h"
#include "engine/ui/event_handlers.h"
#include "game/foundation/pools/pooleable_behaviour.h"
#include "game/foundation/pools/pooleable_item.h"
#include "game/ui/widgets/lists/better_scroll_item.h"
#include "game/ui/widgets/lists/better_scroll_rect.h"

namespace game {

class BetterScrollRectBaseCursor;
template <class T>
class BetterScrollRectDrop;

class BetterScrollRectCursorManager : public engine::MonoBehaviour {
 public:
  engine::Ref<PooleableBehaviour> cursorPool;
  engine::Ref<PooleableBehaviour> dropPool;

  BetterScrollRect* ScrollRect() const { return scroll_rect_.Get(); }

  // A cursor from the pool at the pointer, bound to the data and shown over the list.
  template <class TCursor, class TDrop, class TData>
  TCursor* CreateCursor(const engine::PointerEventData& e, const std::shared_ptr<TData>& data);
  template <class TCursor>
  void ReturnCursor(TCursor* cursor) {
    if (PooleableBehaviour* pool = cursorPool.Get(); pool && cursor) pool->Return(cursor);
  }
  // A drop from the pool at the pointer, bound to the data.
  template <class TDrop, class TData>
  TDrop* CreateDrop(const engine::PointerEventData& e, const std::shared_ptr<TData>& data);
  void ReturnDrop(engine::Component* drop) {
    if (PooleableBehaviour* pool = dropPool.Get(); pool && drop) pool->Return(drop);
  }

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;

 private:
  void PlaceAtPointer(engine::Component* item, const engine::PointerEventData& e) const;
  engine::Ref<BetterScrollRect> scroll_rect_;
};

template <class U>
class IBetterScrollRectCursorItem {
 public:
  virtual ~IBetterScrollRectCursorItem() = default;
  virtual void Show(BetterScrollRect* list) = 0;
};

class BetterScrollRectBaseCursor : public engine::MonoBehaviour,
                                   public engine::IBeginDragHandler,
                                   public engine::IDragHandler,
                                   public engine::IEndDragHandler {
 public:
  BetterScrollRect* ScrollRect() const { return scroll_rect_.Get(); }

  // Stores the list and its cursor manager.
  virtual void Show(BetterScrollRect* list);
  void OnBeginDrag(engine::PointerEventData& e) override;
  // Follows the pointer by its delta in canvas units.
  void OnDrag(engine::PointerEventData& e) override;
  // Back to the pool; a drop when the pointer is outside the list.
  void OnEndDrag(engine::PointerEventData& e) override;
  virtual void CreateItem(engine::PointerEventData& e) = 0;

 protected:
  BetterScrollRectCursorManager* CursorManager() const { return cursor_manager_.Get(); }

 private:
  engine::Ref<BetterScrollRect> scroll_rect_;
  engine::Ref<BetterScrollRectCursorManager> cursor_manager_;
};

// T: the drop type (a BetterScrollRectDrop<U>); U: the data type.
template <class T, class U>
class BetterScrollRectCursor : public BetterScrollRectBaseCursor,
                               public IBetterScrollRectCursorItem<U> {
 public:
  void Show(BetterScrollRect* list) override { BetterScrollRectBaseCursor::Show(list); }
  const std::shared_ptr<U>& Data() const { return data_; }
  virtual void SetData(const std::shared_ptr<U>& data) { data_ = data; }
  bool CompareData(const std::shared_ptr<U>& data) const { return SameData(data_, data); }
  void CreateItem(engine::PointerEventData& e) override {
    if (BetterScrollRectCursorManager* manager = CursorManager())
      manager->template CreateDrop<T, U>(e, data_);
  }

 private:
  std::shared_ptr<U> data_;
};

template <class T>
class BetterScrollRectDrop : public engine::MonoBehaviour, public IData<T> {
 public:
  const std::shared_ptr<T>& Data() const override { return data_; }
  bool CompareData(const std::shared_ptr<T>& data) const override { return SameData(data_, data); }
  void SetData(const std::shared_ptr<T>& data) override { data_ = data; }
  void UnsetData() override { data_.reset(); }

 private:
  std::shared_ptr<T> data_;
};

class ICancelableItem {
 public:
  virtual ~ICancelableItem() = default;
  virtual bool Canceled() const = 0;
  virtual void SetCanceled(bool canceled) = 0;
};

// An item view that can be dragged out of its list. V: the data type; U: the drop type; T: the
// cursor type.
template <class T, class U, class V>
class ScrollCursorItem : public BetterScrollItem<V>,
                         public engine::IBeginDragHandler,
                         public engine::IDragHandler,
                         public engine::IEndDragHandler,
                         public ICancelableItem {
 public:
  void OnBeginDrag(engine::PointerEventData& e) override {
    BetterScrollRect* list = scroll_rect_.Get();
    if (!list) return;
    list->OnBeginDrag(e);
    corners_rect_ = list->CalculateRect();
    canceled_ = false;
  }
  void OnDrag(engine::PointerEventData& e) override {
    BetterScrollRect* list = scroll_rect_.Get();
    if (!list) return;
    list->OnDrag(e);
    if (canceled_) {
      OnScrollCanceled(e);
    } else if (list->ContainsPoint(e, corners_rect_)) {
      list->SetIsEnabled(true);
    } else {
      list->OnEndDrag(e);
      canceled_ = true;
      list->SetIsEnabled(false);
      OnBeginScrollCanceled(e);
    }
  }
  void OnEndDrag(engine::PointerEventData& e) override {
    BetterScrollRect* list = scroll_rect_.Get();
    if (list) {
      list->SetIsEnabled(true);
      list->OnEndDrag(e);
    }
    if (T* cursor = draggable_cursor_.Get()) cursor->OnEndDrag(e);
    draggable_cursor_ = nullptr;
  }
  bool Canceled() const override { return canceled_; }
  void SetCanceled(bool canceled) override { canceled_ = canceled; }
  T* DraggableCursor() const { return draggable_cursor_.Get(); }

 protected:
  void Start() override {
    scroll_rect_ = this->template GetComponentInParent<BetterScrollRect>();
    BetterScrollRect* list = scroll_rect_.Get();
    cursor_manager_ = list ? list->template GetComponent<BetterScrollRectCursorManager>() : nullptr;
  }
  virtual void OnBeginScrollCanceled(engine::PointerEventData& e) {
    if (BetterScrollRectCursorManager* manager = cursor_manager_.Get())
      draggable_cursor_ = manager->template CreateCursor<T, U, V>(e, this->Data());
  }
  virtual void OnScrollCanceled(engine::PointerEventData& e) {
    if (T* cursor = draggable_cursor_.Get()) cursor->OnDrag(e);
  }

 private:
  engine::Ref<BetterScrollRect> scroll_rect_;
  engine::Rect corners_rect_;
  engine::Ref<BetterScrollRectCursorManager> cursor_manager_;
  engine::Ref<T> draggable_cursor_;
  bool canceled_ = false;
};

// [SECTION] Templates

template <class TCursor, class TDrop, class TData>
TCursor* BetterScrollRectCursorManager::CreateCursor(const engine::PointerEventData& e,
                                                     const std::shared_ptr<TData>& data) {
  PooleableBehaviour* pool = cursorPool.Get();
  TCursor* cursor = pool ? pool->Get<TCursor>() : nullptr;
  if (!cursor) return nullptr;
  PlaceAtPointer(cursor, e);
  cursor->SetData(data);
  cursor->Show(scroll_rect_.Get());
  return cursor;
}

template <class TDrop, class TData>
TDrop* BetterScrollRectCursorManager::CreateDrop(const engine::PointerEventData& e,
                                                 const std::shared_ptr<TData>& data) {
  PooleableBehaviour* pool = dropPool.Get();
  TDrop* drop = pool ? pool->Get<TDrop>() : nullptr;
  if (!drop) return nullptr;
  PlaceAtPointer(drop, e);
  drop->SetData(data);
  return drop;
}

}  // namespace game
