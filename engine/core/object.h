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

  const std::string& name() const { return name_; }
  void SetName(std::string_view name) { name_ = name; }
  // Unique within the world for the whole run, never reused.
  int GetInstanceID() const { return instance_id_; }
  World* world() const { return world_; }
  // True from Destroy until the end-of-frame flush removes the object.
  bool IsDestroying() const { return destroying_; }

  // Queues destruction at the end of the frame, or after `delay` seconds of scaled time.
  static void Destroy(Object* object, float delay = 0.0f);
  static void Destroy(const RefBase& object, float delay = 0.0f) {
    Destroy(object.GetObject(), delay);
  }
  // Removes the object now: callbacks run inside the call. Meant for tools and tests.
  static void DestroyImmediate(Object* object);

 protected:
  Object() = default;
  // Copies carry the name only; identity belongs to the store.
  Object(const Object& other) : name_(other.name_) {}
  Object& operator=(const Object&) = delete;

 private:
  friend class World;
  friend class RefBase;
  std::string name_;
  World* world_ = nullptr;
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
  int instance_id_ = 0;
  bool destroying_ = false;
};

}  // namespace engine
