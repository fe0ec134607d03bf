#pragma once
// The animators of one engine, advanced once per frame after Update (Engine phase OnAfterUpdate),
// and the cache of controller documents loaded from the assets folder.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/runtime/engine.h"

namespace engine {

class Animator;

class AnimationSystem : public EngineService {
 public:
  explicit AnimationSystem(Engine& engine);
  ~AnimationSystem() override;

  void OnAfterUpdate() override;
  // Advances every enabled animator by the given frame times (the frame hook passes the engine's).
  void UpdateAnimators(float scaledDt, float unscaledDt);

  // A controller document under the assets folder ("Animators/Monster.json"), parsed once.
  // nullptr, with `error` set, when the path is unsafe, the file is missing or does not parse.
  std::shared_ptr<const AnimatorController> LoadController(const std::string& assetPath,
                                                           std::string* error);

  void Add(Animator* animator);
  void Remove(Animator* animator);
  std::size_t animatorCount() const { return animators_.size() - holes_; }

 private:
  Engine& engine_;
  std::vector<Animator*> animators_;
  std::size_t holes_ = 0;
  bool updating_ = false;
  std::map<std::string, std::shared_ptr<const AnimatorController>> cache_;
};

}  // namespace engine
