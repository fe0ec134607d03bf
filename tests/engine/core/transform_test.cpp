/*
 * Checks rotation, parenting, lookup and change tracking of transforms against values worked out
 * by hand. Together the cases fix the conventions: angles are in degrees, an unrotated transform
 * has forward along +z and right along +x, and a yaw of +90 turns forward to +x. Vectors are
 * compared with a tolerance because rotations are computed in floating point.
 */
#include <gtest/gtest.h>

#include "tests/engine/core/test_engine.h"

#include <glm/gtc/epsilon.hpp>

#include "engine/runtime/engine.h"
#include "tests/common/glm_expect.h"

namespace {

using test_support::ExpectNear;

class TransformTest : public ::testing::Test {
 protected:
  engine::Engine engine_{core_tests::TestEngineDef()};
};

TEST_F(TransformTest, EulerAnglesRoundTripIn0To360) {
  struct Case {
    // Angles outside the range come back as the equal angle inside it: -90 + 360 = 270, -10 + 360
    // = 350 and 370 - 360 = 10.
    glm::vec3 in, out;
  } cases[] = {{{0, 90, 0}, {0, 90, 0}},   {{0, -90, 0}, {0, 270, 0}}, {{30, 45, 60}, {30, 45, 60}},
               {{-10, 0, 0}, {350, 0, 0}}, {{0, 0, 370}, {0, 0, 10}},  {{90, 0, 0}, {90, 0, 0}}};
  auto* t = engine::GameObject::Create("A")->transform();
  for (const auto& c : cases) {
    t->SetLocalEulerAngles(c.in);
    ExpectNear(t->localEulerAngles(), c.out, 1e-2f);
  }
}

TEST_F(TransformTest, YawTurnsForwardTowardsRight) {
  auto* t = engine::GameObject::Create("A")->transform();
  t->SetEulerAngles({0, 90, 0});
  ExpectNear(t->forward(), {1, 0, 0});
  ExpectNear(t->right(), {0, 0, -1});
}

TEST_F(TransformTest, ChildPointsFollowParentAndKeepWorldOnReparent) {
  auto* parent = engine::GameObject::Create("P")->transform();
  parent->SetPosition({10, 0, 0});
  parent->SetEulerAngles({0, 90, 0});
  parent->SetLocalScale({2, 2, 2});
  auto* child = engine::GameObject::Create("C", parent)->transform();
  child->SetLocalPosition({0, 0, 1});
  // The local z of 1 is scaled to 2, the yaw turns +z into +x, and the parent's position adds 10,
  // giving x = 12. InverseTransformPoint undoes these steps in reverse.
  ExpectNear(child->position(), {12, 0, 0});
  ExpectNear(parent->InverseTransformPoint({12, 0, 0}), {0, 0, 1});
  // With true the world placement is kept, so the local scale has to absorb the former parent's
  // factor and goes from 1 to 2.
  child->SetParent(nullptr, true);
  ExpectNear(child->position(), {12, 0, 0});
  ExpectNear(child->localScale(), {2, 2, 2});
}

TEST_F(TransformTest, LookAtFacesTarget) {
  auto* t = engine::GameObject::Create("A")->transform();
  t->SetPosition({1, 0, 1});
  t->LookAt(glm::vec3{1, 0, 5});
  ExpectNear(t->forward(), {0, 0, 1});
  t->LookAt(glm::vec3{-3, 0, 1});
  ExpectNear(t->forward(), {-1, 0, 0});
}

TEST_F(TransformTest, FindBySiblingOrderAndPath) {
  auto* root = engine::GameObject::Create("UI");
  auto* canvas = engine::GameObject::Create("UI Canvas", root->transform());
  auto* a = engine::GameObject::Create("A", canvas->transform());
  auto* b = engine::GameObject::Create("B", canvas->transform());
  // Transform's Find starts below the transform it is called on, so the path leaves out the root's
  // name, whereas GameObject::Find starts with it. The space in "UI Canvas" belongs to the name;
  // only the slash separates.
  EXPECT_EQ(root->transform()->Find("UI Canvas/B"), b->transform());
  EXPECT_EQ(engine::GameObject::Find("UI/UI Canvas"), canvas);
  // Moving b to the front pushes a from index 0 to 1.
  b->transform()->SetAsFirstSibling();
  EXPECT_EQ(canvas->transform()->GetChild(0), b->transform());
  EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);
  EXPECT_EQ(root->transform()->Find("Missing/B"), nullptr);
}

TEST_F(TransformTest, EveryWriteSetsHasChanged) {
  auto* t = engine::GameObject::Create("A")->transform();
  // Cleared by hand so that the check below can only pass through the write, which counts even
  // though it stores the scale the transform already had.
  t->hasChanged = false;
  t->SetLocalScale({1, 1, 1});
  EXPECT_TRUE(t->hasChanged);
  engine_.Step(0.016f);
  EXPECT_TRUE(t->hasChanged) << "the engine never clears it";
}

}  // namespace
