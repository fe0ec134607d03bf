/*
 * Checks the Transform helpers, the matrix decomposition and the rect and vector helpers against
 * values worked out by hand. The fixture tests build small hierarchies through Make and then read
 * the results back from the transforms themselves. Values that are merely stored are compared
 * exactly, while those that pass through rotations go through ExpectNear. The last test needs no
 * objects and so runs without the engine fixture.
 */
#include "game/foundation/extensions/transform_extensions.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/foundation/extensions/matrix4x4_extensions.h"
#include "game/foundation/extensions/rect_extensions.h"
#include "game/foundation/extensions/vector_extensions.h"
#include "tests/common/glm_expect.h"
#include "tests/game/foundation/extensions/engine_fixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Transform;
using TE = TransformExtensions;

using test_support::ExpectNear;

class TransformExtensionsTest : public game_testing::EngineTest {
 protected:
  Transform* Make(const char* name, Transform* parent = nullptr) {
    return GameObject::Create(name, parent)->transform();
  }
};

TEST_F(TransformExtensionsTest, ChildrenAndSearches) {
  Transform* root = Make("Root");
  Transform* a = Make("A", root);
  Make("Target", a);  // grandchild under the earlier sibling
  Transform* direct = Make("Target", root);
  EXPECT_EQ(TE::GetChildren(root), (std::vector<Transform*>{a, direct}));
  // The direct child wins although a namesake sits deeper under the earlier sibling A; a plain
  // depth-first walk would return that one.
  EXPECT_EQ(TE::FindChildRecursive(root, "Target"), direct);
  // The start of the search is not a candidate itself.
  EXPECT_EQ(TE::FindChildRecursive(root, "Root"), nullptr);
  // A slash makes the name a path, here to the grandchild that the plain search passed over.
  EXPECT_EQ(TE::FindChildRecursive(root, "A/Target"), a->GetChild(0));
  EXPECT_TRUE(TE::IsChild(root, a->GetChild(0)));
  // The first argument is the ancestor. A transform counts as its own child, and a null ancestor
  // gives false.
  EXPECT_TRUE(TE::IsChild(a, a));
  EXPECT_FALSE(TE::IsChild(a, root));
  EXPECT_FALSE(TE::IsChild(nullptr, a));
}

TEST_F(TransformExtensionsTest, AxisSettersKeepTheOtherComponents) {
  Transform* t = Make("T");
  t->SetLocalPosition({1, 2, 3});
  TE::SetLocalPositionZ(t, 5);
  EXPECT_EQ(t->localPosition(), glm::vec3(1, 2, 5));
  // T has no parent, so world and local position agree and the y and z set above are expected
  // back.
  TE::SetPositionX(t, -1);
  EXPECT_EQ(t->position(), glm::vec3(-1, 2, 5));
  TE::SetLocalScaleY(t, 3);
  EXPECT_EQ(t->localScale(), glm::vec3(1, 3, 1));
  TE::SetLocalRotationZ(t, 90);
  ExpectNear(t->localEulerAngles(), {0, 0, 90});
  // The 90 degrees on Z have to survive the write to Y.
  TE::SetLocalRotationY(t, 45);
  ExpectNear(t->localEulerAngles(), {0, 45, 90});

  // Mixed signs show that every axis is negated, not forced negative, so a second flip restores
  // the start.
  t->SetLocalScale({1, -2, 3});
  TE::Flip(t);
  EXPECT_EQ(t->localScale(), glm::vec3(-1, 2, -3));
  TE::Flip(t);
  EXPECT_EQ(t->localScale(), glm::vec3(1, -2, 3));
}

TEST_F(TransformExtensionsTest, ResetAndSetInBothSpaces) {
  Transform* parent = Make("Parent");
  // A moved and turned parent makes world and local space differ; with an identity parent both
  // resets would look the same.
  parent->SetPosition({10, 0, 0});
  parent->SetRotation(engine::math::Euler({0, 90, 0}));
  Transform* child = Make("Child", parent);
  child->SetLocalPosition({1, 1, 1});
  child->SetLocalScale({2, 2, 2});

  TE::Reset(child, Space::World);
  ExpectNear(child->position(), {0, 0, 0});
  // glm::quat takes w first, so this is the identity, and the dot product of two equal unit
  // quaternions is 1.
  EXPECT_NEAR(glm::dot(child->rotation(), glm::quat(1, 0, 0, 0)), 1, 1e-5);
  EXPECT_EQ(child->localScale(), glm::vec3(1));

  child->SetLocalPosition({4, 5, 6});
  // Without a space argument the reset is local, so the child lands on the parent's origin at x =
  // 10.
  TE::Reset(child);
  EXPECT_EQ(child->localPosition(), glm::vec3(0));
  ExpectNear(child->position(), {10, 0, 0});

  Transform* source = Make("Source");
  source->SetLocalPosition({1, 2, 3});
  source->SetLocalScale({3, 3, 3});
  TE::Set(child, source, Space::World);
  ExpectNear(child->position(), {1, 2, 3});
  EXPECT_EQ(child->localScale(), glm::vec3(3));
}

