/*
 * Checks how layout groups size and place their children and how a fitter sizes its own object
 * from them. The tests build a container, give its children preferred and flexible sizes, and then
 * either rebuild the layout directly or step a frame so that marked layouts rebuild by themselves.
 * Results are read as top-left corners with y pointing down, the direction in which the groups
 * fill. All sizes come from layout elements, text or the grid's cell size, so expected positions
 * can be added up by hand.
 */
#include <gtest/gtest.h>

#include "engine/ui/content_size_fitter.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using engine::RectTransform;
using ui_test::UiTest;

class LayoutTest : public UiTest {
 protected:
  // A container with its top-left corner at (0, 600) on the canvas.
  RectTransform* Container(glm::vec2 size) {
    // The anchored position places the pivot. It is given again with the pivot at the top left, so
    // that corner stays at (0, 600) and a taller list grows downwards.
    auto* c = Box("List", nullptr, {0, 600}, size);
    c->SetPivot({0, 1});
    c->SetAnchoredPosition({0, 600});
    return c;
  }
  RectTransform* Child(RectTransform* parent, const std::string& name, glm::vec2 size) {
    auto* rt = engine::AsRectTransform(engine::CreateUIObject(name, parent)->transform());
    rt->SetSizeDelta(size);
    return rt;
  }
  // A flexible size of -1 stands for not set, so by default a child claims no share of the
  // surplus.
  engine::LayoutElement* Element(RectTransform* rt, float pw, float ph, float fw = -1,
                                 float fh = -1) {
    auto* e = rt->gameObject()->AddComponent<engine::LayoutElement>();
    e->SetPreferredWidth(pw);
    e->SetPreferredHeight(ph);
    e->SetFlexibleWidth(fw);
    e->SetFlexibleHeight(fh);
    return e;
  }
  // Top-left corner of a child relative to its parent's top-left corner (y down).
  static glm::vec2 TopLeft(const RectTransform* rt) {
    // Corner 1 is the top left. World y points up, so the subtraction is turned round for y: a
    // parent top at 600 and a child top at 595 give 5.
    glm::vec3 c[4], p[4];
    rt->GetWorldCorners(c);
    engine::AsRectTransform(rt->parent())->GetWorldCorners(p);
    return {c[1].x - p[1].x, p[1].y - c[1].y};
  }
};

// Padding reads left, right, top, bottom. B starts at 5 + 30 + 4 = 39, so the two children that
// are left out take neither room nor spacing, and the width is 300 - 10 - 20 = 270.
TEST_F(LayoutTest, VerticalGroupStacksChildrenWithPaddingSpacingAndIgnoresOptOuts) {
  auto* list = Container({300, 1000});
  auto* group = list->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
  group->SetPadding({10, 20, 5, 0});
  group->SetSpacing(4);
  // Keeps the children at their preferred heights instead of sharing out the free height of the
  // list.
  group->childForceExpandHeight = false;
  auto* a = Child(list, "A", {0, 0});
  Element(a, 50, 30);
  auto* skipped = Child(list, "Skipped", {10, 10});
  Element(skipped, 10, 10)->SetIgnoreLayout(true);
  auto* b = Child(list, "B", {0, 0});
  Element(b, 80, 40);
  auto* hidden = Child(list, "Hidden", {0, 0});
  hidden->gameObject()->SetActive(false);
  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(list);

  EXPECT_EQ(TopLeft(a), glm::vec2(10, 5));
  EXPECT_EQ(TopLeft(b), glm::vec2(10, 39));
  // Across the axis children fill the inner width (force-expand width is on).
  EXPECT_FLOAT_EQ(a->rect().width, 270);
  EXPECT_FLOAT_EQ(b->rect().height, 40);
  EXPECT_FLOAT_EQ(group->preferredHeight(), 5 + 30 + 4 + 40);
}

// The preferred widths use 200 of 400. The surplus of 200 is split 1 to 3, adding 50 to A and 150
// to B, so B begins where A ends, at 150.
TEST_F(LayoutTest, HorizontalGroupSharesSurplusByFlexibleSizeAndAligns) {
  auto* row = Container({400, 100});
  auto* group = row->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
  group->childForceExpandWidth = false;
  group->childForceExpandHeight = false;
  auto* a = Child(row, "A", {0, 0});
  Element(a, 100, 20, 1);
  auto* b = Child(row, "B", {0, 0});
  Element(b, 100, 20, 3);
  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(row);
  EXPECT_FLOAT_EQ(a->rect().width, 150);
  EXPECT_FLOAT_EQ(b->rect().width, 250);
  EXPECT_EQ(TopLeft(b), glm::vec2(150, 0));

  // Without flexible sizes the children keep their preferred size and follow the alignment.
  Element(Child(row, "unused", {0, 0}), 0, 0)->SetIgnoreLayout(true);
  a->gameObject()->GetComponent<engine::LayoutElement>()->SetFlexibleWidth(-1);
  b->gameObject()->GetComponent<engine::LayoutElement>()->SetFlexibleWidth(-1);
  // With 200 left over, right alignment starts the children at 400 - 200 = 200, and the middle
  // puts them at (100 - 20) / 2 = 40 down.
  group->SetChildAlignment(engine::TextAnchor::MiddleRight);
  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(row);
  EXPECT_EQ(TopLeft(a), glm::vec2(200, 40));
  EXPECT_EQ(TopLeft(b), glm::vec2(300, 40));
}

