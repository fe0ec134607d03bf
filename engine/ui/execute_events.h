#pragma once
// Delivery of UI events to the handler interfaces on objects.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/interface_cast.h"

namespace engine {

namespace ExecuteEvents {

namespace detail {
bool Receives(const Component* c);
GameObject* Parent(const GameObject* go);
}  // namespace detail

// True when an enabled component of the (active) object implements T.
template <class T>
bool CanHandle(const GameObject* go) {
  if (!go || !go->activeInHierarchy()) return false;
  for (Component* c : go->components())
    if (InterfaceCast<T>(c) && detail::Receives(c)) return true;
  return false;
}

// Calls `fn(handler)` on every receiving T of the object; true when there was one. Handlers
// may destroy or deactivate objects: the list is taken first and re-checked per call.
template <class T, class Fn>
bool Execute(GameObject* go, Fn&& fn) {
  if (!go || !go->activeInHierarchy()) return false;
  std::vector<Ref<Component>> targets;
  for (Component* c : go->components())
    if (InterfaceCast<T>(c) && detail::Receives(c)) targets.emplace_back(c);
  for (auto& ref : targets) {
    Component* c = ref.Get();
    if (c && detail::Receives(c)) fn(*InterfaceCast<T>(c));
  }
  return !targets.empty();
}

// The nearest object from `go` up that handles T, or null.
template <class T>
GameObject* GetEventHandler(GameObject* go) {
  for (; go; go = detail::Parent(go))
    if (CanHandle<T>(go)) return go;
  return nullptr;
}

// Executes on the nearest handler up the hierarchy; returns the object that handled it (by
// handle: the handler may have destroyed it).
template <class T, class Fn>
Ref<GameObject> ExecuteHierarchy(GameObject* go, Fn&& fn) {
  Ref<GameObject> target(GetEventHandler<T>(go));
  if (target) Execute<T>(target.Get(), fn);
  return target;
}

}  // namespace ExecuteEvents

}  // namespace engine
