/*
 * Every selection stores the page, rebuilds the whole row of buttons from the pool and then raises
 * the page event. The row is laid out from interval, the half-open window of page numbers around
 * the current page, with edge pages and gaps worked out against it. A click on a button leads back
 * into SelectPage, which closes the loop.
 */
#include "game/ui/widgets/ui_pagination.h"

#include <algorithm>
#include <cmath>

#include "game/foundation/inspector_attributes.h"

namespace game {

// [SECTION] Bar

void UIPagination::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("itemsOnPage", itemsOnPage);
  v.Field("pool", pool);
  v.Field("displayedPages", displayedPages);
  v.Field("edges", edges);
  v.Field("useStart", useStart);
  v.Field("useEnd", useEnd);
  v.Field("useStartEdge", useStartEdge);
  v.Field("useEndEdge", useEndEdge);
  v.Annotate(ReadOnlyAttribute());
  v.Field("currentPage", current_page_);
}

int UIPagination::pages() const {
  // Guards the division. A partly filled last page counts: 10 items at 4 a page give 3 pages.
  if (itemsOnPage <= 0) return 0;
  return static_cast<int>(std::ceil(static_cast<float>(items_) / static_cast<float>(itemsOnPage)));
}

UIPagination::Interval UIPagination::interval() const {
  const float half = halfDisplayed();
  const int p = pages();
  // With 20 pages and 5 displayed, half is 2.5. Page 10 gives 7.5 to 12.5, rounded up to [8, 13),
  // so the current page sits in the middle. Page 2 is not above half and gets [0, 5). On page 19
  // the start is held at 15, which keeps the window full: [15, 20).
  if (static_cast<float>(current_page_) > half) {
    const float start =
        std::max(std::min(current_page_ - half, static_cast<float>(p - displayedPages)), 0.0f);
    const float end = std::min(current_page_ + half, static_cast<float>(p));
    return {static_cast<int>(std::ceil(start)), static_cast<int>(std::ceil(end))};
  }
  return {0, std::min(displayedPages, p)};
}

void UIPagination::Init(int itemCount) {
  items_ = itemCount;
  SelectPage(0);
}

void UIPagination::SelectPage(int pageIndex) {
  current_page_ = pageIndex;
  // Drawn before the event, so handlers find the bar already showing the new page.
  Draw();
  OnPageChanged.Raise(this, current_page_);
}

void UIPagination::Draw() {
  if (pool) pool->Clear();
  const Interval range = interval();
  const int p = pages();
  if (useStart) AppendItem(0, ItemType::Start);
  AppendItem(current_page_ - 1, ItemType::Previous);
  if (range.start > 0 && edges > 0) {
    // Stops at the window's start so no page appears twice: a window from 1 with 2 edges adds only
    // page 0.
    if (useStartEdge)
      for (int i = 0; i < std::min(edges, range.start); ++i) AppendItem(i, ItemType::Number);
    // An ellipsis stands for at least two hidden pages. A single hidden page is drawn as its
    // number: a window from 3 with 2 edges leaves only index 2.
    if (range.start - edges >= 2)
      AppendItem(edges, ItemType::Ellipse);
    else if (range.start - edges == 1)
      AppendItem(edges, ItemType::Number);
  }
  for (int i = range.start; i < range.end; ++i) AppendItem(i, ItemType::Number);
  if (range.end < p && edges > 0) {
    // The same rule on the right: with 20 pages and 2 edges, a window ending at 17 hides only
    // index 17, so its number is drawn.
    if (p - edges - range.end >= 2)
      AppendItem(range.end, ItemType::Ellipse);
    else if (p - edges - range.end == 1)
      AppendItem(range.end, ItemType::Number);
    if (useEndEdge)
      for (int i = std::max(p - edges, range.end); i < p; ++i) AppendItem(i, ItemType::Number);
  }
  AppendItem(current_page_ + 1, ItemType::Next);
  if (useEnd) AppendItem(p - 1, ItemType::End);
}

void UIPagination::AppendItem(int pageIndex, ItemType type) {
  const int p = pages();
  // Clamping is what disables Previous on the first page: it asks for -1, gets 0, and that equals
  // the current page. Next on the last page works the same way.
  if (pageIndex < 0)
    pageIndex = 0;
  else if (pageIndex >= p)
    pageIndex = p - 1;
  UIPaginationItem* item = pool ? pool->Get<UIPaginationItem>() : nullptr;
  if (!item) return;
  // The bar and the type must be set before the index, because SetPageIndex compares with the
  // bar's current page and builds the label from the type.
  item->SetPagination(this);
  item->SetType(type);
  item->SetPageIndex(pageIndex);
  // Keeps the visible order equal to the order of the calls, whichever button the pool hands out.
  item->transform()->SetAsLastSibling();
}

// [SECTION] Buttons

UIPaginationItem::UIPaginationItem(const UIPaginationItem& other)
    : MonoBehaviour(other),
      IPointerClickHandler(other),
      text(other.text),
      type_(other.type_),
      page_index_(other.page_index_) {}

void UIPaginationItem::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("pageIndex", page_index_);
  v.Field("type", type_);
  v.Field("text", text);
}

void UIPaginationItem::Awake() {
  button_ = GetComponent<engine::Button>();
  layout_element_ = GetComponent<engine::LayoutElement>();
}

void UIPaginationItem::SetPageIndex(int index) {
  page_index_ = index;
  UIPagination* bar = pagination_.Get();
  SetInteractable(!bar || index != bar->CurrentPage());
  SetData();
}

bool UIPaginationItem::Interactable() const {
  const engine::Button* b = button_.Get();
  return b && b->interactable();
}

void UIPaginationItem::SetInteractable(bool on) {
  if (engine::Button* b = button_.Get()) b->SetInteractable(on);
  // Select and Unselect are hooks for subclasses; a disabled item counts as the selected one.
  if (on)
    Unselect();
  else
    Select();
}

void UIPaginationItem::SetText(const std::string& t) {
  if (engine::Text* label = text.Get()) label->SetText(t);
}

std::string UIPaginationItem::Text() const {
  const engine::Text* label = text.Get();
  return label ? std::string(label->text()) : std::string();
}

void UIPaginationItem::SetData() {
  std::string label;
  float width = 80.0f;
  switch (type_) {
    case UIPagination::ItemType::Start:
      label = "Start";
      break;
    case UIPagination::ItemType::End:
      label = "End";
      break;
    case UIPagination::ItemType::Previous:
      label = "Previous";
      break;
    case UIPagination::ItemType::Next:
      label = "Next";
      break;
    case UIPagination::ItemType::Ellipse:
      label = "...";
      width = 30.0f;
      // An ellipsis leads nowhere, but stays drawn as a live button.
      page_index_ = INT_MAX;
      SetInteractable(true);
      break;
    case UIPagination::ItemType::Number:
      // Indices start at 0, labels at 1.
      label = std::to_string(page_index_ + 1);
      width = 40.0f;
      break;
  }
  SetText(label);
  if (engine::LayoutElement* layout = layout_element_.Get()) layout->SetPreferredWidth(width);
}

void UIPaginationItem::OnPointerClick(engine::PointerEventData&) {
  // The type test is needed because an ellipsis stays interactable and carries INT_MAX as its
  // index.
  if (type_ == UIPagination::ItemType::Ellipse || !Interactable()) return;
  // Kept last, since the redraw may reuse this very button.
  if (UIPagination* bar = pagination_.Get()) bar->SelectPage(page_index_);
}

}  // namespace game
