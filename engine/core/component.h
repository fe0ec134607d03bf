#pragma once
// Components: the behaviour attached to game objects.
//
// The engine calls the lifecycle methods; nothing else should (see lifecycle notes in world.h).
// `Update` and `LateUpdate` are only called for classes that override them: the base versions
// take the component out of the update lists the first time they run.
#include <string_view>
#include <vector>

#include "engine/core/field_visitor.h"
#include "engine/core/message.h"
#include "engine/core/object.h"

namespace engine {

class GameObject;
class Transform;
class Collider;

class Component : public Object {
 public:
  GameObject* gameObject() const { return game_object_; }
  const std::string& name() const override;
  void SetName(std::string_view name) override;
  Transform* transform() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;

  // Components that cannot be switched off (transforms) always report true.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;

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

  // Serialised fields, listed once per class (call the base class's Fields first).
  virtual void Fields(FieldVisitor& visitor);
  // Named-method dispatch for SendMessage and animation events: override, handle the names the
  // class answers to and return true; forward other names to the base class.
  virtual bool ReceiveMessage(std::string_view method, const MessageArg& arg);

  // Physics and application callbacks, called by the engine's systems.
  virtual void OnTriggerEnter(Collider*) {}
  virtual void OnTriggerStay(Collider*) {}
  virtual void OnTriggerExit(Collider*) {}
  virtual void OnApplicationPause(bool) {}
  virtual void OnApplicationFocus(bool) {}
  virtual void OnApplicationQuit() {}

  bool awoken() const { return awoken_; }
  bool started() const { return started_; }

 protected:
  Component() = default;
  Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update();
  virtual void LateUpdate();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Stops routines owned by this component; called when its object is deactivated or destroyed.
  virtual void StopOwnedRoutines() {}
  // Transforms refuse to be disabled.
  virtual bool CanBeDisabled() const { return true; }

 private:
  friend class World;
  friend class GameObject;
  // Flags first: they fill the tail of Object's fields, so (on 64-bit targets) a component is
  // 32 bytes and a small behaviour fits in 40: the update pass streams through them.
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabled_called_ = false;  // OnEnable ran without a matching OnDisable
  bool update_overridden_ = true;
  bool late_update_overridden_ = true;
  bool pending_start_ = false;
  GameObject* game_object_ = nullptr;
};

// Behaviour: a component that can be enabled and disabled.
class Behaviour : public Component {
 protected:
  Behaviour() = default;
  Behaviour(const Behaviour&) = default;
};

}  // namespace engine

#include "engine/core/game_object.h"

namespace engine {
template <class T>
T* Component::GetComponent() const {
  return game_object_->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
  return game_object_->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return game_object_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return game_object_->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return game_object_->GetComponentInParent<T>();
}
}  // namespace engine
