/*
 * Places cursors and drops in canvas units and moves and ends a cursor once the templates have
 * taken it from its pool. Show must run before the drag calls: it stores the list that gives scale
 * and bounds, and the manager that takes the cursor back.
 */
#include "game/ui/widgets/lists/better_scroll_rect_cursor.h"

#include "engine/ui/canvas.h"

namespace game {

namespace {
float ScaleOf(const BetterScrollRect* list) {
  const engine::Canvas* canvas = list ? list->Canvas() : nullptr;
  // The fallback of 1 keeps the divisions in OnDrag defined without a list or canvas, or at scale
  // 0.
  return canvas && canvas->scaleFactor() != 0.0f ? canvas->scaleFactor() : 1.0f;
}
}  // namespace

void BetterScrollRectCursorManager::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("cursorPool", cursorPool);
  v.Field("dropPool", dropPool);
}

void BetterScrollRectCursorManager::Awake() {
  scroll_rect_ = GetComponent<BetterScrollRect>();
}

void BetterScrollRectCursorManager::PlaceAtPointer(engine::Component* item,
                                                   const engine::PointerEventData& e) const {
  const BetterScrollRect* list = scroll_rect_.Get();
  // Without a list the raw screen position is used, unscaled.
  const glm::vec2 at = list ? list->GetCalculatedPoint(e) : e.position;
  item->transform()->SetLocalPosition({at.x, at.y, 0.0f});
}

void BetterScrollRectBaseCursor::Show(BetterScrollRect* list) {
  scroll_rect_ = list;
  cursor_manager_ = list ? list->GetComponent<BetterScrollRectCursorManager>() : nullptr;
}

// Empty because ScrollCursorItem starts the drag and forwards only moves and the release.
void BetterScrollRectBaseCursor::OnBeginDrag(engine::PointerEventData&) {}

void BetterScrollRectBaseCursor::OnDrag(engine::PointerEventData& e) {
  const float s = ScaleOf(scroll_rect_.Get());
  const glm::vec3 p = transform()->localPosition();
  // At scale 2, a delta of 10 pixels moves the cursor 5 units.
  transform()->SetLocalPosition({p.x + e.delta.x / s, p.y + e.delta.y / s, 0.0f});
}

void BetterScrollRectBaseCursor::OnEndDrag(engine::PointerEventData& e) {
  // CreateItem runs after this return, so it reads the data and manager of a cursor already handed
  // back.
  if (BetterScrollRectCursorManager* manager = cursor_manager_.Get()) manager->ReturnCursor(this);
  const BetterScrollRect* list = scroll_rect_.Get();
  if (list && !list->ContainsPoint(e)) CreateItem(e);
}

}  // namespace game
