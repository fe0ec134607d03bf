#pragma once
// A manager's scene lookup, cached in the world it serves: each engine of a process finds its
// own, and the cache goes with its world.
#include "engine/core/world.h"
#include "engine/core/world_local.h"
#include "game/foundation/loader.h"

namespace game {

// The current world's T (found in its loaded scenes once, then cached); nothing outside a world.
template <class T>
T* WorldCachedInstance() {
  struct Cache {
    engine::Ref<T> instance;
  };
  engine::World* world = engine::World::Current();
  if (!world) return nullptr;
  engine::Ref<T>& cached = engine::WorldLocal<Cache>(*world).instance;
  if (!cached) cached = engine::Ref<T>(Loader::GetInstance<T>());
  return cached.Get();
}

}  // namespace game
