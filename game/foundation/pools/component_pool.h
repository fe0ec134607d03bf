#pragma once
// Pools of components of one kind added to one scene object (ComponentPool), and of script
// components that are switched off while they rest (BehaviourPool: pending delayed calls and
// routines stopped, disabled; enabled again when handed out).
#include "engine/core/game_object.h"
#include "engine/routine/mono_behaviour.h"
#include "game/foundation/pools/generic_pool.h"

namespace game {

template <class T>
class ComponentPool : public GenericPool<T> {
 public:
  using typename GenericPool<T>::Callback;
  using typename GenericPool<T>::Factory;

  ComponentPool(engine::GameObject* attachedObject, int initialSize, Factory constructor = {},
                Callback recycler = {})
      : ComponentPool(attachedObject, std::move(constructor), std::move(recycler)) {
    this->Fill(initialSize);
  }

  engine::GameObject* attachedObject() const { return attachedObject_.Get(); }

 protected:
  // Stores the settings without making items (for BehaviourPool's own fill).
  ComponentPool(engine::GameObject* attachedObject, Factory constructor, Callback recycler)
      : attachedObject_(attachedObject) {
    this->Constructor = std::move(constructor);
    this->Recycler = std::move(recycler);
  }

  // The Constructor's item, else a new component on the attached object; neither Instantiated
  // nor the Disabler runs.
  T* MakeNew() override {
    if (this->Constructor) return this->Constructor();
    engine::GameObject* go = attachedObject_.Get();
    if (!go) {
      engine::Debug::LogError("[Pool] the object that receives the pooled components is gone.");
      return nullptr;
    }
    return go->template AddComponent<T>();
  }

 private:
  engine::Ref<engine::GameObject> attachedObject_;
};

template <class T>
class BehaviourPool : public ComponentPool<T> {
  static_assert(std::is_base_of_v<engine::MonoBehaviour, T>,
                "BehaviourPool pools script components");

 public:
  using typename GenericPool<T>::Callback;
  using typename GenericPool<T>::Factory;

  BehaviourPool(engine::GameObject* attachedObject, int initialSize, Factory constructor = {},
                Callback recycler = {})
      : ComponentPool<T>(attachedObject, std::move(constructor), std::move(recycler)) {
    this->Disabler = [this](T* behaviour) { Disable(behaviour); };
    this->Activator = [this](T* behaviour) { Activate(behaviour); };
    for (int i = 0; i < initialSize; ++i) {
      T* item = this->MakeNew();
      if (!item) break;
      item->SetEnabled(false);
      this->AddFree(item);
    }
  }

  // Delayed calls run as routines, so stopping the routines cancels them too.
  void Disable(T* behaviour) {
    behaviour->StopAllCoroutines();
    behaviour->SetEnabled(false);
  }
  void Activate(T* behaviour) { behaviour->SetEnabled(true); }
};

}  // namespace game
