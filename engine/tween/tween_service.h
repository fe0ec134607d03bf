#pragma once
// The engine's tween manager, as an engine service: made on the first tween an engine asks
// for, stepped in the tween phase of every frame (after LateUpdate) with the frame's scaled and
// unscaled times, and gone with its engine.
#include "engine/runtime/engine.h"
#include "engine/tween/tween_manager.h"

namespace engine {

class TweenService : public EngineService {
 public:
  explicit TweenService(Engine& engine) : engine_(engine) {}

  TweenManager& manager() { return manager_; }
  void OnAfterLateUpdate() override;

 private:
  Engine& engine_;
  TweenManager manager_;
};

}  // namespace engine
