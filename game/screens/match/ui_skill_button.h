#pragma once
// The skill ring on top of a launch button: it fills as the monster charges its skill, one mark
// per energy point of the skill's cost lights as the charge passes it, the ring glows while the
// skill is ready, and a click casts it. The glow goes with the ring: a ring out of play (its
// monster down, the match window closed) leaves no glow running. Beside it, the energy bar of
// the local side.
#include "engine/core/event.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/battle/units/monster_controller.h"

namespace game {

class PooleableBehaviour;

class UISkillMark : public engine::MonoBehaviour {
 public:
  engine::Ref<engine::GameObject> glow;

  void Init(float glowValue);
  void UpdateStatus(float skillProgress);
  void ResetStatus();
  float GlowValue() const { return glowValue_; }
  bool Glowing() const { return glowing_; }

  void Fields(engine::FieldVisitor& v) override;

 private:
  float glowValue_ = 0.0f;
  bool glowing_ = false;
  engine::Tween punch_;
};

class UISkillButton : public engine::MonoBehaviour, public engine::IPointerClickHandler {
 public:
  static constexpr const char* SkillAtlas = "Skills";

  engine::Ref<engine::Image> barFill;
  engine::Ref<engine::Image> imageFill;
  engine::Ref<engine::Image> imageBg;
  engine::Ref<engine::Transform> fillGlowRoot;
  engine::Ref<engine::Transform> fillGlow;
  engine::Ref<engine::CanvasGroup> readyGlow;
  engine::Ref<PooleableBehaviour> markPool;

  void Init(MonsterController* controller);
  void Release();
  void UpdateProgress(float progress);
  bool SkillReady() const { return skillReady_; }

  void OnPointerClick(engine::PointerEventData& eventData) override;
  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  void StatusChanged(MonsterController::Status status);
  MonsterController* controller_ = nullptr;
  engine::EventToken statusToken_ = 0;
  bool skillReady_ = false;
  engine::Tween glowTween_;
};

class UIEnergyBar : public engine::MonoBehaviour {
 public:
  engine::Ref<engine::Image> fill;
  engine::Ref<engine::RectTransform> glow;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Update() override;
};

}  // namespace game
