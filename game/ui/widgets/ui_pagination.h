#pragma once
// A page bar: Start, Previous, a window of page numbers with the edge pages and ellipses
// between, Next and End. It is drawn again from its pool of buttons on every selection; the
// current page's button (and Start or Previous on the first page, Next or End on the last)
// is disabled.
#include <climits>
#include <string>

#include "engine/core/event.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/layout.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/foundation/pools/pooleable_behaviour.h"

namespace game {

class UIPaginationItem;

class UIPagination : public engine::MonoBehaviour {
 public:
  using PageHandler = std::function<void(UIPagination* sender, int pageIndex)>;
  enum class ItemType { Start = 0, End = 1, Previous = 2, Next = 3, Ellipse = 4, Number = 5 };
  // A half-open range of page indices.
  struct Interval {
    int start = 0;
    int end = 0;
  };

  int itemsOnPage = 4;
  engine::Ref<PooleableBehaviour> pool;
  int displayedPages = 5;
  int edges = 2;
  bool useStart = true;
  bool useEnd = true;
  bool useStartEdge = true;
  bool useEndEdge = true;

  void Init(int itemCount);
  void SelectPage(int pageIndex);
  void Draw();
  void AppendItem(int pageIndex, ItemType type);

  int ItemsOnPage() const { return itemsOnPage; }
  int CurrentPage() const { return current_page_; }
  int pages() const;
  float halfDisplayed() const { return static_cast<float>(displayedPages) * 0.5f; }
  Interval interval() const;

  engine::Event<UIPagination*, int> OnPageChanged;

  void Fields(engine::FieldVisitor& v) override;

 private:
  int items_ = 0;
  int current_page_ = 0;
};

class UIPaginationItem : public engine::MonoBehaviour, public engine::IPointerClickHandler {
 public:
  UIPaginationItem() = default;
  UIPaginationItem(const UIPaginationItem& other);

  engine::Ref<engine::Text> text;

  void SetPagination(UIPagination* p) { pagination_ = p; }
  void SetType(UIPagination::ItemType t) { type_ = t; }
  UIPagination::ItemType Type() const { return type_; }
  void SetPageIndex(int index);
  int PageIndex() const { return page_index_; }
  bool Interactable() const;
  void SetInteractable(bool on);
  void SetText(const std::string& t);
  std::string Text() const;

  virtual void SetData();
  virtual void Select() {}
  virtual void Unselect() {}
  void OnPointerClick(engine::PointerEventData& eventData) override;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;

 private:
  engine::Ref<UIPagination> pagination_;
  UIPagination::ItemType type_ = UIPagination::ItemType::Number;
  int page_index_ = 0;
  engine::Ref<engine::Button> button_;
  engine::Ref<engine::LayoutElement> layout_element_;
};

}  // namespace game
