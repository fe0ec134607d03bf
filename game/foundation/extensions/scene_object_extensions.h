#pragma once
// Queries and changes on scene objects and their subtrees: searches by name and tag, component
// lookups by an interface (or base class) they implement, get-or-add, layer and tag of a whole
// subtree, clones of a template attached under a parent, switching behaviours of one kind, and
// an object's path. ComponentExtensions offers the component queries starting from a component.
//
// Scopes of the interface queries: own (the object's components in order, whatever its active
// state); parents (the object, then each ancestor up to the root, leaving out objects that are
// not active in the hierarchy); children (the object, then its descendants depth first in
// sibling order, leaving out inactive ones unless includeInactive).
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace game {

class SceneObjectExtensions {
 public:
  static bool GetActive(const engine::GameObject* go) { return go->activeInHierarchy(); }
  // The object, then each child's subtree, depth first in sibling order.
  static void SetLayerRecursively(engine::GameObject* go, int layer);
  static void SetTagRecursively(engine::GameObject* go, std::string_view tag);
  // A clone of the template; with a parent it becomes its child with a reset local transform
  // and the parent's layer through its whole subtree. Without one it stays at the scene root
  // as the template placed it.
  static engine::GameObject* AddChild(engine::GameObject* parent,
                                      const engine::GameObject* templateObject);
  // A new empty object of that name, placed as above.
  static engine::GameObject* AddChild(engine::GameObject* parent, std::string_view name);
  // "root\child\grandchild"; empty for no object.
  static std::string GetHierarchy(const engine::GameObject* go);
  // Depth first, pre-order, the object itself included; active flags are not looked at.
  static engine::GameObject* FindChildWithName(engine::GameObject* go, std::string_view name);
  static std::vector<engine::GameObject*> FindChildrenWithName(engine::GameObject* go,
                                                               std::string_view name);

  template <class T>
  static void ToggleComponentRecursively(engine::GameObject* go, bool enabled,
                                         bool includeInactive) {
    for (T* behaviour : go->GetComponentsInChildren<T>(includeInactive)) {
      behaviour->SetEnabled(enabled);
    }
  }

  template <class T>
  static bool HasComponent(const engine::GameObject* go) {
    return GetInterface<T>(go) != nullptr;
  }
  // The first live component that is a T, else a new T added to the object.
  template <class T>
  static T* GetOrAddComponent(engine::GameObject* go) {
    for (engine::Component* c : go->components()) {
      if (auto* t = dynamic_cast<T*>(c); t && !c->IsDestroying()) return t;
    }
    return go->AddComponent<T>();
  }

  // The object's own first component that is a T when (includeInactive or the object is active
  // itself) and its tag matches, then the same for each child in sibling order; the walk goes
  // on below objects that were left out.
  template <class T>
  static std::vector<T*> GetComponentsInChildrenWithTag(const engine::GameObject* go,
                                                        std::string_view tag,
                                                        bool includeInactive) {
    std::vector<T*> out;
    CollectTagged(go, tag, includeInactive, out);
    return out;
  }

  template <class T>
  static T* GetInterface(const engine::GameObject* go) {
    for (engine::Component* c : go->components()) {
      if (auto* t = dynamic_cast<T*>(c)) return t;
    }
    return nullptr;
  }
  template <class T>
  static std::vector<T*> GetInterfaces(const engine::GameObject* go) {
    return go->GetComponents<T>();
  }
  template <class T>
  static T* GetInterfaceInParent(const engine::GameObject* go) {
    const auto all = GetInterfacesInParent<T>(go);
    return all.empty() ? nullptr : all.front();
  }
  template <class T>
  static std::vector<T*> GetInterfacesInParent(const engine::GameObject* go) {
    std::vector<T*> out;
    for (const engine::Transform* t = go->transform(); t; t = t->parent()) {
      if (!t->gameObject()->activeInHierarchy()) continue;
      for (T* found : t->gameObject()->GetComponents<T>()) out.push_back(found);
    }
    return out;
  }
  template <class T>
  static T* GetInterfaceInChildren(const engine::GameObject* go, bool includeInactive = false) {
    const auto all = GetInterfacesInChildren<T>(go, includeInactive);
    return all.empty() ? nullptr : all.front();
  }
  template <class T>
  static std::vector<T*> GetInterfacesInChildren(const engine::GameObject* go,
                                                 bool includeInactive = false) {
    return go->GetComponentsInChildren<T>(includeInactive);
  }

 private:
  template <class T>
  static void CollectTagged(const engine::GameObject* go, std::string_view tag,
                            bool includeInactive, std::vector<T*>& out) {
    if ((includeInactive || go->activeSelf()) && go->tag() == tag) {
      if (T* first = GetInterface<T>(go)) out.push_back(first);
    }
    for (const engine::Transform* child : go->transform()->children()) {
      CollectTagged(child->gameObject(), tag, includeInactive, out);
    }
  }
};

// The component queries of SceneObjectExtensions, applied to the component's object.
class ComponentExtensions {
 public:
  template <class T>
  static bool HasComponent(const engine::Component* c) {
    return SceneObjectExtensions::HasComponent<T>(c->gameObject());
  }
  template <class T>
  static T* GetOrAddComponent(const engine::Component* c) {
    return SceneObjectExtensions::GetOrAddComponent<T>(c->gameObject());
  }
  template <class T>
  static std::vector<T*> GetComponentsInChildrenWithTag(const engine::Component* c,
                                                        std::string_view tag,
                                                        bool includeInactive) {
    return SceneObjectExtensions::GetComponentsInChildrenWithTag<T>(c->gameObject(), tag,
                                                                    includeInactive);
  }
  template <class T>
  static T* GetInterface(const engine::Component* c) {
    return SceneObjectExtensions::GetInterface<T>(c->gameObject());
  }
  template <class T>
  static std::vector<T*> GetInterfaces(const engine::Component* c) {
    return SceneObjectExtensions::GetInterfaces<T>(c->gameObject());
  }
  template <class T>
  static T* GetInterfaceInParent(const engine::Component* c) {
    return SceneObjectExtensions::GetInterfaceInParent<T>(c->gameObject());
  }
  template <class T>
  static std::vector<T*> GetInterfacesInParent(const engine::Component* c) {
    return SceneObjectExtensions::GetInterfacesInParent<T>(c->gameObject());
  }
  template <class T>
  static T* GetInterfaceInChildren(const engine::Component* c, bool includeInactive = false) {
    return SceneObjectExtensions::GetInterfaceInChildren<T>(c->gameObject(), includeInactive);
  }
  template <class T>
  static std::vector<T*> GetInterfacesInChildren(const engine::Component* c,
                                                 bool includeInactive = false) {
    return SceneObjectExtensions::GetInterfacesInChildren<T>(c->gameObject(), includeInactive);
  }
};

}  // namespace game
