/*
 * Passes a component's name, tag and transform through to its game object, and its enabled state
 * and update registration to the world. tag and CompareTag need an attached object, while name and
 * transform also work without one.
 */
#include "engine/core/component.h"

#include "engine/core/debug.h"
#include "engine/core/world.h"

namespace engine {

Transform* Component::transform() const {
  return game_object_ ? game_object_->transform() : nullptr;
}

const std::string& Component::name() const {
  if (game_object_) return game_object_->name();
  return Object::name();
}
void Component::SetName(std::string_view name) {
  if (game_object_) game_object_->SetName(name);
}

const std::string& Component::tag() const {
  return game_object_->tag();
}
bool Component::CompareTag(std::string_view t) const {
  return game_object_->CompareTag(t);
}

void Component::SetEnabled(bool enabled) {
  // Comes before the CanBeDisabled check, so enabling a transform that is already enabled gives no
  // warning.
  if (enabled == enabled_) return;
  if (!CanBeDisabled()) {
    Debug::LogWarning("This component cannot be disabled; deactivate its GameObject instead", this);
    return;
  }
  // Without a world only the flag changes; no lifecycle method is called from here.
  if (world())
    world()->SetComponentEnabled(this, enabled);
  else
    enabled_ = enabled;
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && game_object_ && game_object_->activeInHierarchy();
}

void Component::Fields(FieldVisitor& visitor) {
  if (CanBeDisabled()) visitor.Field("enabled", enabled_);
}

bool Component::ReceiveMessage(std::string_view, const MessageArg&) {
  return false;
}

void Component::Update() {
  // Running this means the class has no override, or that its override calls the base, which ends
  // its updates too.
  update_overridden_ = false;
  if (world()) world()->UnregisterUpdate(this);
}

void Component::LateUpdate() {
  late_update_overridden_ = false;
  if (world()) world()->UnregisterLateUpdate(this);
}

}  // namespace engine
