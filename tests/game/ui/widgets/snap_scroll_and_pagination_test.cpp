// Snapping scroll views and the page bar, driven by drags and taps.
#include <gtest/gtest.h>

#include "engine/ui/layout.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/foundation/pools/pooleable_behaviour.h"
#include "game/ui/widgets/scroll_rect_helpers.h"
#include "game/ui/widgets/snap_scroll_rect.h"
#include "game/ui/widgets/ui_pagination.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

// The content is 1000 wide in a 200-wide view, which leaves 800 to scroll. Item i is centred at i
// * 200 / 800, so each item adds 0.25 to the normalized position.
class SnapScroll : public ui_test::UiTest {
 protected:
  // A 200-wide view over five 200-wide items, its centre at (400, 300).
  void SetUp() override {
    auto* view = Box("View", nullptr, {400, 300}, {200, 200});
    view->gameObject()->AddComponent<engine::Image>();
    auto* content = engine::AsRectTransform(engine::CreateUIObject("Content", view)->transform());
    // Stretched to the view's height and pinned at its left edge, so the content's width is
    // exactly the 1000 given below.
    content->SetAnchorMin({0, 0});
    content->SetAnchorMax({0, 1});
    content->SetPivot({0, 0.5f});
    content->SetSizeDelta({1000, 0});
    for (int i = 0; i < 5; ++i)
      Box("Item" + std::to_string(i), content, {100 + 200 * i, 100}, {200, 200});
    scroll_ = view->gameObject()->AddComponent<engine::ScrollRect>();
    scroll_->content = content;
    scroll_->vertical = false;
    // Clamped, so a drag past either end cannot pull the content beyond it.
    scroll_->movementType = engine::ScrollRect::MovementType::Clamped;
    snap_ = view->gameObject()->AddComponent<game::SnapScrollRect>();
    snap_->OnItemCentered.Add([this](int i) { centered_.push_back(i); });
    Step();
  }
  // Drags from the view's centre by `dx` in `frames` equal moves, then lets the snap finish.
  void DragBy(float dx, int frames) {
    std::vector<glm::vec2> points{{400, 300}};
    // With -60 in 3 frames the pointer moves 20 pixels a frame, a flick; with -40 in 14 frames it
    // moves under 3, a slow drag.
    for (int i = 1; i <= frames; ++i) points.push_back({400 + dx * i / frames, 300});
    Swipe(0, points);
    Step(90);
  }
  engine::ScrollRect* scroll_ = nullptr;
  game::SnapScrollRect* snap_ = nullptr;
  std::vector<int> centered_;
};

TEST_F(SnapScroll, ASlowDragSnapsBackAFastOneFlicksToTheNextItemNeverPastTheEnds) {
  // The fixture never touches inertia; content coasting on after the release would work against
  // the snap.
  EXPECT_FALSE(scroll_->inertia);
  DragBy(-40, 14);  // slow: stays on item 0
  EXPECT_FLOAT_EQ(scroll_->horizontalNormalizedPosition(), 0.0f);
  // 60 pixels is less than half an item, so by distance alone this would fall back to item 0. The
  // speed is what carries it to item 1.
  DragBy(-60, 3);  // fast leftwards: item 1
  EXPECT_NEAR(scroll_->horizontalNormalizedPosition(), 0.25f, 1e-4f);
  DragBy(60, 3);  // fast rightwards: back to item 0
  EXPECT_NEAR(scroll_->horizontalNormalizedPosition(), 0.0f, 1e-4f);
  DragBy(60, 3);  // fast past the first item: stays there
  EXPECT_NEAR(scroll_->horizontalNormalizedPosition(), 0.0f, 1e-4f);
  // One entry per drag, including those that end on the item they started from.
  EXPECT_EQ(centered_, (std::vector<int>{0, 1, 0, 0}));
}

