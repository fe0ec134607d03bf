#include "engine/core/object.h"

#include "engine/core/debug.h"
#include "engine/core/world.h"

namespace engine {

Object::~Object() = default;

void Object::Destroy(Object* object, float delay) {
  if (!object) return;
  if (!object->world_) {
    Debug::LogWarning("Destroy called on an object that is not in any world");
    return;
  }
  object->world_->Destroy(object, delay);
}

void Object::DestroyImmediate(Object* object) {
  if (object && object->world_) object->world_->DestroyImmediate(object);
}

}  // namespace engine
