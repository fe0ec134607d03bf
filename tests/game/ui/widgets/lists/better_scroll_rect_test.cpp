#include "game/ui/widgets/lists/better_scroll_rect.h"

#include <gtest/gtest.h>

#include "tests/game/ui/widgets/lists/list_fixture.h"

namespace {

using list_tests::MakeRows;
using list_tests::Row;

// Rows of 50 in a list 300 high: six fill the viewport, two spare ones follow.
class BetterScrollRectTest : public list_tests::ListScene {
 protected:
  std::shared_ptr<game::ListAdapter<Row>> Bind(int rows) { return Bind(rows, Options{}); }
  std::shared_ptr<game::ListAdapter<Row>> Bind(int rows, Options options) {
    MakeList(options);
    adapter_ = std::make_shared<game::ListAdapter<Row>>(content_, MakeRows(rows));
    list_->Init(adapter_);
    Frames();
    return adapter_;
  }
  void ExpectConsistent() {
    const int count = adapter_->DataCount();
    const int views = adapter_->ChildCount();
    EXPECT_LE(pool_->UsedItemCount(), 8);
    EXPECT_EQ(Shown(), Window(list_->startIndex(), views, count));
    EXPECT_EQ((list_->startIndex() + views - 1) % count, list_->endIndex());
  }
  std::shared_ptr<game::ListAdapter<Row>> adapter_;
};

TEST_F(BetterScrollRectTest, EmptyAdapterMakesNoViewAndNeverScrolls) {
  Bind(0);
  EXPECT_TRUE(list_->contentFits());
  EXPECT_TRUE(Shown().empty());
  DragBy(100);
  EXPECT_TRUE(Shown().empty());
}

TEST_F(BetterScrollRectTest, ViewsForTheViewportAndTwoSpares) {
  struct Case {
    int rows;
    float height;
    int views;
    bool fits;
  };
  const Case cases[] = {
      {10000, 50, 8, false},
      {4, 50, 4, true},
      {6, 50, 6, false},  // exactly as long as the viewport: does not fit, so it recycles
      {7, 50, 7, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    MakeList();
    adapter_ = std::make_shared<game::ListAdapter<Row>>(content_, MakeRows(c.rows, c.height));
    list_->Init(adapter_);
    Frames();
    EXPECT_EQ(static_cast<int>(Shown().size()), c.views);
    EXPECT_EQ(list_->contentFits(), c.fits);
    EXPECT_EQ(list_->endIndex(), c.views - 1);
    engine::Object::Destroy(list_->gameObject());
    engine::Object::Destroy(pool_->gameObject());
    Frames();
  }
}

TEST_F(BetterScrollRectTest, DraggingRecyclesViewsAndStopsAtBothEnds) {
  Bind(20);
  DragBy(260);  // up: later rows come in
  EXPECT_GT(list_->startIndex(), 0);
  ExpectConsistent();
  DragBy(2000);
  Seconds(1.0f);
  EXPECT_EQ(list_->endIndex(), 19) << "stops at the last row";
  ExpectConsistent();
  DragBy(-2000);
  Seconds(1.0f);
  EXPECT_EQ(list_->startIndex(), 0) << "and back at the first";
  ExpectConsistent();
}

TEST_F(BetterScrollRectTest, FlingAndWheelCarryTheWindowThroughALongList) {
  Bind(10000);
  // A quick swipe: the list goes on with its inertia after the release.
  glm::vec2 p{400, 200};
  PointerDown(p);
  for (int i = 0; i < 5; ++i) Drag(p += glm::vec2(0, 40));
  PointerUp(p);
  const int released = list_->startIndex();
  Seconds(1.0f);
  EXPECT_GT(list_->startIndex(), released);
  ExpectConsistent();
  // The wheel scrolls back toward the start.
  const int before = list_->startIndex();
  engine_.input().InjectMousePosition({400, 300});
  Frames();
  for (int i = 0; i < 10; ++i) {
    engine_.input().InjectScroll({0, 30});
    Frames();
  }
  EXPECT_LT(list_->startIndex(), before);
  ExpectConsistent();
}

TEST_F(BetterScrollRectTest, ScrollbarReadsOneAtTheStart) {
  Bind(40, {.scrollbar = true});
  EXPECT_FLOAT_EQ(bar_->value(), 1.0f);
  EXPECT_NEAR(bar_->size(), 300.0f / 2000.0f, 1e-4f);
  // The bar's first callback (the list's own first write) moved nothing.
  EXPECT_EQ(list_->startIndex(), 0);
  EXPECT_EQ(content_->anchoredPosition(), glm::vec2(0.0f));
}

// The bar's handle runs 255 of the bar's 300 pixels; the list has 1,700 units beyond its view.
// A jump of the handle, also over more rows than there are views, brings the list to the row
// the bar points at, and the list does not spring back from it.
TEST_F(BetterScrollRectTest, ScrollbarJumpsReachTheirRow) {
  Bind(40, {.scrollbar = true});
  // Where the pointer holds the handle for a bar value (beyond 0 or 1: past the bar's ends).
  const glm::vec2 start = CentreOf("Handle");
  auto at = [&](float value) { return start - glm::vec2(0, (1.0f - value) * 255.0f); };
  PointerDown(start);
  Drag(at(0.9f));  // 170 units on: row 3 at the top
  Seconds(1.0f);
  EXPECT_NEAR(bar_->value(), 0.9f, 1e-2f);
  EXPECT_GE(list_->startIndex(), 2);
  EXPECT_LE(list_->startIndex(), 4);
  ExpectConsistent();
  Drag(at(-1.0f));  // to the last row, more rows than there are views
  Seconds(1.0f);
  EXPECT_EQ(list_->endIndex(), 39);
  EXPECT_NEAR(bar_->value(), 0.0f, 1e-3f);
  ExpectConsistent();
  Drag(at(0.5f));  // back to the middle: 850 units on, row 17 at the top
  Seconds(1.0f);
  EXPECT_NEAR(bar_->value(), 0.5f, 1e-2f);
  EXPECT_GE(list_->startIndex(), 15);
  EXPECT_LE(list_->startIndex(), 17);
  ExpectConsistent();
  Drag(at(2.0f));  // and to the first row
  PointerUp(at(2.0f));
  Seconds(1.0f);
  EXPECT_EQ(list_->startIndex(), 0);
  EXPECT_NEAR(bar_->value(), 1.0f, 1e-3f);
  EXPECT_NEAR(content_->anchoredPosition().y, 0.0f, 0.5f);
  ExpectConsistent();
}

TEST_F(BetterScrollRectTest, LoopModeWrapsBothWaysAndHidesTheScrollbar) {
  Bind(10, {.loop = true, .scrollbar = true});
  EXPECT_FALSE(bar_->gameObject()->activeSelf());
  DragBy(-120);  // down: earlier rows, which wrap to the last ones
  EXPECT_GE(list_->startIndex(), 7) << "before row 0 come the last rows";
  ExpectConsistent();
  const int before = list_->startIndex();
  DragBy(700);  // up: on past the last row to the first ones
  EXPECT_LT(list_->startIndex(), before);
  ExpectConsistent();
}

TEST_F(BetterScrollRectTest, DataChangesResizeTheViews) {
  auto adapter = Bind(3);
  EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2}));
  auto more = MakeRows(20);
  adapter->AddRange(list_tests::Rows(more->begin() + 3, more->end()));
  EXPECT_EQ(Shown(), Window(0, 8, 20)) << "until it overflows, then two spare ones";
  EXPECT_FALSE(list_->contentFits());
  DragBy(300);
  const int start = list_->startIndex();
  adapter->Remove(adapter->Get(19));
  ExpectConsistent();
  for (int i = 0; i < 16; ++i) adapter->RemoveAt(0);
  EXPECT_EQ(Shown(), (std::vector<int>{16, 17, 18})) << start;
  EXPECT_TRUE(list_->contentFits());
  EXPECT_EQ(list_->startIndex(), 0);
  EXPECT_EQ(content_->anchoredPosition(), glm::vec2(0.0f)) << "back at the start";
}

