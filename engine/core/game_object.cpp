/*
 * Implements the parts of a game object that need the complete world and transform types. Adding
 * components and changing the active flag are handed to the world, while parents and children are
 * reached through transforms. The static searches start from the current world and find nothing
 * when there is none.
 */
#include "engine/core/game_object.h"

#include <fmt/format.h>

#include "engine/core/debug.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace engine {

namespace detail {
// These helpers let the templates in the header walk the hierarchy while Transform is still an
// incomplete type there.
std::size_t ChildCount(const GameObject* go) {
  return go->transform()->children().size();
}
GameObject* ChildObject(const GameObject* go, std::size_t index) {
  return go->transform()->children()[index]->gameObject();
}
GameObject* ParentObject(const GameObject* go) {
  Transform* p = go->transform()->parent();
  return p ? p->gameObject() : nullptr;
}
}  // namespace detail

GameObject::GameObject() = default;
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string_view name, Transform* parent) {
  return World::Require().CreateGameObject(name, parent);
}

Component* GameObject::AttachNew(std::unique_ptr<Component> component) {
  return world()->AttachComponent(this, std::move(component), false);
}

Transform* GameObject::ReplaceTransform(std::unique_ptr<Component> transform) {
  // The cast is unchecked, so the caller must pass a component derived from Transform.
  return static_cast<Transform*>(world()->AttachComponent(this, std::move(transform), true));
}

Component* GameObject::AddComponent(std::string_view typeName) {
  const ComponentType* type = ComponentRegistry::Instance().FindByName(typeName);
  // A class without a default constructor is registered with a null create, so it is reported as
  // unknown too.
  if (!type || !type->create) {
    Debug::LogError(fmt::format("AddComponent: unknown component type '{}'", typeName), this);
    return nullptr;
  }
  auto component = type->create();
  // The class is known only at run time here, so this cast takes the place of the compile-time
  // kIsTransform test. Unlike AddComponent<T>, this path attaches a new transform even if one of
  // that class is present.
  bool isTransform = dynamic_cast<Transform*>(component.get()) != nullptr;
  return world()->AttachComponent(this, std::move(component), isTransform);
}

void GameObject::SetActive(bool active) {
  if (world()) world()->SetActiveSelf(this, active);
}

Scene* GameObject::scene() const {
  const GameObject* go = this;
  while (go->transform_ && go->transform_->parent()) go = go->transform_->parent()->gameObject();
  return go->scene_;
}

bool GameObject::SendMessage(std::string_view method, const MessageArg& arg, bool requireReceiver) {
  bool received = false;
  // Copy: a receiver may add or remove components.
  std::vector<Ref<Component>> targets(components_.begin(), components_.end());
  for (auto& ref : targets) {
    // Each target is resolved just before its call, since an earlier receiver may have destroyed
    // it; components added meanwhile are not in the list.
    Component* c = ref.Get();
    if (c && c->ReceiveMessage(method, arg)) received = true;
  }
  if (!received && requireReceiver)
    Debug::LogError(fmt::format("SendMessage {} has no receiver on '{}'", method, name()), this);
  return received;
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
  World* w = World::Current();
  if (!w) return nullptr;
  GameObject* found = nullptr;
  auto slash = nameOrPath.find('/');
  if (slash == std::string_view::npos) {
    w->ForEachGameObject(false, [&](GameObject* go) {
      if (go->name() == nameOrPath) {
        found = go;
        return false;
      }
      return true;
    });
    return found;
  }
  // A path: the first segment names an active root; the rest goes down the hierarchy.
  bool absolute = nameOrPath.front() == '/';
  if (absolute) nameOrPath.remove_prefix(1);
  slash = nameOrPath.find('/');
  // UI/UI Canvas gives root name UI and rest UI Canvas. /Player has no slash left once the prefix
  // is gone, so rest is empty and the root itself is the candidate.
  std::string_view rootName = nameOrPath.substr(0, slash);
  std::string_view rest =
      slash == std::string_view::npos ? std::string_view{} : nameOrPath.substr(slash + 1);
  for (const auto& scene : w->scenes()) {
    if (!scene->isLoaded()) continue;
    for (GameObject* root : scene->GetRootGameObjects()) {
      if (!root->activeInHierarchy() || root->name() != rootName) continue;
      Transform* t = rest.empty() ? root->transform() : root->transform()->Find(rest);
      // If the rest does not lead to an active object, the search goes on to later roots of the
      // same name.
      if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
    }
  }
  return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  World* w = World::Current();
  GameObject* found = nullptr;
  if (w)
    w->ForEachGameObject(false, [&](GameObject* go) {
      if (go->CompareTag(tag)) {
        found = go;
        return false;
      }
      return true;
    });
  return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  if (World* w = World::Current())
    w->ForEachGameObject(false, [&](GameObject* go) {
      if (go->CompareTag(tag)) out.push_back(go);
      return true;
    });
  return out;
}

}  // namespace engine
