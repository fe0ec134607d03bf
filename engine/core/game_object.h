#pragma once
// Game objects: a transform, a name, tag, layer, active flag and an ordered list of components.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/message.h"
#include "engine/core/object.h"

namespace engine {

class Component;
class Transform;
class Scene;
namespace detail {
template <class T, class = void>
struct IsTransform : std::false_type {};
// Transform subclasses declare `static constexpr bool kIsTransform = true`.
template <class T>
struct IsTransform<T, std::void_t<decltype(T::kIsTransform)>>
    : std::bool_constant<T::kIsTransform> {};
}  // namespace detail

class GameObject final : public Object {
 public:
  // A new active object in the current world's active scene, or under `parent`.
  static GameObject* Create(std::string_view name = "GameObject", Transform* parent = nullptr);

  Transform* transform() const { return transform_; }
  const std::string& name() const override { return name_; }
  void SetName(std::string_view name) override { name_ = name; }
  const std::vector<Component*>& components() const { return components_; }

  // Adds a component; on an object active in the hierarchy its Awake and OnEnable run inside
  // the call. Adding a Transform subclass replaces the object's transform (before other use).
  template <class T>
  T* AddComponent();
  // Adds a component of a registered class by name; nullptr (and an error) when unknown.
  Component* AddComponent(std::string_view typeName);

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  bool activeSelf() const { return active_self_; }
  bool activeInHierarchy() const { return active_in_hierarchy_; }
  void SetActive(bool active);

  const std::string& tag() const { return tag_; }
  void SetTag(std::string_view tag) { tag_ = tag; }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  // The scene of the object's root; nullptr for template (asset) objects.
  Scene* scene() const;
  // Objects loaded as templates: never active, never found by searches, only cloned.
  bool isAsset() const { return asset_; }

  // Calls the named method on every component of the object that answers to it.
  // With requireReceiver, a message nobody answers is reported as an error.
  bool SendMessage(std::string_view method, const MessageArg& arg = {},
                   bool requireReceiver = true);

  // First active object with that name, or at that path ("UI/UI Canvas"), in loaded scenes.
  static GameObject* Find(std::string_view nameOrPath);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  GameObject();  // use Create(); public for the object store
  ~GameObject() override;

 private:
  friend class World;
  friend class Transform;
  Component* AttachNew(std::unique_ptr<Component> component);
  Component* TransformComponent() const { return components_.front(); }
  Transform* ReplaceTransform(std::unique_ptr<Component> transform);

  std::string name_;
  Transform* transform_ = nullptr;
  std::vector<Component*> components_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_self_ = true;
  bool active_in_hierarchy_ = false;
  bool asset_ = false;
  Scene* scene_ = nullptr;  // set on roots only
};

namespace detail {
std::size_t ChildCount(const GameObject* go);
GameObject* ChildObject(const GameObject* go, std::size_t index);
GameObject* ParentObject(const GameObject* go);
}  // namespace detail

template <class T>
T* GameObject::AddComponent() {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent<T> needs a Component");
  ComponentRegistry::Instance().Ensure<T>();
  if constexpr (detail::IsTransform<T>::value) {
    if (auto* existing = dynamic_cast<T*>(TransformComponent())) return existing;
    return static_cast<T*>(ReplaceTransform(std::make_unique<T>()));
  } else {
    return static_cast<T*>(AttachNew(std::make_unique<T>()));
  }
}

template <class T>
T* GameObject::GetComponent() const {
  for (Component* c : components_)
    if (auto* t = dynamic_cast<T*>(c)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (Component* c : components_)
    if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
  return out;
}

namespace detail {
template <class T, class Fn>
bool WalkComponents(const GameObject* go, bool includeInactive, Fn&& fn) {
  if (!includeInactive && !go->activeInHierarchy() && !go->isAsset()) return true;
  for (Component* c : go->components())
    if (auto* t = dynamic_cast<T*>(c))
      if (!fn(t)) return false;
  const std::size_t n = ChildCount(go);
  for (std::size_t i = 0; i < n; ++i)
    if (!WalkComponents<T>(ChildObject(go, i), includeInactive, fn)) return false;
  return true;
}
}  // namespace detail

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  T* found = nullptr;
  detail::WalkComponents<T>(this, includeInactive, [&](T* t) {
    found = t;
    return false;
  });
  return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  detail::WalkComponents<T>(this, includeInactive, [&](T* t) {
    out.push_back(t);
    return true;
  });
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* go = this; go; go = detail::ParentObject(go))
    if (auto* t = go->GetComponent<T>()) return t;
  return nullptr;
}

}  // namespace engine
