/*
 * Drags rows of a recycling list with the pointer and checks when a drag scrolls the list and when
 * it carries a row out. Leaving the list's rectangle takes a cursor from one pool and disables the
 * list; a release outside gives the cursor back and takes a drop with the same row from the other
 * pool. SetUp binds 40 rows, then attaches the manager with both pools.
 */
#include "game/ui/widgets/lists/better_scroll_rect_cursor.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "tests/game/ui/widgets/lists/list_fixture.h"

namespace {

using list_tests::MakeRows;
using list_tests::Row;

class RowDrop : public game::BetterScrollRectDrop<Row> {};
class RowCursor : public game::BetterScrollRectCursor<RowDrop, Row> {};
class DraggableRow : public game::ScrollCursorItem<RowCursor, RowDrop, Row> {
 public:
  void SetData(const std::shared_ptr<Row>& row) override {
    ScrollCursorItem::SetData(row);
    // Gives the view its row's height for the layout; without a row the view keeps its last size.
    if (row) engine::AsRectTransform(transform())->SetSizeDelta(row->Size());
  }
};

// The list of the fixture (x 300..500, y 150..450, rows 50 high) with rows that can be dragged
// out, and the cursor and drop pools over containers that span the screen from its bottom-left
// corner.
class CursorTest : public list_tests::ListScene {
 protected:
  void SetUp() override {
    MakeList<DraggableRow>({});
    adapter_ = std::make_shared<game::ListAdapter<Row>>(content_, MakeRows(40));
    list_->Init(adapter_);
    manager_ = list_->gameObject()->AddComponent<game::BetterScrollRectCursorManager>();
    manager_->cursorPool = Pool<RowCursor>("Cursors");
    manager_->dropPool = Pool<RowDrop>("Drops");
    Frames();
  }
  template <class T>
  game::PooleableBehaviour* Pool(std::string_view name) {
    engine::RectTransform* container = Box(name, {0, 0}, {800, 600});
    // With the pivot in the corner, an item's local position equals the pointer's screen position,
    // which lets the tests compare the two directly.
    container->SetPivot({0, 0});
    container->SetAnchoredPosition({0, 0});
    engine::GameObject* item = engine::World::Require().CreateAssetObject(std::string(name));
    item->AddComponent<engine::RectTransform>()->SetSizeDelta({100, 50});
    item->AddComponent<T>();
    engine::GameObject* go = engine::GameObject::Create(std::string(name) + "Pool");
    // Held inactive until the template and container are set.
    go->SetActive(false);
    auto* pool = go->AddComponent<game::PooleableBehaviour>();
    pool->SetTemplate(item);
    pool->SetContainer(container);
    go->SetActive(true);
    return pool;
  }
  template <class T>
  std::vector<T*> Live(std::string_view pool) const {
    // A name other than "Cursors" reads the drop pool.
    return (pool == "Cursors" ? manager_->cursorPool : manager_->dropPool)->GetUsedItems<T>();
  }
  static glm::vec2 At(const engine::Component* c) {
    return glm::vec2(c->transform()->localPosition());
  }

  std::shared_ptr<game::ListAdapter<Row>> adapter_;
  game::BetterScrollRectCursorManager* manager_ = nullptr;
};

TEST_F(CursorTest, DraggedOutRowMakesACursorThatDropsOutside) {
  // The list's top edge is at y = 450, so row 0 spans 400..450 and 425 is its middle.
  PointerDown({400, 425});  // row 0
  Drag({400, 445});
  Drag({400, 440});
  EXPECT_TRUE(Live<RowCursor>("Cursors").empty()) << "inside the list: a scroll";
  // The right edge is at x = 500, so 600 lies outside.
  Drag({600, 440});  // out of the list
  ASSERT_EQ(Live<RowCursor>("Cursors").size(), 1u);
  RowCursor* cursor = Live<RowCursor>("Cursors")[0];
  EXPECT_EQ(cursor->Data()->id, 0);
  EXPECT_EQ(At(cursor), glm::vec2(600, 440));
  EXPECT_FALSE(list_->IsEnabled());
  Drag({650, 400});
  EXPECT_EQ(At(cursor), glm::vec2(650, 400)) << "follows by the pointer's deltas";
  PointerUp({650, 400});
  EXPECT_TRUE(Live<RowCursor>("Cursors").empty());
  ASSERT_EQ(Live<RowDrop>("Drops").size(), 1u);
  EXPECT_EQ(Live<RowDrop>("Drops")[0]->Data()->id, 0);
  EXPECT_EQ(At(Live<RowDrop>("Drops")[0]), glm::vec2(650, 400));
  EXPECT_TRUE(list_->IsEnabled());
}

TEST_F(CursorTest, ComingBackKeepsTheCursorAndAReleaseInsideDropsNothing) {
  PointerDown({400, 375});  // row 1
  Drag({400, 395});
  Drag({200, 395});
  ASSERT_EQ(Live<RowCursor>("Cursors").size(), 1u);
  Seconds(4.0f);  // the list's own inertia from before the cancel runs out
  // Read after the inertia has run out, so a later change could come only from the drags below.
  const glm::vec2 content = content_->anchoredPosition();
  Drag({400, 395});
  // Moves 95 pixels inside the list, enough to scroll it if it still followed the pointer.
  Drag({400, 300});
  EXPECT_EQ(content_->anchoredPosition(), content) << "the list no longer scrolls";
  EXPECT_EQ(Live<RowCursor>("Cursors").size(), 1u);
  PointerUp({400, 300});
  EXPECT_TRUE(Live<RowCursor>("Cursors").empty());
  EXPECT_TRUE(Live<RowDrop>("Drops").empty());
}

TEST_F(CursorTest, ADragInsideTheListScrollsIt) {
  DragBy(200);
  EXPECT_TRUE(Live<RowCursor>("Cursors").empty());
  // 200 pixels are four rows of 50, so the first view no longer shows row 0.
  EXPECT_GT(list_->startIndex(), 0);
  EXPECT_EQ(Shown(), Window(list_->startIndex(), 8, 40));
}

}  // namespace
