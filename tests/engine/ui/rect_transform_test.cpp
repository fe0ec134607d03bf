/*
 * Checks the arithmetic that ties anchors, pivot, size delta and anchored position to a rect's
 * local position, size and world corners. Each test sets some of these values and reads the others
 * back without stepping a frame, so changes have to reach children and grandchildren by the time
 * they are read. It covers resized parents, clones, reparented objects and the conversion between
 * screen and local points. World corners are compared after subtracting the parent's position
 * where the expected numbers are relative to the parent.
 */
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using engine::RectTransform;
using ui_test::UiTest;

// A failure is reported at the lines in here and not at the caller, which is why the loops below
// add a trace naming their case.
void ExpectVec(glm::vec2 actual, glm::vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

class RectTransformTest : public UiTest {
 protected:
  // A 200x100 parent with its pivot at the bottom left, at the canvas origin.
  RectTransform* Parent() {
    auto* p = Box("Parent", nullptr, {0, 0}, {200, 100});
    // With its pivot in the corner, the parent's local space starts at that corner, and a child's
    // local position reads as its distance from there.
    p->SetPivot({0, 0});
    return p;
  }
};

// The local position is a reference point plus the anchored position. That point is found by
// moving from the lower to the upper anchor by the pivot fraction: anchors at (1, 1) give (200,
// 100), and adding (-3, -4) gives (197, 96). The size is the anchor span plus the size delta, so a
// full stretch yields 200 + 10 by 100 + 20, while equal anchors leave the delta alone.
TEST_F(RectTransformTest, AnchoredPositionAndLocalPositionAreOneState) {
  struct Case {
    glm::vec2 anchorMin, anchorMax, pivot, anchored;
    glm::vec2 local;  // expected local x, y in the parent's space
    glm::vec2 size;   // expected rect size
  };
  // Parent rect: (0,0)-(200,100) in its local space.
  const Case cases[] = {
      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {10, 20}},
      {{0, 0}, {0, 0}, {0.5f, 0.5f}, {5, 7}, {5, 7}, {10, 20}},
      {{1, 1}, {1, 1}, {1, 1}, {-3, -4}, {197, 96}, {10, 20}},
      // Stretched: the reference point is the pivot point of the anchor span.
      {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {210, 120}},
      {{0, 0}, {1, 0}, {0, 0}, {2, 3}, {2, 3}, {210, 20}},
  };
  RectTransform* parent = Parent();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "anchors " << c.anchorMin.x << "," << c.anchorMin.y
                                      << " - " << c.anchorMax.x << "," << c.anchorMax.y);
    auto* child = engine::AsRectTransform(engine::CreateUIObject("C", parent)->transform());
    child->SetAnchorMin(c.anchorMin);
    child->SetAnchorMax(c.anchorMax);
    child->SetPivot(c.pivot);
    child->SetSizeDelta({10, 20});
    child->SetAnchoredPosition(c.anchored);
    ExpectVec(glm::vec2(child->localPosition()), c.local);
    ExpectVec(child->rect().size(), c.size);
    // Writing the plain transform's localPosition moves the anchored position with it.
    child->SetLocalPosition({c.local.x + 1, c.local.y - 2, 0});
    ExpectVec(child->anchoredPosition(), c.anchored + glm::vec2(1, -2));
  }
}