TEST_F(SnapScroll, SnapToMovesToAnItemAndRefusesOneOutsideTheList) {
  // Item 4 is the last, at 4 * 0.25 = 1.
  snap_->SnapTo(4);
  Step(90);
  EXPECT_NEAR(scroll_->horizontalNormalizedPosition(), 1.0f, 1e-4f);
  DragBy(-60, 3);  // fast past the last item: stays there
  EXPECT_NEAR(scroll_->horizontalNormalizedPosition(), 1.0f, 1e-4f);
  std::vector<std::string> warnings;
  // The handler refers to a local vector and the message event is global, so it is removed before
  // the assertion below can leave the test early.
  auto token = engine::Debug::OnMessage().Add(
      [&](const std::string& m, engine::LogType, const engine::Object*) { warnings.push_back(m); });
  snap_->SnapTo(5);
  engine::Debug::OnMessage().Remove(token);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], "Cannot snap to element 5. There are 5 elements.");
  // One entry for the accepted snap and one for the drag at the end; the refused snap adds none.
  EXPECT_EQ(centered_, (std::vector<int>{4, 4}));
}

// Against a view 200 high, content of 400 and 300 can be scrolled and content of 150 cannot.
// Dragging has to follow within one step of each resize, in both directions.
TEST_F(SnapScroll, TheDragEnablerFollowsTheContentSize) {
  auto* view = Box("List", nullptr, {600, 300}, {100, 200});
  auto* content = Box("ListContent", view, {50, 100}, {100, 400});
  auto* list = view->gameObject()->AddComponent<engine::ScrollRect>();
  list->content = content;
  list->horizontal = false;
  view->gameObject()->AddComponent<game::ScrollRectDragEnabler>();
  Step();
  EXPECT_TRUE(list->vertical);
  content->SetSizeDelta({100, 150});
  Step();
  EXPECT_FALSE(list->vertical);
  content->SetSizeDelta({100, 300});
  Step();
  EXPECT_TRUE(list->vertical);
}

TEST_F(SnapScroll, EnsureVisibleLeavesACardInsideAlone) {
  auto* view = Box("List", nullptr, {600, 300}, {100, 200});
  auto* content = Box("ListContent", view, {50, 100}, {100, 400});
  auto* card = Box("Card", content, {50, 200}, {80, 60});
  auto* list = view->gameObject()->AddComponent<engine::ScrollRect>();
  list->content = content;
  // Half of the 200 that can be scrolled: the view shows 100 to 300 of the content, and the card
  // covers 170 to 230, so it is fully inside.
  list->SetVerticalNormalizedPosition(0.5f);
  auto* nudge = view->gameObject()->AddComponent<game::ScrollRectEnsureVisible>();
  Step();
  const float before = list->verticalNormalizedPosition();
  nudge->Snap(card);
  // Enough frames for a movement to show if the call had wrongly started one.
  Step(40);
  EXPECT_FLOAT_EQ(list->verticalNormalizedPosition(), before);
}

