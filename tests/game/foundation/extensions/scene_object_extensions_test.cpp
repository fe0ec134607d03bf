/*
 * Checks searches and edits on trees of game objects: by name, interface or tag, adding components
 * and children, and switching behaviours on or off. Each test builds a small tree with Make() and
 * compares results by pointer, so both the choice of objects and their order count. Much of the
 * difference between the helpers lies in how they treat inactive objects, which is why many trees
 * contain one that is switched off.
 */
#include "game/foundation/extensions/scene_object_extensions.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/routine/mono_behaviour.h"
#include "tests/game/foundation/extensions/engine_fixture.h"

namespace game {
namespace {

using engine::GameObject;

// An interface that is not an engine component, so a query for it has to look at what a component
// also derives from.
struct Marker {
  virtual ~Marker() = default;
};
// Found both as a component and through Marker. Comparing a Tagged pointer with a Marker pointer
// converts it to its Marker base first, so the expected lists can hold the component pointers.
struct Tagged : engine::Behaviour, Marker {};
// Has no Marker base, so it serves as the type that interface queries on Tagged objects must not
// find.
struct Other : engine::MonoBehaviour {};

class SceneObjectExtensionsTest : public game_testing::EngineTest {
 protected:
  GameObject* Make(const char* name, GameObject* parent = nullptr) {
    return GameObject::Create(name, parent ? parent->transform() : nullptr);
  }
};

TEST_F(SceneObjectExtensionsTest, NameSearchIsDepthFirstAndIgnoresActiveFlags) {
  GameObject* root = Make("Root");
  GameObject* first = Make("First", root);
  GameObject* grandchild = Make("Socket", first);
  GameObject* second = Make("Socket", root);
  // The subtree under the inactive object is still searched, and its "Socket" comes before the one
  // that is a direct child of the root, as depth-first order wants.
  first->SetActive(false);
  EXPECT_EQ(SceneObjectExtensions::FindChildWithName(root, "Root"), root);
  EXPECT_EQ(SceneObjectExtensions::FindChildWithName(root, "Socket"), grandchild);
  // Names are compared with case.
  EXPECT_EQ(SceneObjectExtensions::FindChildWithName(root, "socket"), nullptr);
  EXPECT_EQ(SceneObjectExtensions::FindChildrenWithName(root, "Socket"),
            (std::vector<GameObject*>{grandchild, second}));
  EXPECT_TRUE(SceneObjectExtensions::FindChildrenWithName(root, "None").empty());
  EXPECT_EQ(SceneObjectExtensions::GetHierarchy(grandchild), "Root\\First\\Socket");
  EXPECT_EQ(SceneObjectExtensions::GetHierarchy(root), "Root");
  EXPECT_EQ(SceneObjectExtensions::GetHierarchy(nullptr), "");
}

TEST_F(SceneObjectExtensionsTest, InterfaceQueriesByScope) {
  GameObject* root = Make("Root");
  GameObject* child = Make("Child", root);
  GameObject* hidden = Make("Hidden", root);
  auto* onRoot = root->AddComponent<Tagged>();
  auto* onChild = child->AddComponent<Tagged>();
  auto* onHidden = hidden->AddComponent<Tagged>();
  hidden->SetActive(false);

  EXPECT_EQ(SceneObjectExtensions::GetInterface<Marker>(child), onChild);
  EXPECT_EQ(SceneObjectExtensions::GetInterface<Marker>(hidden), onHidden);  // own: any state
  EXPECT_EQ(SceneObjectExtensions::GetInterface<Other>(child), nullptr);
  EXPECT_TRUE(SceneObjectExtensions::GetInterfaces<Other>(child).empty());
  // The search upwards starts with the object itself, so its own component comes before the
  // parent's.
  EXPECT_EQ(SceneObjectExtensions::GetInterfacesInParent<Marker>(child),
            (std::vector<Marker*>{onChild, onRoot}));
  // Unlike GetInterface, this scope drops components on inactive objects, even on the object where
  // the search starts; only the root's remains.
  EXPECT_EQ(SceneObjectExtensions::GetInterfacesInParent<Marker>(hidden),
            (std::vector<Marker*>{onRoot}));
  EXPECT_EQ(SceneObjectExtensions::GetInterfacesInChildren<Marker>(root),
            (std::vector<Marker*>{onRoot, onChild}));
  EXPECT_EQ(SceneObjectExtensions::GetInterfacesInChildren<Marker>(root, true),
            (std::vector<Marker*>{onRoot, onChild, onHidden}));
  // The same holds downwards: starting on an inactive object finds nothing, not even the component
  // the call was made through, unless inactive ones are asked for.
  EXPECT_EQ(ComponentExtensions::GetInterfaceInChildren<Marker>(onHidden), nullptr);
  EXPECT_EQ(ComponentExtensions::GetInterfaceInChildren<Marker>(onHidden, true), onHidden);
  EXPECT_TRUE(ComponentExtensions::HasComponent<Tagged>(onChild));
}

TEST_F(SceneObjectExtensionsTest, TaggedComponentsUseTheOwnActiveFlag) {
  GameObject* root = Make("Root");
  GameObject* off = Make("Off", root);
  GameObject* below = Make("Below", off);
  for (GameObject* go : {root, off, below}) {
    go->AddComponent<Tagged>();
    go->SetTag("Unit");
  }
  // Below keeps its own flag on although its parent is now off. The filter looks at that flag and
  // not at the state inherited from the parents, so Below stays in the result and only Off is left
  // out.
  off->SetActive(false);
  const auto found =
      SceneObjectExtensions::GetComponentsInChildrenWithTag<Tagged>(root, "Unit", false);
  EXPECT_EQ(found,
            (std::vector<Tagged*>{root->GetComponent<Tagged>(), below->GetComponent<Tagged>()}));
  EXPECT_EQ(
      SceneObjectExtensions::GetComponentsInChildrenWithTag<Tagged>(root, "Unit", true).size(), 3u);
}

TEST_F(SceneObjectExtensionsTest, GetOrAddAddsOnce) {
  GameObject* go = Make("Go");
  auto* first = SceneObjectExtensions::GetOrAddComponent<Other>(go);
  EXPECT_EQ(SceneObjectExtensions::GetOrAddComponent<Other>(go), first);
  EXPECT_EQ(go->GetComponents<Other>().size(), 1u);
  engine::Object::Destroy(first);  // a component on its way out counts as none
  EXPECT_NE(SceneObjectExtensions::GetOrAddComponent<Other>(go), first);
}

TEST_F(SceneObjectExtensionsTest, AddChildPlacesTheCloneUnderTheParent) {
  GameObject* parent = Make("Parent");
  parent->SetLayer(5);
  GameObject* original = Make("Template");
  GameObject* part = Make("Part", original);
  original->transform()->SetLocalPosition({1, 2, 3});
  original->transform()->SetLocalScale({2, 2, 2});
  // Differs from the parent's layer 5, so the check on the clone's child shows that the layer is
  // passed down the whole subtree.
  part->SetLayer(0);

  GameObject* clone = SceneObjectExtensions::AddChild(parent, original);
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->transform()->parent(), parent->transform());
  // Under a parent the clone's local position and scale are reset, so the template's (1, 2, 3) and
  // scale 2 do not carry over.
  EXPECT_EQ(clone->transform()->localPosition(), glm::vec3(0));
  EXPECT_EQ(clone->transform()->localScale(), glm::vec3(1));
  EXPECT_EQ(clone->layer(), 5);
  EXPECT_EQ(clone->transform()->GetChild(0)->gameObject()->layer(), 5);