TEST_F(RectTransformTest, ParentResizeKeepsChildrenAnchoredAndStretchesRects) {
  RectTransform* parent = Parent();
  auto* corner = Box("Corner", parent, {0, 0}, {10, 10});
  corner->SetAnchorMin({1, 1});
  corner->SetAnchorMax({1, 1});
  corner->SetAnchoredPosition({-5, -5});
  auto* fill = Box("Fill", parent, {0, 0}, {0, 0});
  fill->SetAnchorMin({0, 0});
  fill->SetAnchorMax({1, 1});
  fill->SetSizeDelta({-20, -20});
  auto* grandchild = Box("GC", fill, {0, 0}, {4, 4});
  grandchild->SetAnchorMin({1, 0});
  grandchild->SetAnchorMax({1, 0});
  grandchild->SetAnchoredPosition({0, 0});

  // Done after the children are set up, so their stored values must be applied to the new size.
  // The corner child moves to 400 - 5 and 300 - 5; the stretched one becomes 400 - 20 by 300 - 20.
  parent->SetSizeDelta({400, 300});
  ExpectVec(corner->anchoredPosition(), {-5, -5});
  ExpectVec(glm::vec2(corner->localPosition()), {395, 295});
  ExpectVec(fill->rect().size(), {380, 280});
  // The grandchild follows its stretched parent's right edge.
  glm::vec3 c[4];
  grandchild->GetWorldCorners(c);
  glm::vec3 p = parent->position();
  // The stretched parent now spans 10 to 390, and its lower-right corner is at (390, 10). The
  // grandchild is centred there with a size of 4, hence the 2 taken off.
  EXPECT_NEAR(c[0].x - p.x, 390 - 2, 1e-3f);
  EXPECT_NEAR(c[0].y - p.y, 10 - 2, 1e-3f);
}

// The scale works outwards from the pivot in the centre: 40 * 2 = 80 wide around 100 gives 60 to
// 140. Other tests rely on this corner order, mainly on 0 as the lower left and 2 as the upper
// right.
TEST_F(RectTransformTest, WorldCornersRunBottomLeftTopLeftTopRightBottomRight) {
  auto* box = Box("B", nullptr, {100, 200}, {40, 20});
  box->SetLocalScale({2, 1, 1});
  glm::vec3 c[4];
  box->GetWorldCorners(c);
  ExpectVec(glm::vec2(c[0]), {60, 190});
  ExpectVec(glm::vec2(c[1]), {60, 210});
  ExpectVec(glm::vec2(c[2]), {140, 210});
  ExpectVec(glm::vec2(c[3]), {140, 190});
}

// Offsets run from the anchors to the rect's corners, so the upper right sits at (200 - 30, 100 -
// 15) = (170, 85).
TEST_F(RectTransformTest, OffsetsAndEdgeInsets) {
  RectTransform* parent = Parent();
  auto* r = engine::AsRectTransform(engine::CreateUIObject("R", parent)->transform());
  r->SetAnchorMin({0, 0});
  r->SetAnchorMax({1, 1});
  r->SetOffsetMin({10, 5});
  r->SetOffsetMax({-30, -15});
  glm::vec3 c[4];
  r->GetWorldCorners(c);
  glm::vec3 p = parent->position();
  ExpectVec(glm::vec2(c[0] - p), {10, 5});
  ExpectVec(glm::vec2(c[2] - p), {170, 85});
  ExpectVec(r->offsetMin(), {10, 5});
  ExpectVec(r->offsetMax(), {-30, -15});

  // Each call settles one axis and leaves the other alone. From the top the rect covers 100 - 10 -
  // 30 = 60 to 90, and from the right 200 - 5 - 50 = 145 to 195.
  r->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 10, 30);
  r->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Right, 5, 50);
  r->GetWorldCorners(c);
  ExpectVec(glm::vec2(c[0] - p), {145, 60});
  ExpectVec(glm::vec2(c[2] - p), {195, 90});

  r->SetAnchorMin({0, 0});
  r->SetAnchorMax({0.5f, 1});
  // The anchors now span half of 200, so reaching a width of 150 takes a size delta of 50.
  r->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 150);
  EXPECT_NEAR(r->rect().width, 150, 1e-3f);
  EXPECT_NEAR(r->sizeDelta().x, 50, 1e-3f);
}

// The anchor is the parent's upper-left corner, at (0, 100) in the new parent, so the same
// anchored (15, -15) becomes a local (15, 85).
TEST_F(RectTransformTest, CloneUnderAnotherParentKeepsAnchoredPosition) {
  RectTransform* parent = Parent();
  auto* templ = Box("Item", nullptr, {0, 0}, {20, 20});
  templ->SetAnchorMin({0, 1});
  templ->SetAnchorMax({0, 1});
  templ->SetAnchoredPosition({15, -15});
  auto* copy =
      engine::AsRectTransform(engine::Instantiate(templ->gameObject(), parent, false)->transform());
  ASSERT_NE(copy, nullptr);
  ExpectVec(copy->anchoredPosition(), {15, -15});
  ExpectVec(glm::vec2(copy->localPosition()), {15, 85});
  // Reparenting with the local values kept keeps the anchored position too.
  auto* other = Box("Other", nullptr, {0, 0}, {50, 50});
  copy->SetParent(other, false);
  ExpectVec(copy->anchoredPosition(), {15, -15});
}

