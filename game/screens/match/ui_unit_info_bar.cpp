/*
 * Keeps a pooled bar tied to one battle unit: events push health and visibility into it, while its
 * screen position is read anew in each LateUpdate. The base Init calls the virtual
 * SetHealthBarValue and SetUpVisibility, so a derived Init has to prepare whatever those overrides
 * use before it calls the base. Release cuts the tie, and the per-frame methods then do nothing
 * because Unit() is null.
 */
#include "game/screens/match/ui_unit_info_bar.h"

#include <cmath>

#include "engine/runtime/time.h"
#include "game/battle/units/monster.h"
#include "game/foundation/pools/pooleable_behaviour.h"
#include "game/screens/match/match_view.h"
#include "game/services/title_manager.h"

namespace game {

namespace {

// Moves both horizontal anchors to one point and keeps the vertical ones. The pointer must not be
// null; the separator loop checks it before calling.
void SetAnchorsX(engine::RectTransform* rt, float x) {
  rt->SetAnchorMin({x, rt->anchorMin().y});
  rt->SetAnchorMax({x, rt->anchorMax().y});
}

// Moves only the right edge: with the left anchor at 0, a value of 0.4 makes the fill cover 40% of
// its parent. A null transform is skipped.
void SetAnchorMaxX(engine::RectTransform* rt, float x) {
  if (rt) rt->SetAnchorMax({x, rt->anchorMax().y});
}

}  // namespace

// [SECTION] base

BattleUnit* UIUnitInfoBar::Unit() const {
  return static_cast<BattleUnit*>(unit_.GetObject());
}

void UIUnitInfoBar::Init(BattleUnit* unit) {
  // A bar taken from the pool again must drop its former unit first, or that unit's events would
  // still move this bar.
  Release();
  unit_ = engine::RefBase(unit);
  // Each new local bar goes to the end and each other one to the front, so local bars follow the
  // rest whatever order the units arrive in.
  if (unit->IsLocal())
    transform()->SetAsLastSibling();
  else
    transform()->SetAsFirstSibling();
  rect_ = engine::AsRectTransform(transform());
  if (rect_) rect_->SetAnchoredPosition({0.0f, 0.0f});
  // The bar starts full and is corrected only by the next hit point event; the unit's current
  // health is not read here.
  SetHealthBarValue(1.0f);
  hitPoints_ = unit->OnHitPointsChanged.Add(
      this, [this](BattleUnit*, float percentage) { SetHealthBarValue(percentage); });
  defeated_ = unit->OnDefeated.Add(this, [this](BattleUnit*, BattleUnit*) { Release(); });
  SetUpVisibility();
}

void UIUnitInfoBar::SetUpVisibility() {
  BattleUnit* unit = Unit();
  visibility_ =
      unit->OnVisibilityChanged.Add(this, [this](BattleUnit*, bool visible) { Show(visible); });
  Show(unit->IsVisible());
}

// Hiding a pooled bar switches its graphics off, not its object: the object's activity belongs
// to the pool.
void UIUnitInfoBar::Show(bool visible) {
  auto* group = gameObject()->GetComponent<engine::CanvasGroup>();
  if (!group) group = gameObject()->AddComponent<engine::CanvasGroup>();
  group->SetAlpha(visible ? 1.0f : 0.0f);
  group->blocksRaycasts = false;
}

glm::vec3 UIUnitInfoBar::BarPivot(BattleUnit* unit) const {
  return unit->UpperPosition();
}

void UIUnitInfoBar::Follow() {
  BattleUnit* unit = Unit();
  engine::RectTransform* rt = rect_.Get();
  if (!unit || !rt) return;
  // Both anchors go to the same viewport point, and Init zeroed the anchored position, so the
  // anchors alone place the bar.
  const glm::vec3 p = MatchView::GetViewportPos(BarPivot(unit));
  rt->SetAnchorMin({p.x, p.y});
  rt->SetAnchorMax({p.x, p.y});
}

void UIUnitInfoBar::Release() {
  // The tokens are removed while unit_ still leads to the unit, and unit_ is cleared last. A
  // second call finds no unit and changes nothing.
  if (BattleUnit* unit = Unit()) {
    unit->OnHitPointsChanged.Remove(hitPoints_);
    unit->OnDefeated.Remove(defeated_);
    unit->OnVisibilityChanged.Remove(visibility_);
  }
  hitPoints_ = defeated_ = visibility_ = 0;
  unit_ = engine::RefBase();
}

// [SECTION] simple bar

void UISimpleInfoBar::Fields(engine::FieldVisitor& v) {
  UIUnitInfoBar::Fields(v);
  v.Field("healthBarFill", healthBarFill);
}

void UISimpleInfoBar::Init(BattleUnit* unit) {
  if (engine::Image* fill = healthBarFill.Get()) {
    fill->SetColor(TitleManager::GetInstance().GetTeamColor(unit->Team()));
    // Has to be set before the base Init, whose first SetHealthBarValue(1.0f) goes through
    // fillRoot_.
    fillRoot_ = engine::AsRectTransform(fill->transform());
  }
  UIUnitInfoBar::Init(unit);
}

void UISimpleInfoBar::SetHealthBarValue(float value) {
  SetAnchorMaxX(fillRoot_.Get(), value);
}

// [SECTION] monster bar

void UIMonsterInfoBar::Fields(engine::FieldVisitor& v) {
  UIUnitInfoBar::Fields(v);
  v.Field("levelValue", levelValue);
  v.Field("levelBg", levelBg);
  v.Field("healthBarFill", healthBarFill);
  v.Field("energyBarFill", energyBarFill);
  v.Field("glowGroup", glowGroup);
  v.Field("energySeparators", energySeparators);
}

void UIMonsterInfoBar::Init(BattleUnit* unit) {
  const glm::vec4 colour = TitleManager::GetInstance().GetTeamColor(unit->Team());
  if (engine::Image* fill = healthBarFill.Get()) {
    fill->SetColor(colour);
    healthFillRoot_ = engine::AsRectTransform(fill->transform());
  }
  if (engine::Image* bg = levelBg.Get()) bg->SetColor(colour);
  auto* monster = dynamic_cast<Monster*>(unit);
  monster_ = engine::RefBase(monster);
  if (engine::Text* level = levelValue.Get(); level && monster)
    level->SetText(std::to_string(monster->Profile().Level));
  if (PooleableBehaviour* pool = energySeparators.Get()) {
    pool->Clear();
    const int cost = monster ? monster->SkillCost() : 0;
    // Separators stand between energy points, not at the ends: a cost of 4 puts them at 0.25, 0.5
    // and 0.75, and a cost of 0 or 1 needs none.
    for (int i = 1; i < cost; ++i) {
      auto* image = pool->Get<engine::Image>();
      engine::RectTransform* mark = image ? engine::AsRectTransform(image->transform()) : nullptr;
      if (!mark) break;
      SetAnchorsX(mark, static_cast<float>(i) / static_cast<float>(cost));
      mark->SetAnchoredPosition({0.0f, 0.0f});
    }
  }
  UIUnitInfoBar::Init(unit);
}

void UIMonsterInfoBar::SetHealthBarValue(float value) {
  SetAnchorMaxX(healthFillRoot_.Get(), value);
}

void UIMonsterInfoBar::Update() {
  auto* monster = static_cast<Monster*>(monster_.GetObject());
  // Release clears the base's unit but not monster_, so Unit() is what stops the updates after a
  // defeat. The cast above holds because monster_ is filled only from a dynamic_cast to Monster.
  if (!monster || !Unit()) return;
  SetAnchorMaxX(energyBarFill.Get(), monster->SkillProgress());
  if (engine::CanvasGroup* glow = glowGroup.Get()) {
    float alpha = 0.0f;
    if (monster->IsLocal() && monster->SkillReadyToCast()) {
      // A triangle wave between 0 and 1 and back.
      const float t = std::fmod(static_cast<float>(engine::Time::time()) * GLOW_BLINK_SPEED, 2.0f);
      // At speed 3 a cycle lasts two thirds of a second: at 0.1 s t is 0.3 and so is alpha; at 0.5
      // s t is 1.5 and alpha is back down to 0.5.
      alpha = t <= 1.0f ? t : 2.0f - t;
    }
    glow->SetAlpha(alpha);
  }
}

// [SECTION] titan bar

void UITitanInfoBar::Fields(engine::FieldVisitor& v) {
  UIUnitInfoBar::Fields(v);
  v.Field("fill", fill);
  v.Field("blueFillSprite", blueFillSprite);
  v.Field("redFillSprite", redFillSprite);
}

void UITitanInfoBar::Init(BattleUnit* unit) {
  UIUnitInfoBar::Init(unit);
  if (engine::Image* f = fill.Get()) {
    const std::string& sprite = unit->IsLocal() ? blueFillSprite : redFillSprite;
    // An empty name keeps the image's present sprite.
    if (!sprite.empty()) f->SetSprite(sprite, f->atlas());
  }
}

// Titan bars ignore the fog.
void UITitanInfoBar::SetUpVisibility() {
  // No visibility subscription is made, so nothing hides the bar later.
  Show(true);
}

glm::vec3 UITitanInfoBar::BarPivot(BattleUnit* unit) const {
  return unit->IsLocal() ? unit->Position() : unit->UpperPosition();
}

void UITitanInfoBar::SetHealthBarValue(float value) {
  if (engine::Image* f = fill.Get()) f->SetFillAmount(value);
}

}  // namespace game
