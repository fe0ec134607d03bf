#pragma once
// Base of everything kept in the object store: game objects and their components.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"

namespace engine {

class World;

class Object {
 public:
  virtual ~Object();

  // A component's name is its game object's name.
  virtual const std::string& name() const;
  virtual void SetName(std::string_view name);
  // Unique within the world for the whole run, never reused; 0 for an object in no world.
  int GetInstanceID() const;
  World* world() const;
  // True from Destroy until the end-of-frame flush removes the object.
  bool IsDestroying() const { return destroying_; }

  // Queues destruction at the end of the frame, or after `delay` seconds of scaled time.
  static void Destroy(Object* object, float delay = 0.0f);
  static void Destroy(const RefBase& object, float delay = 0.0f) {
    Destroy(object.GetObject(), delay);
  }
  // Removes the object now: callbacks run inside the call. Meant for tools and tests.
  static void DestroyImmediate(Object* object);

  // Objects of a class are kept together in memory (see object_allocator.h).
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;

 protected:
  Object() = default;
  // Copies carry nothing: identity belongs to the store.
  Object(const Object&) {}
  Object& operator=(const Object&) = delete;

 private:
  friend class World;
  friend class RefBase;
  // Only what every call on a live object needs: the update pass walks components one after
  // another, so each byte here is read for every one of them. Identity kept per store slot
  // (generation, instance id, update-list positions) lives in the world's slot table.
  std::uint32_t slot_ = 0;
  std::uint32_t world_id_ = 0;  // 0: in no world
  bool destroying_ = false;
};

}  // namespace engine