// Two columns need 100 + 10 + 100 = 210 and three would need 320. Cell 4 is therefore the first of
// the third row, at 2 * (50 + 5) = 110. The children's own size of 1 by 1 is replaced by the cell
// size.
TEST_F(LayoutTest, GridFillsRowsFromItsStartCorner) {
  auto* grid = Container({250, 400});
  auto* g = grid->gameObject()->AddComponent<engine::GridLayoutGroup>();
  g->cellSize = {100, 50};
  g->spacing = {10, 5};
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 5; ++i) cells.push_back(Child(grid, "C" + std::to_string(i), {1, 1}));
  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(grid);
  // Two columns fit in 250.
  EXPECT_EQ(TopLeft(cells[0]), glm::vec2(0, 0));
  EXPECT_EQ(TopLeft(cells[1]), glm::vec2(110, 0));
  EXPECT_EQ(TopLeft(cells[2]), glm::vec2(0, 55));
  EXPECT_EQ(TopLeft(cells[4]), glm::vec2(0, 110));
  EXPECT_EQ(cells[3]->rect().size(), glm::vec2(100, 50));
  g->startCorner = engine::GridLayoutGroup::Corner::UpperRight;
  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(grid);
  // Starting from the right mirrors the cells within the 210 wide block of columns; the block
  // itself stays at the left, so the first cell is at 110 and not at 250 - 100 = 150.
  EXPECT_EQ(TopLeft(cells[0]), glm::vec2(110, 0));
}

// Two lines of text at size 20 make 40. The new child adds 25, but only once the frame has been
// stepped: until then the height still reads 40, then 65.
TEST_F(LayoutTest, FitterGrowsContentAndChangesRebuildAfterLateUpdate) {
  auto* list = Container({200, 10});
  auto* group = list->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
  group->childForceExpandHeight = false;
  auto* fitter = list->gameObject()->AddComponent<engine::ContentSizeFitter>();
  fitter->SetVerticalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
  auto* label = Child(list, "Label", {0, 0});
  auto* text = label->gameObject()->AddComponent<engine::Text>();
  text->SetFontSize(20);
  text->SetText("one\ntwo");
  Step();
  EXPECT_FLOAT_EQ(list->rect().height, 40);
  // Adding a child marks the layout; it is rebuilt at the end of the frame.
  auto* more = Child(list, "More", {0, 0});
  Element(more, 10, 25);
  EXPECT_FLOAT_EQ(list->rect().height, 40);
  Step();
  EXPECT_FLOAT_EQ(list->rect().height, 65);
  EXPECT_EQ(TopLeft(more), glm::vec2(0, 40));
  // Re-ordering siblings re-lays them out.
  more->SetAsFirstSibling();
  Step();
  EXPECT_EQ(TopLeft(more), glm::vec2(0, 0));
  EXPECT_EQ(TopLeft(label), glm::vec2(0, 25));
}

// The holder offers no layout input, so a measuring pass that stopped there would never reach the
// inner group, which would then place its children from an outdated list.
TEST_F(LayoutTest, GroupsBelowAFitterOnlyObjectAreMeasuredBeforeTheyArePlaced) {
  auto* list = Container({200, 300});
  list->gameObject()->AddComponent<engine::VerticalLayoutGroup>()->childForceExpandHeight = false;
  // A child that only fits itself (no layout input of its own), holding a group.
  auto* holder = Child(list, "Holder", {200, 50});
  holder->gameObject()->AddComponent<engine::ContentSizeFitter>();
  auto* inner = Child(holder, "Inner", {200, 100});
  auto* innerGroup = inner->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
  innerGroup->childForceExpandHeight = false;
  std::vector<RectTransform*> rows;
  // The rows are kept so that one can be destroyed between the two rebuilds.
  for (int i = 0; i < 3; ++i) Element(rows.emplace_back(Child(inner, "Row", {0, 0})), 10, 20);
  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(list);
  // Remove a row and rebuild from the top: the inner group must not place the removed row.
  engine::Object::DestroyImmediate(rows.back()->gameObject());
  // The pointer is dead once its object is destroyed, so it is dropped before the rows are used
  // again.
  rows.pop_back();
  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(list);
  EXPECT_EQ(TopLeft(rows[1]), glm::vec2(0, 20));
}

}  // namespace