// Page buttons are copies of a template handed out by a pool, so the tests read the bar through
// its active children instead of keeping pointers to buttons.
class Pagination : public ui_test::UiTest {
 protected:
  void SetUp() override {
    // The button template: a button with a label, a layout element and the item.
    auto* item = Box("PageButton", nullptr, {0, 0}, {40, 40});
    item->gameObject()->AddComponent<engine::Image>();
    item->gameObject()->AddComponent<engine::Button>();
    item->gameObject()->AddComponent<engine::LayoutElement>();
    auto* label = engine::CreateUIObject("Label", item)->AddComponent<engine::Text>();
    label->raycastTarget = false;
    item->gameObject()->AddComponent<game::UIPaginationItem>()->text = label;
    // The template stays inactive: it is there to be copied and is not part of the bar.
    item->gameObject()->SetActive(false);
    auto* bar = Box("Bar", nullptr, {400, 300}, {800, 40});
    auto* layout = bar->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    layout->childForceExpandWidth = false;
    // The bar is held inactive until the pool has its template and container and the pagination
    // has its pool.
    bar->gameObject()->SetActive(false);
    auto* pool = bar->gameObject()->AddComponent<game::PooleableBehaviour>();
    pool->SetTemplate(item->gameObject());
    pool->SetContainer(bar);
    pagination_ = bar->gameObject()->AddComponent<game::UIPagination>();
    pagination_->pool = pool;
    bar->gameObject()->SetActive(true);
    pagination_->OnPageChanged.Add([this](game::UIPagination*, int p) { changed_.push_back(p); });
  }
  // Labels in bar order; a disabled button's label in brackets.
  std::string Drawn() const {
    // Brackets mark both the current page and edge buttons that lead nowhere, such as Previous on
    // the first page.
    std::string out;
    auto* bar = pagination_->transform();
    for (int i = 0; i < bar->childCount(); ++i) {
      engine::GameObject* go = bar->GetChild(i)->gameObject();
      // Inactive children are skipped, since buttons given back to the pool may still sit under
      // the bar.
      if (!go->activeSelf()) continue;
      auto* item = go->GetComponent<game::UIPaginationItem>();
      if (!out.empty()) out += ' ';
      out += item->Interactable() ? item->Text() : "[" + item->Text() + "]";
    }
    return out;
  }
  // Returns the first active match from the left, so with two ellipses it is the left one, and
  // null when no button has the label.
  engine::GameObject* ButtonLabelled(const std::string& text) const {
    auto* bar = pagination_->transform();
    for (int i = 0; i < bar->childCount(); ++i) {
      engine::GameObject* go = bar->GetChild(i)->gameObject();
      if (go->activeSelf() && go->GetComponent<game::UIPaginationItem>()->Text() == text) return go;
    }
    return nullptr;
  }
  game::UIPagination* pagination_ = nullptr;
  std::vector<int> changed_;
};

// Init(40) makes 10 pages, four to a page. Pages count from 0 while labels count from 1, so
// SelectPage(5) marks 6. Five pages are shown around the current one, plus the first two and last
// two.
TEST_F(Pagination, WindowsEdgesAndEllipsesPerPage) {
  pagination_->Init(40);
  EXPECT_EQ(pagination_->pages(), 10);
  EXPECT_EQ(Drawn(), "[Start] [Previous] [1] 2 3 4 5 ... 9 10 Next End");
  pagination_->SelectPage(5);
  // The window is 4 to 8. Just page 3 is left between it and the first two, so it is drawn instead
  // of an ellipsis, and 9 follows 8 directly.
  EXPECT_EQ(Drawn(), "Start Previous 1 2 3 4 5 [6] 7 8 9 10 Next End");
  pagination_->SelectPage(9);
  // At the end the window shifts to stay five wide, 6 to 10, and hides 3 to 5.
  EXPECT_EQ(Drawn(), "Start Previous 1 2 ... 6 7 8 9 [10] [Next] [End]");
  pagination_->Init(80);
  pagination_->SelectPage(10);
  // In the middle of 20 pages both sides have a gap: 3 to 8 and 14 to 18.
  EXPECT_EQ(Drawn(), "Start Previous 1 2 ... 9 10 [11] 12 13 ... 19 20 Next End");
}

TEST_F(Pagination, TappingButtonsSelectsTheirPages) {
  pagination_->Init(40);
  Step();
  // Looks the button up again for every tap, because a redraw may give a label to another pooled
  // button. A failed assertion leaves only this lambda, not the test.
  auto tap = [&](const std::string& label) {
    Step();  // the bar is laid out again after a redraw
    engine::GameObject* button = ButtonLabelled(label);
    ASSERT_NE(button, nullptr) << label;
    glm::vec3 c[4];
    engine::AsRectTransform(button->transform())->GetWorldCorners(c);
    // Corners 0 and 2 are diagonal, so their mean is the middle of the button.
    Tap(0, glm::vec2((c[0] + c[2]) * 0.5f));
    Step();
  };
  tap("Next");
  EXPECT_EQ(pagination_->CurrentPage(), 1);
  tap("End");
  EXPECT_EQ(pagination_->CurrentPage(), 9);
  tap("...");  // an ellipsis leads nowhere
  EXPECT_EQ(pagination_->CurrentPage(), 9);
  tap("Start");
  // The leading 0 comes from Init, and the tap on the ellipsis adds nothing.
  EXPECT_EQ(changed_, (std::vector<int>{0, 1, 9, 0}));
}

}  // namespace