TEST_F(BetterScrollRectTest, FilterAndSortRebindTheWindow) {
  MakeList();
  auto filtered = std::make_shared<game::FilteredListAdapter<Row>>(content_, MakeRows(100));
  list_->Init<Row>(filtered);
  Frames();
  DragBy(200);
  ASSERT_GT(list_->startIndex(), 0);
  filtered->SetFilter([](const auto& r) { return r->id % 10 == 0; });  // ten rows
  Frames();
  EXPECT_EQ(filtered->DataCount(), 10);
  EXPECT_LE(pool_->UsedItemCount(), 8);
  const std::vector<int> shown = Shown();
  ASSERT_FALSE(shown.empty());
  for (int id : shown) EXPECT_EQ(id % 10, 0) << "only rows that pass";
  filtered->SetFilter([](const auto& r) { return r->id < 3; });
  Seconds(1.0f);  // what is left of the drag's inertia runs out
  EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2}));
  EXPECT_NEAR(content_->anchoredPosition().y, 0.0f, 0.5f) << "fits: back at the start";
  filtered->SetSortComparison([](const auto& a, const auto& b) { return a->id > b->id; });
  EXPECT_EQ(Shown(), (std::vector<int>{2, 1, 0})) << "the views follow the sorted order";
}

}  // namespace
