/*
 * Scrolls a view by injected touches, wheel events and direct calls, then reads the content's
 * anchored y to see how far it moved. The content is 1000 high in a view 200 high, so y runs from
 * 0 at the top to 800 at the bottom. Each test starts with the content at rest at the top, after
 * one frame has run in the constructor. Touches and wheel events are only injected, so a Step has
 * to follow before their effect can be checked.
 */
#include "engine/ui/scroll_rect.h"

#include <gtest/gtest.h>

#include "engine/ui/mask.h"
#include "engine/ui/slider.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using engine::ScrollRect;
using engine::TouchPhase;
using ui_test::UiTest;

// A 200x200 vertical scroll view at (400, 300) over 1000 units of content.
class ScrollRectTest : public UiTest {
 protected:
  ScrollRectTest() {
    auto* view = Box("Scroll View", nullptr, {400, 300}, {200, 200});
    view->gameObject()->AddComponent<engine::Image>();
    view->gameObject()->AddComponent<engine::RectMask2D>();
    scroll_ = view->gameObject()->AddComponent<ScrollRect>();
    content_ = engine::AsRectTransform(engine::CreateUIObject("Content", view)->transform());
    // Anchors and pivot sit on the view's top edge, so the content hangs from it and a larger y
    // moves it up. The anchors span the view's width, so a size delta of 0 in x means as wide as
    // the view, while 1000 in y is the whole height.
    content_->SetAnchorMin({0, 1});
    content_->SetAnchorMax({1, 1});
    content_->SetPivot({0.5f, 1});
    content_->SetSizeDelta({0, 1000});
    content_->SetAnchoredPosition({0, 0});
    scroll_->content = engine::Ref<engine::RectTransform>(content_);
    scroll_->horizontal = false;
    Step();
  }
  float y() const { return content_->anchoredPosition().y; }
  // Drags from (400, 300) by `dy` in `frames` equal steps, without releasing.
  void Drag(float dy, int frames) {
    // The press gets a frame of its own, so the drag has a start position before the first move
    // arrives.
    Touch(0, {400, 300}, TouchPhase::Began);
    Step();
    for (int i = 1; i <= frames; ++i) {
      Touch(0, {400, 300 + dy * static_cast<float>(i) / static_cast<float>(frames)},
            TouchPhase::Moved);
      Step();
    }
  }
  void Release(float dy) {
    Touch(0, {400, 300 + dy}, TouchPhase::Ended);
    Step();
  }

  ScrollRect* scroll_ = nullptr;
  engine::RectTransform* content_ = nullptr;
};

TEST_F(ScrollRectTest, DragMovesContentAndInertiaDecaysAfterRelease) {
  Drag(100, 5);
  EXPECT_TRUE(scroll_->isDragging());
  // The content follows from where the drag began (past the threshold, after the first step).
  EXPECT_NEAR(y(), 80, 1e-3f);
  // The finger covers 20 units in each sixtieth of a second, 1200 units a second, so 300 is a
  // loose lower limit.
  EXPECT_GT(scroll_->velocity().y, 300.0f);  // measured while dragging
  Release(100);
  float lastY = y(), lastV = scroll_->velocity().y;
  EXPECT_FALSE(scroll_->isDragging());
  for (int i = 0; i < 30; ++i) {
    Step();
    EXPECT_GE(y(), lastY);
    EXPECT_LT(scroll_->velocity().y, lastV);
    lastY = y();
    lastV = scroll_->velocity().y;
  }
  EXPECT_GT(y(), 150.0f);  // it coasted
  // Ten seconds of frames: the speed has to end at exactly zero, not just become small, with the
  // content still within its 800 units.
  Step(600);
  EXPECT_EQ(scroll_->velocity(), glm::vec2(0.0f));
  EXPECT_LE(y(), 800.0f + 1e-3f);
}

TEST_F(ScrollRectTest, ElasticContentPulledPastTheEdgeSpringsBack) {
  Drag(-100, 5);
  // Rubber band: the content follows less than the finger.
  EXPECT_LT(y(), 0.0f);
  EXPECT_GT(y(), -100.0f);
  Release(-100);
  Step(60);
  EXPECT_NEAR(y(), 0.0f, 0.5f);
  EXPECT_EQ(scroll_->velocity().y, 0.0f);
}