TEST_F(TransformExtensionsTest, SmoothingCoversTheFractionOfTheRemainingWay) {
  Transform* t = Make("T");
  TE::SmoothPosition(t, {4, 0, 0}, 4);  // time scale 1, smoothness 4: a quarter
  ExpectNear(t->localPosition(), {1, 0, 0});
  // 3 units remain and a quarter of them is 0.75, hence 1.75.
  TE::SmoothPosition(t, {4, 0, 0}, 4);
  ExpectNear(t->localPosition(), {1.75f, 0, 0});
  TE::SmoothScale(t, {3, 3, 3}, 0.5f);  // at or below the time scale: jumps
  EXPECT_EQ(t->localScale(), glm::vec3(3));
  // Smoothness 1 equals the time scale, so the whole turn happens in one call.
  TE::SmoothRotation(t, engine::math::Euler({0, 0, 90}), 1);
  ExpectNear(t->localEulerAngles(), {0, 0, 90});
}

TEST_F(TransformExtensionsTest, MatrixDecomposition) {
  // glm multiplies each step on the right, giving translate * rotate * scale: a point is scaled
  // first. The lengths of the first three columns are then the scales 2, 3 and 1.
  glm::mat4 m = glm::translate(glm::mat4(1), glm::vec3(1, 2, 3));
  m = glm::rotate(m, glm::radians(90.0f), glm::vec3(0, 0, 1));
  m = glm::scale(m, glm::vec3(2, 3, 1));
  ExpectNear(Matrix4x4Extensions::GetPosition(m), {1, 2, 3});
  ExpectNear(Matrix4x4Extensions::GetScale(m), {2, 3, 1});
  Transform* t = Make("T");
  TE::FromMatrix4x4(t, m);
  ExpectNear(t->localPosition(), {1, 2, 3});
  ExpectNear(t->localScale(), {2, 3, 1});
  // The quarter turn about Z takes x to y. The length stays 1, so the scale of 2 does not enter a
  // direction.
  ExpectNear(t->TransformDirection({1, 0, 0}), {0, 1, 0});
}

TEST(GeometryHelpers, RectsAndSizes) {
  // The amount is the total growth per axis, split over both sides: 2 in width moves x by -1 and
  // gives 12. A negative amount shrinks the rect in the same way.
  EXPECT_EQ(RectExtensions::Expand(engine::Rect(0, 0, 10, 10), glm::vec2(2, 4)),
            engine::Rect(-1, -2, 12, 14));
  EXPECT_EQ(RectExtensions::Expand(engine::Rect(0, 0, 10, 10), -2.0f), engine::Rect(1, 1, 8, 8));
  EXPECT_EQ(RectExtensions::Encapsulate(engine::Rect(0, 0, 1, 1), {3, -1}),
            engine::Rect::MinMaxRect(0, -1, 3, 1));
  // Keeping the ratio uses the smaller factor: min(100/200, 100/100) = 0.5 gives 100 x 50. A size
  // that already fits is not enlarged, whereas without the ratio the target size is taken as it
  // is.
  EXPECT_EQ(VectorExtensions::Resize({200, 100}, 100, 100, true), glm::vec2(100, 50));
  EXPECT_EQ(VectorExtensions::Resize({100, 400}, 100, 100, true), glm::vec2(25, 100));
  EXPECT_EQ(VectorExtensions::Resize({50, 40}, 100, 100, true), glm::vec2(50, 40));
  EXPECT_EQ(VectorExtensions::Resize({50, 40}, {100, 100}, false), glm::vec2(100, 100));
  EXPECT_EQ(VectorExtensions::SetY(glm::vec3(1, 2, 3), 9), glm::vec3(1, 9, 3));
}

}  // namespace
}  // namespace game
