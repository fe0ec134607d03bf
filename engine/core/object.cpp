/*
 * Routes object memory to ObjectAllocator and destruction to the object's world, ignoring null.
 */
#include "engine/core/object.h"

#include "engine/core/debug.h"
#include "engine/core/object_allocator.h"
#include "engine/core/world.h"

namespace engine {

Object::~Object() = default;

const std::string& Object::name() const {
  static const std::string kNone;
  return kNone;
}
void Object::SetName(std::string_view) {}

void* Object::operator new(std::size_t size) {
  return ObjectAllocator::Allocate(size);
}
// The virtual destructor makes size that of the most derived class, so the block returns to the
// size class it came from.
void Object::operator delete(void* p, std::size_t size) noexcept {
  ObjectAllocator::Free(p, size);
}

void Object::Destroy(Object* object, float delay) {
  if (!object) return;
  // Without a world there is no queue to join.
  if (!object->world()) {
    Debug::LogWarning("Destroy called on an object that is not in any world");
    return;
  }
  object->world()->Destroy(object, delay);
}

void Object::DestroyImmediate(Object* object) {
  if (object && object->world()) object->world()->DestroyImmediate(object);
}

}  // namespace engine
