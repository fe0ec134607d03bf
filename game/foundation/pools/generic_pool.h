#pragma once
// Pools of ready-made engine objects (scene objects or components) of one kind: items are made
// once and handed out and taken back instead of being created and destroyed.
//
// A pool keeps only its free items; which ones are in use is its owner's business. It knows
// every item it made, so returning an item that is already free, or one it never made, is
// refused with an error and changes nothing (no callback runs). Items destroyed by their scene
// while free are dropped, never handed out. Nothing is ever destroyed by a pool.
//
// Life of an item: made (a clone of the template, else the Constructor's result), passed to
// Instantiated and put to rest by the Disabler; handed out by Get (the Activator runs); taken
// back by Return (the Recycler, then the Disabler).
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "game/foundation/pools/ref_table.h"

namespace game {

template <class T>
class IPool {
 public:
  virtual ~IPool() = default;
  // A free item (or a new one when none is free); nullptr when none can be made.
  virtual T* Get() = 0;
  // False (with an error on the console) when the item is not one of this pool's items in use.
  virtual bool Return(T* objectToPool) = 0;
  virtual void Return(const std::vector<T*>& objectsToPool) = 0;
  // The free items, from index 0; the span must hold at least Count() elements.
  virtual void CopyTo(std::span<T*> array) const = 0;
  virtual int Count() const = 0;
};

template <class T>
class GenericPool : public IPool<T> {
 public:
  using Callback = std::function<void(T*)>;
  using Factory = std::function<T*()>;

  // From a template, cloned for every new item.
  GenericPool(const T* original, int initialSize, Callback recycler = {}, Callback disabler = {},
              Callback activator = {})
      : original_(original),
        Recycler(std::move(recycler)),
        Disabler(std::move(disabler)),
        Activator(std::move(activator)) {
    Fill(initialSize);
  }
  // From a construction function.
  GenericPool(Factory constructor, int initialSize, Callback recycler = {}, Callback disabler = {},
              Callback activator = {})
      : Constructor(std::move(constructor)),
        Recycler(std::move(recycler)),
        Disabler(std::move(disabler)),
        Activator(std::move(activator)) {
    Fill(initialSize);
  }
  ~GenericPool() override = default;
  // The callbacks of derived pools hold `this`: a pool stays where it was made.
  GenericPool(const GenericPool&) = delete;
  GenericPool& operator=(const GenericPool&) = delete;

  T* Get() override {
    T* item = nullptr;
    while (!item && !free_.empty()) {
      const engine::Ref<T> ref = free_.back();
      free_.pop_back();
      item = ref.Get();
      if (!item || item->IsDestroying()) {
        known_.Erase(ref);  // destroyed with its scene while it rested here
        item = nullptr;
        continue;
      }
      known_.Find(ref)->free = false;
    }
    if (!item) {
      item = MakeNew();
      if (!item) return nullptr;
      Register(item, false);
    }
    if (Activator) Activator(item);
    return item;
  }

  bool Return(T* objectToPool) override {
    if (!objectToPool) {
      engine::Debug::LogError("[Pool] Return of no object: nothing to take back.");
      return false;
    }
    const engine::Ref<T> ref(objectToPool);
    ItemState* state = known_.Find(ref);
    if (!state) {
      engine::Debug::LogError("[Pool] \"" + objectToPool->name() +
                                  "\" was not made by this pool: return it to its own pool.",
                              objectToPool);
      return false;
    }
    if (state->free) {
      engine::Debug::LogError(
          "[Pool] \"" + objectToPool->name() + "\" is already back in the pool: returned twice.",
          objectToPool);
      return false;
    }
    if (Recycler) Recycler(objectToPool);
    if (Disabler) Disabler(objectToPool);
    // The callbacks may have destroyed or re-used the item: look it up again.
    if (ItemState* after = known_.Find(ref); after && !after->free) {
      after->free = true;
      free_.push_back(ref);
    }
    return true;
  }

  void Return(const std::vector<T*>& objectsToPool) override {
    for (T* item : objectsToPool) Return(item);
  }

  void CopyTo(std::span<T*> array) const override {
    std::size_t i = 0;
    for (const auto& ref : free_) {
      if (T* item = ref.Get(); item && i < array.size()) array[i++] = item;
    }
  }

  int Count() const override {
    int count = 0;
    for (const auto& ref : free_) count += ref ? 1 : 0;
    return count;
  }

  // Whether the pool made this item (free or in use).
  bool Owns(const T* item) const { return item && known_.Contains(engine::Ref<T>(item)); }
  bool IsFree(const T* item) const {
    const ItemState* state = item ? known_.Find(engine::Ref<T>(item)) : nullptr;
    return state && state->free;
  }

  // Raised by CallInstantiated, with the pool and the item.
  engine::Event<GenericPool&, T*> OnInstantiated;
  void CallInstantiated(T* item) { OnInstantiated.Raise(*this, item); }

  // Settings, as the pools of this family use them.
  engine::Ref<T> original_;
  Callback Instantiator;  // run once on each new item (scene-object pools)
  Factory Constructor;    // used when there is no template
  Callback Recycler;      // run first when an item comes back
  Callback Disabler;      // puts an item to rest
  Callback Activator;     // run on every item handed out

 protected:
  // For derived pools: they store their settings, then call Fill themselves.
  GenericPool() = default;

  void Fill(int initialSize) {
    for (int i = 0; i < initialSize; ++i) {
      T* item = MakeNew();
      if (!item) break;  // reported by MakeNew; an empty result is never kept
      AddFree(item);
    }
  }
  // Adds an item made outside MakeNew (derived fills) as free.
  void AddFree(T* item) {
    Register(item, true);
    free_.push_back(engine::Ref<T>(item));
  }

  // A clone of the template, else the Constructor's item; then Instantiated and the Disabler.
  virtual T* MakeNew() {
    T* item = nullptr;
    if (const T* source = original_.Get()) {
      item = engine::World::Require().Instantiate(source);
    } else if (Constructor) {
      item = Constructor();
    } else {
      engine::Debug::Log(
          "couldn't create object for pool because there was no original to copy and no "
          "constructor provided.");
      return nullptr;
    }
    if (!item) return nullptr;
    Instantiated(item);
    if (Disabler) Disabler(item);
    return item;
  }
  virtual void Instantiated(T* /*copy*/) {}

  void SetHidden(const T* item, bool hidden) {
    const engine::Ref<T> ref(item);
    if (ItemState* state = known_.Find(ref)) {
      state->hidden = hidden;
    } else {
      known_.Insert(ref, ItemState{false, hidden});  // an item being made
    }
  }

 public:
  // Marked hidden from the scene hierarchy while it rests (scene-object pools).
  bool IsHidden(const T* item) const {
    const ItemState* state = item ? known_.Find(engine::Ref<T>(item)) : nullptr;
    return state && state->hidden;
  }

 private:
  void Register(T* item, bool free) {
    const engine::Ref<T> ref(item);
    if (ItemState* state = known_.Find(ref)) {
      state->free = free;
    } else {
      known_.Insert(ref, ItemState{free, false});
    }
  }

  struct ItemState {
    bool free = false;
    bool hidden = false;
  };
  std::vector<engine::Ref<T>> free_;
  RefTable<ItemState> known_;
};

}  // namespace game