// A stretched template (a window filling its parent, a stretched content panel inset by 10,
// a 20 x 20 badge in the panel's upper-right corner) copied into a 200 x 100 parent: the badge
// sits in the new parent's corner whether the copy is made under it or moved there after.
TEST_F(RectTransformTest, ChildrenOfAStretchedCopyFollowItsNewParent) {
  // Offsets point inwards on both sides: positive at the lower left, negative at the upper right.
  auto stretch = [](RectTransform* r, float inset) {
    r->SetAnchorMin({0, 0});
    r->SetAnchorMax({1, 1});
    r->SetOffsetMin({inset, inset});
    r->SetOffsetMax({-inset, -inset});
  };
  // Much smaller than the later parent: here the content panel is only 40 by 20. A copy that kept
  // sizes worked out under this holder would put the badge in the wrong place.
  auto* holder = Box("Holder", nullptr, {500, 500}, {60, 40});
  auto* templ = Box("Window", holder, {0, 0}, {0, 0});
  stretch(templ, 0);
  auto* content = Box("Content", templ, {0, 0}, {0, 0});
  stretch(content, 10);
  auto* badge = Box("Badge", content, {0, 0}, {20, 20});
  badge->SetAnchorMin({1, 1});
  badge->SetAnchorMax({1, 1});
  badge->SetPivot({1, 1});
  badge->SetAnchoredPosition({0, 0});

  for (const bool parentedByInstantiate : {true, false}) {
    SCOPED_TRACE(parentedByInstantiate ? "made under the parent" : "moved under it after");
    RectTransform* parent = Parent();
    engine::GameObject* copy = parentedByInstantiate
                                   ? engine::Instantiate(templ->gameObject(), parent, false)
                                   : engine::Instantiate(templ->gameObject());
    // In this round the copy first exists without the new parent, so the move itself has to carry
    // the new size down two levels to the badge.
    if (!parentedByInstantiate) copy->transform()->SetParent(parent, false);
    auto* copied = engine::AsRectTransform(copy->transform()->Find("Content/Badge"));
    ASSERT_NE(copied, nullptr);
    glm::vec3 c[4];
    copied->GetWorldCorners(c);
    const glm::vec3 p = parent->position();
    // The content spans (10, 10) to (190, 90) in the new parent, and the badge hangs by its
    // upper-right corner at (190, 90), 20 wide and high.
    ExpectVec(glm::vec2(c[0] - p), {170, 70});
    ExpectVec(glm::vec2(c[2] - p), {190, 90});
    ExpectVec(copied->anchoredPosition(), {0, 0});
  }
}

TEST_F(RectTransformTest, ScreenPointToLocalPointOnOverlayCanvas) {
  auto* box = Box("B", nullptr, {300, 200}, {100, 50});
  glm::vec2 local;
  ASSERT_TRUE(engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(box, {310, 190},
                                                                               nullptr, local));
  // The local point is measured from the pivot at (300, 200): 310 - 300 = 10 and 190 - 200 = -10.
  ExpectVec(local, {10, -10});
  // The box covers 250 to 350 by 175 to 225, so this is its exact upper-right corner. Edges count
  // as inside, while one pixel further at 351 does not.
  EXPECT_TRUE(engine::RectTransformUtility::RectangleContainsScreenPoint(box, {350, 225}));
  EXPECT_FALSE(engine::RectTransformUtility::RectangleContainsScreenPoint(box, {351, 200}));
  // Without a camera, world units on an overlay canvas are screen pixels and the position comes
  // back unchanged.
  ExpectVec(engine::RectTransformUtility::WorldToScreenPoint(nullptr, box->position()), {300, 200});
}

}  // namespace
