#pragma once
// The experience fly-in: "+N" pops up, counts down while ten icons fly to the Home button, and
// the experience is added to the player (which may level the player up). One per running
// engine, made on first use; its container lives under "UI/UI Canvas" for the whole run.
#include <random>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/runtime/engine.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace game {

class UIPlayerExperience : public engine::EngineService {
 public:
  using ExperienceUpdatedEvent = std::function<void()>;
  static constexpr int NUM_ICONS_SHOW = 10;
  static constexpr const char* ContainerTemplate = "ExperienceContainer";
  static constexpr const char* IconTemplate = "ExperienceIcon";

  static UIPlayerExperience& GetInstace();

  // The amount the next GiveExperience() grants (kept by the economy's fly-in record).
  void SetExperienceToGive(int amount);
  int ExperienceToGive() const;
  void GiveExperience();
  void GiveExperience(int amount);
  void UpdateExperienceInClient(int exp);
  void UpdateVisualExperience(int amount);
  void AnimExperience();
  void Reset();

  engine::GameObject* Container() const { return container_.Get(); }
  bool IsAnimating() const { return sequence_.IsPlaying(); }

  engine::Event<> OnExperienceUpdated;

 private:
  void SetUp();
  engine::Ref<engine::GameObject> container_;
  engine::Ref<engine::Transform> creation_point_;
  engine::Ref<engine::Text> exp_text_;
  engine::Ref<engine::Text> plus_sign_;
  engine::Ref<engine::RectTransform> destination_;
  std::vector<engine::Ref<engine::GameObject>> points_pool_;
  engine::Sequence sequence_;
  std::mt19937 random_{std::random_device{}()};
  bool set_up_ = false;
};

}  // namespace game
