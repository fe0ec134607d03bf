#pragma once
// Where the economy hands the experience that the home page's fly-in grants next. The screens
// install their widget's setter; until then the amount is only kept.
#include <functional>

#include "engine/runtime/engine.h"

namespace game {

class ExperienceFlyIn : public engine::EngineService {
 public:
  static ExperienceFlyIn& Current() { return engine::Engine::Require().Service<ExperienceFlyIn>(); }
  void SetExperienceToGive(int amount) {
    pending = amount;
    if (widget) widget(amount);
  }
  std::function<void(int amount)> widget;
  int pending = 0;
};

}  // namespace game
