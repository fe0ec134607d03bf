/*
 * Drives the skill ring, its cost marks and the energy bar by polling the game each frame. Init
 * ties the ring to a controller and leaves it inactive; status events then switch it on and off.
 * While it is on, Update passes the monster's progress to the fills and marks and changes the
 * ready glow when readiness changes. A click relies on the readiness that Update last stored.
 */
#include "game/screens/match/ui_skill_button.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/tween/shortcuts.h"
#include "game/battle/match/game_manager.h"
#include "game/battle/units/monster.h"
#include "game/foundation/pools/pooleable_behaviour.h"

namespace game {

namespace {

void RotateZ(engine::Transform* t, float degrees) {
  if (t) t->SetLocalEulerAngles({0.0f, 0.0f, degrees});
}

}  // namespace

// [SECTION] marks

void UISkillMark::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("glow", glow);
}

void UISkillMark::Init(float glowValue) {
  glowValue_ = glowValue;
  // One full turn stands for full progress. With a cost of 4 the second mark gets 0.5 and turns to
  // -180 degrees, the same angle fillGlowRoot has at that progress.
  RotateZ(transform(), glowValue * -360.0f);
  if (engine::GameObject* g = glow.Get()) g->SetActive(false);
}

void UISkillMark::UpdateStatus(float skillProgress) {
  const bool lit = skillProgress >= glowValue_;
  // Progress arrives every frame, so only a crossing of the threshold goes further; otherwise the
  // punch would restart each frame.
  if (lit == glowing_) return;
  glowing_ = lit;
  if (engine::GameObject* g = glow.Get()) g->SetActive(lit);
  // A punch cut short can leave the scale off 1, so it is put back before the next one starts from
  // it.
  punch_.Kill();
  transform()->SetLocalScale(glm::vec3(1.0f));
  if (lit) punch_ = engine::DOPunchScale(transform(), glm::vec3(0.25f), 0.3f, 5, 0.5f);
}

void UISkillMark::ResetStatus() {
  glowing_ = false;
  if (engine::GameObject* g = glow.Get()) g->SetActive(false);
  punch_.Kill();
  transform()->SetLocalScale(glm::vec3(1.0f));
}

// [SECTION] skill button

void UISkillButton::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("barFill", barFill);
  v.Field("imageFill", imageFill);
  v.Field("imageBg", imageBg);
  v.Field("fillGlowRoot", fillGlowRoot);
  v.Field("fillGlow", fillGlow);
  v.Field("readyGlow", readyGlow);
  v.Field("markPool", markPool);
}

void UISkillButton::Release() {
  if (controller_) controller_->OnStatusChanged.Remove(statusToken_);
  statusToken_ = 0;
  controller_ = nullptr;
}

void UISkillButton::Init(MonsterController* controller) {
  Release();
  controller_ = controller;
  const std::string sprite = "skill " + controller->Code();
  if (engine::Image* bg = imageBg.Get()) bg->SetSprite(sprite, SkillAtlas);
  if (engine::Image* f = imageFill.Get()) f->SetSprite(sprite, SkillAtlas);
  if (PooleableBehaviour* pool = markPool.Get()) {
    pool->Clear();
    const MonsterData::MonsterProfile* profile = controller->Profile();
    const int cost = profile ? profile->Skill.Cost : 0;
    // A missing profile or a cost of 0 makes no marks, so the division never sees 0. A cost of 4
    // gives thresholds 0.25, 0.5, 0.75 and 1.
    for (int i = 1; i <= cost; ++i)
      if (auto* mark = pool->Get<UISkillMark>())
        mark->Init(static_cast<float>(i) / static_cast<float>(cost));
  }
  // Thresholds are above 0, so this also darkens a pooled mark that still counts as glowing.
  UpdateProgress(0.0f);
  gameObject()->SetActive(false);
  statusToken_ = controller->OnStatusChanged.Add(
      this, [this](MonsterController*, MonsterController::Status s) { StatusChanged(s); });
}

void UISkillButton::StatusChanged(MonsterController::Status status) {
  if (status == MonsterController::Status::Alive) {
    gameObject()->SetActive(true);
    return;
  }
  if (PooleableBehaviour* pool = markPool.Get())
    for (UISkillMark* mark : pool->GetUsedItems<UISkillMark>()) mark->ResetStatus();
  gameObject()->SetActive(false);
}

void UISkillButton::UpdateProgress(float progress) {
  if (engine::Image* b = barFill.Get()) b->SetFillAmount(progress);
  if (engine::Image* f = imageFill.Get()) f->SetFillAmount(progress);
  // The two turns are equal and opposite, -90 and +90 degrees at progress 0.25, so a fillGlow
  // nested under the root is carried round without tilting.
  RotateZ(fillGlowRoot.Get(), progress * -360.0f);
  RotateZ(fillGlow.Get(), progress * 360.0f);
  if (PooleableBehaviour* pool = markPool.Get())
    for (UISkillMark* mark : pool->GetUsedItems<UISkillMark>()) mark->UpdateStatus(progress);
}

void UISkillButton::Update() {
  Monster* monster = controller_ ? controller_->GetMonster() : nullptr;
  if (!monster) return;
  UpdateProgress(monster->SkillProgress());
  const bool ready = monster->SkillReadyToCast();
  if (ready == skillReady_) return;
  skillReady_ = ready;
  glowTween_.Kill();
  engine::CanvasGroup* glow = readyGlow.Get();
  if (!glow) return;
  if (!ready) {
    glowTween_ = engine::DOFade(glow, 0.0f, 0.5f).SetEase(engine::Ease::OutExpo);
  } else {
    // Yoyo loops between this starting alpha and 1, so the glow pulses from half to full and never
    // goes out while the skill is ready.
    glow->SetAlpha(0.5f);
    glowTween_ = engine::DOFade(glow, 1.0f, 0.5f)
                     .SetEase(engine::Ease::OutCirc)
                     .SetLoops(-1, engine::LoopType::Yoyo);
  }
}

void UISkillButton::OnDisable() {
  // The ready glow loops without end: it stops here, and the ring lights again from its
  // monster's state when it comes back.
  glowTween_.Kill();
  // Left true, this flag would make Update see no change for a skill that is ready again, and the
  // glow would stay at 0.
  skillReady_ = false;
  if (engine::CanvasGroup* glow = readyGlow.Get()) glow->SetAlpha(0.0f);
}

void UISkillButton::OnPointerClick(engine::PointerEventData&) {
  if (!skillReady_ || !controller_) return;
  if (Monster* monster = controller_->GetMonster()) monster->CastSkill(true);
}

// [SECTION] energy bar

void UIEnergyBar::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("fill", fill);
  v.Field("glow", glow);
}

void UIEnergyBar::Update() {
  GameManager* manager = GameManager::GetInstance();
  if (!manager || manager->MaxEnergy() <= 0.0f) return;
  const float ratio = manager->BlueTeamEnergy() / manager->MaxEnergy();
  if (engine::Image* f = fill.Get()) f->SetFillAmount(ratio);
  if (engine::RectTransform* g = glow.Get()) {
    // Only the glow's anchor is kept off the ends: a full bar has ratio 1 but its glow sits at
    // 0.99.
    const float x = std::clamp(ratio, 0.01f, 0.99f);
    g->SetAnchorMin({x, g->anchorMin().y});
    g->SetAnchorMax({x, g->anchorMax().y});
  }
}

}  // namespace game
