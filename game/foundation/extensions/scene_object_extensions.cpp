/*
 * Walks scene subtrees through their transforms to set layers and tags, find objects by name and
 * spell out an object's path, and puts new or cloned objects under a parent. The two ways of
 * adding a child differ only in how they make the object and then share PlaceUnder, which also
 * hands the parent's layer to the whole new subtree. The recursive walks need a non-null object,
 * while PlaceUnder and GetHierarchy accept null.
 */
#include "game/foundation/extensions/scene_object_extensions.h"

#include "engine/core/world.h"
#include "game/foundation/extensions/transform_extensions.h"

namespace game {
namespace {

using engine::GameObject;

void PlaceUnder(GameObject* child, GameObject* parent) {
  // Without a parent nothing is changed, and AddChild still returns the object it made.
  if (!child || !parent) return;
  child->transform()->SetParent(parent->transform(), false);
  TransformExtensions::Reset(child->transform());
  SceneObjectExtensions::SetLayerRecursively(child, parent->layer());
}

void CollectNamed(GameObject* go, std::string_view name, std::vector<GameObject*>& out) {
  if (go->name() == name) out.push_back(go);
  for (engine::Transform* child : go->transform()->children()) {
    CollectNamed(child->gameObject(), name, out);
  }
}

}  // namespace

void SceneObjectExtensions::SetLayerRecursively(GameObject* go, int layer) {
  go->SetLayer(layer);
  for (engine::Transform* child : go->transform()->children()) {
    SetLayerRecursively(child->gameObject(), layer);
  }
}

void SceneObjectExtensions::SetTagRecursively(GameObject* go, std::string_view tag) {
  go->SetTag(tag);
  for (engine::Transform* child : go->transform()->children()) {
    SetTagRecursively(child->gameObject(), tag);
  }
}

GameObject* SceneObjectExtensions::AddChild(GameObject* parent, const GameObject* templateObject) {
  GameObject* clone = engine::World::Require().Instantiate(templateObject);
  PlaceUnder(clone, parent);
  return clone;
}

GameObject* SceneObjectExtensions::AddChild(GameObject* parent, std::string_view name) {
  GameObject* made = GameObject::Create(name);
  PlaceUnder(made, parent);
  return made;
}

std::string SceneObjectExtensions::GetHierarchy(const GameObject* go) {
  if (!go) return {};
  std::string path = go->name();
  // Climbs from the parent to the root and prepends each name: for c under b under a, the path
  // grows from "c" to "b\c" to "a\b\c".
  for (const engine::Transform* t = go->transform()->parent(); t; t = t->parent()) {
    path = t->gameObject()->name() + "\\" + path;
  }
  return path;
}

GameObject* SceneObjectExtensions::FindChildWithName(GameObject* go, std::string_view name) {
  if (go->name() == name) return go;
  for (engine::Transform* child : go->transform()->children()) {
    // The first match ends the whole search, while CollectNamed goes on below a match.
    if (GameObject* found = FindChildWithName(child->gameObject(), name)) return found;
  }
  return nullptr;
}

std::vector<GameObject*> SceneObjectExtensions::FindChildrenWithName(GameObject* go,
                                                                     std::string_view name) {
  std::vector<GameObject*> out;
  CollectNamed(go, name, out);
  return out;
}

}  // namespace game
