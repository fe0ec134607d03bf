#pragma once
// The bars drawn over the units of a match: a base that follows one unit on the screen, its hit
// points and its visibility, and the three kinds the overlay pools (a team-coloured health bar,
// a monster's bar with its level and skill charge, a titan's large bar).
//
// A bar is a pool item: Init starts following a unit; the unit's defeat drops every
// subscription and the bar stops moving; the overlay then returns it to its pool.
#include <glm/vec3.hpp>
#include <string>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace game {

class BattleUnit;
class Monster;
class PooleableBehaviour;

class UIUnitInfoBar : public engine::MonoBehaviour {
 public:
  virtual void Init(BattleUnit* unit);
  virtual void SetUpVisibility();
  virtual glm::vec3 BarPivot(BattleUnit* unit) const;
  virtual void SetHealthBarValue(float value) = 0;

  BattleUnit* Unit() const;
  engine::RectTransform* Rect() const { return rect_.Get(); }
  // Moves the bar to its unit's place on the screen (once per frame, after the updates).
  void Follow();
  // Stops following: every subscription to the unit goes (before the bar returns to its pool).
  void Release();

 protected:
  void LateUpdate() override { Follow(); }
  void Show(bool visible);

 private:
  engine::RefBase unit_;
  engine::Ref<engine::RectTransform> rect_;
  engine::EventToken hitPoints_ = 0, defeated_ = 0, visibility_ = 0;
};

class UISimpleInfoBar : public UIUnitInfoBar {
 public:
  engine::Ref<engine::Image> healthBarFill;

  void Init(BattleUnit* unit) override;
  void SetHealthBarValue(float value) override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  engine::Ref<engine::RectTransform> fillRoot_;
};

class UIMonsterInfoBar : public UIUnitInfoBar {
 public:
  static constexpr float GLOW_BLINK_SPEED = 3.0f;

  engine::Ref<engine::Text> levelValue;
  engine::Ref<engine::Image> levelBg;
  engine::Ref<engine::Image> healthBarFill;
  engine::Ref<engine::RectTransform> energyBarFill;
  engine::Ref<engine::CanvasGroup> glowGroup;
  engine::Ref<PooleableBehaviour> energySeparators;

  void Init(BattleUnit* unit) override;
  void SetHealthBarValue(float value) override;
  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Update() override;

 private:
  engine::Ref<engine::RectTransform> healthFillRoot_;
  engine::RefBase monster_;
};

class UITitanInfoBar : public UIUnitInfoBar {
 public:
  engine::Ref<engine::Image> fill;
  std::string blueFillSprite;
  std::string redFillSprite;

  void Init(BattleUnit* unit) override;
  void SetUpVisibility() override;
  glm::vec3 BarPivot(BattleUnit* unit) const override;
  void SetHealthBarValue(float value) override;
  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace game