TEST_F(ScrollRectTest, ClampedContentNeverPassesTheEdges) {
  scroll_->movementType = ScrollRect::MovementType::Clamped;
  Drag(-100, 5);
  EXPECT_NEAR(y(), 0.0f, 1e-3f);
  Release(-100);
  // At 5000 units a second the content would cross its 800 units within a few frames, so the
  // bottom edge has to stop it, at normalized position 0.
  scroll_->SetVelocity({0, 5000});  // velocity is writable: a fling
  Step(120);
  EXPECT_NEAR(y(), 800.0f, 1e-3f);
  EXPECT_NEAR(scroll_->verticalNormalizedPosition(), 0.0f, 1e-4f);
}

TEST_F(ScrollRectTest, NormalizedPositionScrollbarAndStopMovement) {
  auto* barRt = Box("Bar", nullptr, {520, 300}, {20, 200});
  auto* bar = barRt->gameObject()->AddComponent<engine::Scrollbar>();
  bar->direction = engine::SliderDirection::BottomToTop;
  scroll_->SetVerticalScrollbar(bar);
  std::vector<glm::vec2> values;
  scroll_->onValueChanged.AddListener([&](glm::vec2 v) { values.push_back(v); });

  EXPECT_NEAR(scroll_->verticalNormalizedPosition(), 1.0f, 1e-4f);
  // Normalized 1 is the top and 0 the bottom, so 0.25 gives y = 800 * (1 - 0.25) = 600. The bar's
  // size below is the visible share, 200 / 1000 = 0.2.
  scroll_->SetVerticalNormalizedPosition(0.25f);
  EXPECT_NEAR(y(), 600.0f, 1e-3f);
  Step();
  ASSERT_FALSE(values.empty());
  EXPECT_NEAR(values.back().y, 0.25f, 1e-4f);
  EXPECT_NEAR(bar->value(), 0.25f, 1e-4f);
  EXPECT_NEAR(bar->size(), 0.2f, 1e-4f);
  // A code write on the scrollbar scrolls the view.
  bar->SetValue(1.0f);
  EXPECT_NEAR(y(), 0.0f, 1e-3f);

  scroll_->SetVelocity({0, 1000});
  // The velocity is cleared before a frame can use it, so ten frames later the content is still at
  // the top.
  scroll_->StopMovement();
  Step(10);
  EXPECT_NEAR(y(), 0.0f, 1e-3f);
}

TEST_F(ScrollRectTest, WheelScrollsAndItemsThatDragHideTheDragFromTheList) {
  engine_.input().InjectMousePosition({400, 300});
  engine_.input().InjectScroll({0, -2});
  Step();
  EXPECT_NEAR(y(), 2.0f * scroll_->scrollSensitivity, 1e-3f);
  scroll_->movementType = ScrollRect::MovementType::Clamped;

  // An item with its own drag handler takes the drag: the list stays put.
  auto* item = Target("Item", content_, {100, -50}, {200, 100});
  auto* itemRt = engine::AsRectTransform(item->transform());
  itemRt->SetAnchorMin({0, 1});
  itemRt->SetAnchorMax({0, 1});
  float before = y();
  Touch(1, {400, 350}, TouchPhase::Began);
  Step();
  Touch(1, {400, 380}, TouchPhase::Moved);
  Step();
  EXPECT_NEAR(y(), before, 1e-3f);
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "Item.begindrag"), 1);
  // A subclass-style forward of the drag to the list scrolls it.
  engine::PointerEventData data(&events());
  data.position = {400, 380};
  // Called directly, the handlers skip the event system's drag threshold, so the full 20 units
  // from 380 to 400 count.
  scroll_->OnBeginDrag(data);
  data.position = {400, 400};
  scroll_->OnDrag(data);
  scroll_->OnEndDrag(data);
  EXPECT_NEAR(y(), before + 20, 1e-3f);
}

}  // namespace
