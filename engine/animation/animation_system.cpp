/*
 * Advances the registered animators each frame and caches parsed controllers. Animators join and
 * leave through Add and Remove, and each holds a back pointer and its index in the list. Leaving
 * just empties the slot, so indices stay valid during an update; the list is closed up later and
 * the indices rewritten. The system does not own the animators.
 */
#include "engine/animation/animation_system.h"

#include <algorithm>
#include <filesystem>

#include "engine/animation/animator.h"
#include "engine/core/file_io.h"

namespace engine {

AnimationSystem::AnimationSystem(Engine& engine) : engine_(engine) {}

AnimationSystem::~AnimationSystem() {
  // An animator may outlive the system; with a stale back pointer its destructor would call Remove
  // on a dead object.
  for (Animator* a : animators_)
    if (a) {
      a->system_ = nullptr;
      a->system_index_ = -1;
    }
}

void AnimationSystem::OnAfterUpdate() {
  UpdateAnimators(engine_.time().deltaTime, engine_.time().unscaledDeltaTime);
}

void AnimationSystem::UpdateAnimators(float scaledDt, float unscaledDt) {
  updating_ = true;
  // Animators enabled by an event start next frame; those disabled leave a hole.
  const std::size_t count = animators_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Read by index on each turn, because an event handler may add an animator and make the vector
    // reallocate.
    Animator* a = animators_[i];
    if (!a) continue;
    a->Advance(a->updateMode() == AnimatorUpdateMode::UnscaledTime ? unscaledDt : scaledDt);
  }
  updating_ = false;
  if (holes_ == 0) return;
  std::erase(animators_, nullptr);
  holes_ = 0;
  for (std::size_t i = 0; i < animators_.size(); ++i)
    animators_[i]->system_index_ = static_cast<int>(i);
}

void AnimationSystem::Add(Animator* animator) {
  if (animator->system_ == this) return;
  animator->system_ = this;
  animator->system_index_ = static_cast<int>(animators_.size());
  animators_.push_back(animator);
}

void AnimationSystem::Remove(Animator* animator) {
  if (animator->system_ != this) return;
  const int index = animator->system_index_;
  animator->system_ = nullptr;
  animator->system_index_ = -1;
  // Confirms that the slot still holds this animator before emptying it.
  if (index < 0 || index >= static_cast<int>(animators_.size()) || animators_[index] != animator)
    return;
  animators_[index] = nullptr;
  ++holes_;
  // Closing up during an update would shift animators under the loop. Otherwise it waits until
  // over half the slots are empty: 20 holes in 39 slots qualify, in 40 they do not.
  if (!updating_ && holes_ > 16 && holes_ * 2 > animators_.size()) {
    std::erase(animators_, nullptr);
    holes_ = 0;
    for (std::size_t i = 0; i < animators_.size(); ++i)
      animators_[i]->system_index_ = static_cast<int>(i);
  }
}

std::shared_ptr<const AnimatorController> AnimationSystem::LoadController(
    const std::string& assetPath, std::string* error) {
  if (auto it = cache_.find(assetPath); it != cache_.end()) return it->second;
  // Asset paths stay inside the assets folder.
  const std::filesystem::path relative(assetPath);
  bool safe = !assetPath.empty() && relative.is_relative() && !relative.has_root_name();
  // Compares whole path components, so a name such as "a..b" is accepted.
  for (const auto& part : relative)
    if (part == "..") safe = false;
  if (!safe) {
    if (error) *error = "controller path '" + assetPath + "' must be relative to the assets folder";
    return nullptr;
  }
  const std::string full = (std::filesystem::path(engine_.def().assetsPath) / relative).string();
  std::string readError;
  auto text = ReadFile(full, &readError);
  if (!text) {
    if (error) *error = "controller '" + assetPath + "': " + readError;
    return nullptr;
  }
  auto controller = AnimatorController::ParseText(*text, assetPath, error);
  // Failures are not cached, so a later call reads the file again.
  if (controller) cache_[assetPath] = controller;
  return controller;
}

}  // namespace engine