  // Without a parent there is nothing to align with: the clone becomes a root and keeps the
  // template's position.
  GameObject* loose = SceneObjectExtensions::AddChild(nullptr, original);
  EXPECT_EQ(loose->transform()->parent(), nullptr);
  EXPECT_EQ(loose->transform()->localPosition(), glm::vec3(1, 2, 3));

  // The string_view argument selects the overload that makes a new object with that name instead
  // of cloning one.
  GameObject* named = SceneObjectExtensions::AddChild(parent, std::string_view("Empty"));
  EXPECT_EQ(named->name(), "Empty");
  EXPECT_EQ(named->layer(), 5);

  SceneObjectExtensions::SetTagRecursively(parent, "Fx");
  // The child sits two levels below the tagged object, so this needs real recursion and not just a
  // pass over direct children.
  EXPECT_EQ(clone->transform()->GetChild(0)->gameObject()->tag(), "Fx");
}

TEST_F(SceneObjectExtensionsTest, ToggleBehavioursInTheSubtree) {
  GameObject* root = Make("Root");
  GameObject* off = Make("Off", root);
  auto* a = root->AddComponent<Other>();
  auto* b = off->AddComponent<Other>();
  off->SetActive(false);
  // The second argument is the new enabled state, the third says whether inactive objects are
  // included. The first call therefore leaves b enabled, and the second reaches it.
  SceneObjectExtensions::ToggleComponentRecursively<Other>(root, false, false);
  EXPECT_FALSE(a->enabled());
  EXPECT_TRUE(b->enabled());
  SceneObjectExtensions::ToggleComponentRecursively<Other>(root, false, true);
  EXPECT_FALSE(b->enabled());
}

}  // namespace
}  // namespace game
