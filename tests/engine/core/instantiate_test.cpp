/*
 * Checks what copying an object tree produces: new objects, references that follow the copy, and
 * callbacks for the copy alone. Linker supplies one reference into the tree and one out of it, and
 * NoCopy supplies a component that cannot be duplicated. The fixture's engine has to be alive for
 * the static calls such as Create and Instantiate, which are not handed one.
 */
#include <gtest/gtest.h>

#include "tests/engine/core/test_engine.h"

#include "engine/runtime/engine.h"
#include "tests/common/recorder.h"

namespace {

struct Linker : engine::MonoBehaviour {
  engine::Ref<engine::GameObject> target;
  engine::Ref<engine::Transform> outside;
  int value = 0;
  void Fields(engine::FieldVisitor& v) override {
    MonoBehaviour::Fields(v);
    v.Field("target", target);
    v.Field("outside", outside);
    v.Field("value", value);
  }
};

struct NoCopy : engine::Behaviour {
  // Declaring the copy constructor suppresses the implicit default one, which AddComponent needs
  // to make the component in the first place.
  NoCopy() = default;
  NoCopy(const NoCopy&) = delete;
};

class InstantiateTest : public ::testing::Test {
 protected:
  engine::Engine engine_{core_tests::TestEngineDef()};
};

TEST_F(InstantiateTest, DeepCopyRemapsReferencesInsideTheCopy) {
  auto* outside = engine::GameObject::Create("Outside");
  auto* root = engine::GameObject::Create("Root");
  auto* child = engine::GameObject::Create("Child", root->transform());
  auto* link = root->AddComponent<Linker>();
  // target lies inside the copied tree and outside does not, so one reference must move to the
  // copy while the other keeps pointing at the same object.
  link->target = child;
  link->outside = outside->transform();
  link->value = 7;
  child->transform()->SetLocalPosition({1, 2, 3});

  auto* copy = engine::Instantiate(root, nullptr, false);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Root(Clone)");
  auto* copyLink = copy->GetComponent<Linker>();
  ASSERT_NE(copyLink, nullptr);
  EXPECT_NE(copyLink, link);
  EXPECT_EQ(copyLink->value, 7);
  EXPECT_EQ(copyLink->target.Get(), copy->transform()->Find("Child")->gameObject());
  EXPECT_EQ(copyLink->outside.Get(), outside->transform()) << "references out of the tree stay";
  EXPECT_EQ(copy->transform()->Find("Child")->localPosition(), glm::vec3(1, 2, 3));
}

TEST_F(InstantiateTest, CopyOfAComponentReturnsItsTwin) {
  auto* root = engine::GameObject::Create("Root");
  auto* link = root->AddComponent<Linker>();
  // Passing a component copies the whole object that holds it and returns the matching component
  // of the copy, here one on "Root(Clone)".
  Linker* twin = engine::Instantiate(link);
  ASSERT_NE(twin, nullptr);
  EXPECT_NE(twin, link);
  EXPECT_EQ(twin->gameObject()->name(), "Root(Clone)");
}

TEST_F(InstantiateTest, UncopyableComponentFailsWithoutLeavingAnything) {
  auto* root = engine::GameObject::Create("Root");
  // The component that cannot be copied sits on the child, so the failure comes from below the
  // root. The live object count must then equal the one taken before the call.
  engine::GameObject::Create("Child", root->transform())->AddComponent<NoCopy>();
  std::size_t before = engine_.world().liveObjectCount();
  EXPECT_EQ(engine::Instantiate(root, nullptr, false), nullptr);
  EXPECT_EQ(engine_.world().liveObjectCount(), before);
}

TEST_F(InstantiateTest, CopyUnderParentRunsLifecycleOnce) {
  static testing_support::Log log;  // outlives the engine, whose shutdown still writes
  // A static log keeps its entries when the test is run again in the same process.
  log.clear();
  auto* tmpl = engine_.world().CreateAssetObject("Tmpl");
  // The recorder is made inside AddComponent, so its log and id are handed over through statics
  // set beforehand.
  testing_support::Recorder::nextLog = &log;
  testing_support::Recorder::nextId = "t";
  tmpl->AddComponent<testing_support::Recorder>();
  testing_support::Recorder::nextLog = nullptr;
  EXPECT_TRUE(log.empty()) << "templates never awaken";
  auto* parent = engine::GameObject::Create("Parent");
  // nextLog is null again by now, so the copy can only have got its log from the template. It is
  // an ordinary object, not an asset, and therefore awakens at once under its active parent.
  auto* copy = engine::Instantiate(tmpl, parent->transform(), false);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(log, (testing_support::Log{"t.Awake", "t.OnEnable"}));
  EXPECT_FALSE(copy->isAsset());
  EXPECT_EQ(copy->transform()->parent(), parent->transform());
}

}  // namespace
