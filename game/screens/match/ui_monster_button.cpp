/*
 * Runs the launch buttons, which spawn a monster either by dragging the button onto the arena or
 * by clicking it and then tapping the terrain. The menu gives each button in use a controller,
 * whose status changes drive the revive countdown and restore the button when its monster is
 * ready. A click puts the button in a slot shared by its world, and while that slot is taken drags
 * are refused. Both ways begin with BeginDragLogic, end with EndDragLogic and launch through the
 * match controller's SpawnMonster; DisablePointAndClick frees the slot.
 */
#include "game/screens/match/ui_monster_button.h"

#include <cmath>
#include <random>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/core/world_local.h"
#include "engine/runtime/input.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/rect_transform.h"
#include "game/battle/arena/arena_logic.h"
#include "game/battle/match/game_manager.h"
#include "game/foundation/game_debug.h"
#include "game/screens/match/match_view.h"
#include "game/screens/match/ui_game.h"
#include "game/screens/match/ui_skill_button.h"
#include "game/ui/ui_manager.h"

namespace game {

namespace {

// The point-and-click slot of each engine.
struct ActiveButton {
  engine::RefBase button;
};
engine::RefBase& ActiveSlot(engine::World& world) {
  return engine::WorldLocal<ActiveButton>(world).button;
}

int PointerCount() {
  if (UIManager* ui = UIManager::GetInstance()) return ui->PointerCount();
  return engine::Input::touchCount();
}

bool MatchPlaying() {
  GameManager* manager = GameManager::GetInstance();
  return manager && manager->Playing();
}

ArenaLogic* Arena() {
  GameManager* manager = GameManager::GetInstance();
  return manager ? manager->Arena() : nullptr;
}

}  // namespace

// [SECTION] menu

void UIMonsterMenu::Init() {
  buttons_ = gameObject()->GetComponentsInChildren<UIMonsterButton>(true);
  for (UIMonsterButton* b : buttons_)
    b->OnPointClickModeChanged.Add(this,
                                   [this](UIMonsterButton* s) { OnPointClickModeChanged(s); });
}

void UIMonsterMenu::Load() {
  GameManager* manager = GameManager::GetInstance();
  if (!manager) return;
  const auto controllers = manager->LocalPlayerMonsterControllers();
  // A side with fewer monsters than the menu has buttons leaves the rest out of sight: they have
  // nothing to show or launch.
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    const bool used = i < controllers.size();
    // The object is made active before Init, which uses the skill button and root transform that
    // Awake looks up. With 3 controllers and 4 buttons, the button at index 3 is switched off.
    buttons_[i]->gameObject()->SetActive(used);
    if (used) buttons_[i]->Init(controllers[i]);
  }
}

void UIMonsterMenu::Release() {
  for (UIMonsterButton* b : buttons_) b->Release();
}

void UIMonsterMenu::OnPointClickModeChanged(UIMonsterButton* sender) {
  // A null sender means the mode has ended and all buttons play. Otherwise the sender alone plays,
  // which also restarts the animation BeginDragLogic has just stopped on it.
  for (UIMonsterButton* b : buttons_) b->SetAnimPlaying(!sender || b == sender);
}

// [SECTION] button

UIMonsterButton* UIMonsterButton::PointAndClickActive() {
  engine::World* world = engine::World::Current();
  // A world where no button was ever clicked may have no slot yet; that counts as no active
  // button.
  const ActiveButton* active = world ? engine::FindWorldLocal<ActiveButton>(*world) : nullptr;
  return active ? static_cast<UIMonsterButton*>(active->button.GetObject()) : nullptr;
}

void UIMonsterButton::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("anim", anim);
  v.Field("root", root);
  v.Field("thumbnail", thumbnail);
  v.Field("levelLabel", levelLabel);
  v.Field("deadGroup", deadGroup);
  v.Field("deadCooldown", deadCooldown);
}

void UIMonsterButton::Awake() {
  if (engine::CanvasGroup* r = root.Get()) rootTransform_ = engine::AsRectTransform(r->transform());
  skillButton_ = gameObject()->GetComponentInChildren<UISkillButton>(true);
  canvas_ = gameObject()->GetComponentInParent<engine::Canvas>();
  game_ = engine::RefBase(gameObject()->GetComponentInParent<UIGame>());
}

// The launch reads the pointer over the terrain and its clicks from the match window above it.
UIGame* UIMonsterButton::Game() const {
  // The window above the button is preferred; the shared instance is the fallback.
  if (UIGame* game = static_cast<UIGame*>(game_.GetObject())) return game;
  return UIGame::GetInstance();
}

void UIMonsterButton::OnDestroy() {
  if (engine::World* own = world()) {
    engine::RefBase& active = ActiveSlot(*own);
    // The slot is emptied only if this button holds it, so destroying another button does not end
    // a mode in progress.
    if (active.GetObject() == this) active = engine::RefBase();
  }
  if (UIGame* game = static_cast<UIGame*>(game_.GetObject()))
    game->OnTerrainClick.Remove(terrainToken_);
  MonoBehaviour::OnDestroy();
}

void UIMonsterButton::SetAnimPlaying(bool playing) {
  if (engine::Animator* a = anim.Get()) a->SetBool("Playing", playing);
}

void UIMonsterButton::SetRootUsable(bool usable) {
  if (engine::CanvasGroup* r = root.Get()) {
    r->blocksRaycasts = usable;
    r->interactable = usable;
  }
}

// Undoes what a launch leaves behind: a faded root that takes no input, shrunk or moved away from
// its place in the menu.
void UIMonsterButton::RestoreRoot() {
  if (engine::CanvasGroup* r = root.Get()) {
    r->SetAlpha(1.0f);
    SetRootUsable(true);
    // The move and scale tweens are stopped before scale and position are reset below, or they
    // would write over the reset values.
    engine::Tweens::Kill(r->transform());
    scaleTween_.Kill();
  }
  if (engine::RectTransform* rt = rootTransform_.Get()) {
    rt->SetLocalScale(glm::vec3(1.0f));
    rt->SetAnchoredPosition({0.0f, 0.0f});
  }
}

void UIMonsterButton::Unsubscribe() {
  if (!controller_) return;
  controller_->OnStatusChanged.Remove(statusToken_);
  controller_->OnReviveProgress.Remove(reviveToken_);
  // StatusChanged takes a zero reviveToken_ to mean not subscribed, so the tokens must be cleared
  // along with the handlers.
  statusToken_ = reviveToken_ = 0;
}

void UIMonsterButton::Release() {
  Unsubscribe();
  if (UISkillButton* skill = skillButton_.Get()) skill->Release();
  // Cleared last, as Unsubscribe needs the controller to remove its handlers.
  controller_ = nullptr;
}

void UIMonsterButton::Init(MonsterController* controller) {
  // Lets go of the previous controller first, so a button reused in the next match does not follow
  // two. The new controller must not be null.
  Release();
  controller_ = controller;
  if (UISkillButton* skill = skillButton_.Get()) skill->Init(controller);
  if (engine::Text* t = deadCooldown.Get()) t->SetText("");
  if (engine::CanvasGroup* dead = deadGroup.Get()) dead->SetAlpha(0.0f);
  RestoreRoot();
  if (engine::Image* thumb = thumbnail.Get()) thumb->SetSprite(controller->Code(), ThumbnailAtlas);
  if (engine::Text* level = levelLabel.Get())
    level->SetText(std::to_string(controller->Profile() ? controller->Profile()->Level : 0));
  statusToken_ = controller->OnStatusChanged.Add(
      this, [this](MonsterController*, MonsterController::Status s) { StatusChanged(s); });
  SetAnimPlaying(true);
  // The buttons do not bob in step.
  if (engine::Animator* a = anim.Get()) {
    // One generator, seeded on first use, is shared by all buttons, so their phases differ.
    static std::mt19937 random(std::random_device{}());
    const float phase = std::uniform_real_distribution<float>(0.0f, 1.0f)(random);
    // A hash of 0 is taken as no current state, and the animator is then left as it is.
    if (const int state = a->GetCurrentAnimatorStateInfo(0).fullPathHash) a->Play(state, 0, phase);
  }
}

void UIMonsterButton::StatusChanged(MonsterController::Status status) {
  switch (status) {
    case MonsterController::Status::Ready:
      // The countdown is over: its handler is dropped, and the zero token lets the next Spawning
      // status subscribe again.
      if (controller_) controller_->OnReviveProgress.Remove(reviveToken_);
      reviveToken_ = 0;
      if (engine::Text* t = deadCooldown.Get()) t->SetText("");
      if (engine::CanvasGroup* dead = deadGroup.Get()) dead->SetAlpha(0.0f);
      RestoreRoot();
      break;
    case MonsterController::Status::Spawning:
      // The token test keeps a repeated Spawning status from adding a second handler.
      if (controller_ && !reviveToken_)
        reviveToken_ = controller_->OnReviveProgress.Add(
            this, [this](MonsterController*, float p) { ReviveProgress(p); });
      break;
    case MonsterController::Status::Alive:
      break;
    case MonsterController::Status::Death:
      if (engine::CanvasGroup* dead = deadGroup.Get()) dead->SetAlpha(1.0f);
      break;
    default:
      GameDebug::LogWarning(
          GameDebug::Tag::UI,
          "Status " + std::to_string(static_cast<int>(status)) + " is not considered.");
  }
}

void UIMonsterButton::ReviveProgress(float progress) {
  const MonsterData::MonsterProfile* profile = controller_ ? controller_->Profile() : nullptr;
  const float revive = profile ? profile->Properties.ReviveTime : 0.0f;
  // Runs from the full revive time down to 0 as progress goes from 0 to 1. With 8 seconds and
  // progress 0.7, 2.4 are left and the label shows 3, as the rest is rounded up. Without a profile
  // it shows 0.
  const float left = revive + (0.0f - revive) * progress;
  if (engine::Text* t = deadCooldown.Get())
    t->SetText(std::to_string(static_cast<int>(std::ceil(left))));
}

bool UIMonsterButton::CanDrag() const {
  // Asked at the start and at each step of a drag, so a second pointer or the end of play stops
  // the button from following.
  return controller_ && controller_->CurrentStatus() == MonsterController::Status::Ready &&
         PointerCount() <= 1 && MatchPlaying() && !PointAndClickActive();
}

void UIMonsterButton::OnBeginDrag(engine::PointerEventData& eventData) {
  if (!CanDrag()) return;
  BeginDragLogic(eventData);
  // While dragged, the root must not catch the pointer, or the terrain below would not see it
  // enter and the drop would not count as over the terrain.
  if (engine::CanvasGroup* r = root.Get()) r->blocksRaycasts = false;
  if (engine::RectTransform* rt = rootTransform_.Get()) {
    scaleTween_.Kill();
    scaleTween_ = engine::DOScale(rt, 0.5f, 1.0f).SetEase(engine::Ease::OutExpo);
  }
}

void UIMonsterButton::BeginDragLogic(const engine::PointerEventData& eventData) {
  SetAnimPlaying(false);
  MatchView::SetCardDragging(true);
  // Kept for later: the drag steps and the flight to the spawn point convert between screen and
  // world with the camera of the press.
  pressEventCamera_ = eventData.pressEventCamera;
}

void UIMonsterButton::OnDrag(engine::PointerEventData& eventData) {
  if (!CanDrag()) return;
  if (engine::RectTransform* rt = rootTransform_.Get()) {
    glm::vec3 world;
    if (engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(rt, eventData.position,
                                                                         pressEventCamera_, world))
      rt->SetPosition(world);
  }
  ArenaLogic* arena = Arena();
  // Forgets the point found by the previous step, so a failed lookup cannot leave an old one
  // behind.
  spawn_ = nullptr;
  valid_ = arena && arena->GetSpawnLocator(eventData.position, spawn_);
  // Passing null when no point is valid takes the mark off the last one.
  if (arena) arena->MarkSpawner(valid_ ? spawn_ : nullptr);
}

void UIMonsterButton::OnEndDrag(engine::PointerEventData&) {
  // During point-and-click no drag was begun, and cleaning up here would remove the spawn marks
  // that mode still needs.
  if (PointAndClickActive()) return;
  EndDragLogic();
  if (engine::RectTransform* rt = rootTransform_.Get()) rt->SetAnchoredPosition({0.0f, 0.0f});
  if (engine::CanvasGroup* r = root.Get()) r->blocksRaycasts = true;
  UIGame* game = Game();
  // All conditions are checked again at the drop, since the status, the pointers or the match may
  // have changed after the last drag step.
  if (controller_ && controller_->CurrentStatus() == MonsterController::Status::Ready &&
      PointerCount() <= 1 && MatchPlaying() && game && game->PointerOverTerrain() && valid_ &&
      spawn_ && spawn_->CanSpawn()) {
    if (engine::CanvasGroup* r = root.Get()) {
      // After a launch the button stays invisible and untouchable until the Ready status brings it
      // back through RestoreRoot.
      r->SetAlpha(0.0f);
      r->blocksRaycasts = false;
    }
    GameManager::GetInstance()->SpawnMonster(controller_, spawn_);
  }
  // A found point serves a single drop; the next drag has to find its own.
  valid_ = false;
}

// Shared by both ways of launching: reverses BeginDragLogic, brings the scale back to 1 and clears
// the spawn marks, whether or not a monster was launched.
void UIMonsterButton::EndDragLogic() {
  if (engine::RectTransform* rt = rootTransform_.Get()) {
    scaleTween_.Kill();
    scaleTween_ = engine::DOScale(rt, 1.0f, 1.0f).SetEase(engine::Ease::OutExpo);
  }
  SetAnimPlaying(true);
  if (ArenaLogic* arena = Arena()) arena->UnmarkSpawners();
  MatchView::SetCardDragging(false);
}

void UIMonsterButton::OnPointerClick(engine::PointerEventData& eventData) {
  // A click that closes a drag, or comes with a second pointer down, does not start the mode.
  if (PointerCount() > 1 || eventData.dragging) return;
  // While the mode is on, a click on any button, the active one included, cancels it instead of
  // switching to the clicked one.
  if (PointAndClickActive()) {
    StartCoroutine(DisablePointAndClick());
    return;
  }
  if (!controller_ || controller_->CurrentStatus() != MonsterController::Status::Ready ||
      !MatchPlaying())
    return;
  // With the slot taken, CanDrag is false for all buttons of this world.
  ActiveSlot(*world()) = engine::RefBase(this);
  BeginDragLogic(eventData);
  UIGame* game = Game();
  if (game) {
    // Otherwise the tap that picks a spawn point could also cast a monster's skill.
    game->SetCanPointerCastSkills(false);
    game->OnTerrainClick.Remove(terrainToken_);
    terrainToken_ = game->OnTerrainClick.Add(
        this, [this](const engine::PointerEventData* e) { OnTerrainClick(e); });
  }
  if (ArenaLogic* arena = Arena()) arena->MarkAllSpawners();
  OnPointClickModeChanged.Raise(this);
}

void UIMonsterButton::OnTerrainClick(const engine::PointerEventData* eventData) {
  ArenaLogic* arena = Arena();
  spawn_ = nullptr;
  // A tap without pointer data or away from a spawn point launches nothing, but still ends the
  // mode below.
  valid_ = eventData && arena && arena->GetSpawnLocator(eventData->position, spawn_);
  if (valid_ && spawn_ && spawn_->CanSpawn() && controller_ && MatchPlaying()) {
    if (engine::CanvasGroup* r = root.Get()) r->blocksRaycasts = false;
    SpawnLocator* spawn = spawn_;
    GameManager::GetInstance()->SpawnMonster(controller_, spawn);
    // The button flies to the spawn point while it fades out.
    engine::RectTransform* rt = rootTransform_.Get();
    // Without a press camera the spawn point cannot be turned into a place for the button, which
    // then fades where it stands.
    if (rt && pressEventCamera_) {
      glm::vec2 screen =
          engine::RectTransformUtility::WorldToScreenPoint(pressEventCamera_, spawn->Position());
      if (engine::Canvas* c = canvas_.Get()) screen *= c->scaleFactor();
      glm::vec3 world;
      if (engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(
              rt, screen, pressEventCamera_, world))
        engine::DOMove(rt, world, 1.0f).SetEase(engine::Ease::OutExpo);
    }
    if (engine::CanvasGroup* r = root.Get())
      engine::DOFade(r, 0.0f, 1.0f).SetEase(engine::Ease::OutExpo);
  }
  valid_ = false;
  StartCoroutine(DisablePointAndClick());
}

// Ends the mode, whichever button was clicked: the active button's drag state and terrain
// subscription go at once, the skill casts by pointer come back one frame later.
engine::Routine UIMonsterButton::DisablePointAndClick() {
  // The active button may not be the one running this routine, so the drag state and the token are
  // cleared on the active one.
  UIMonsterButton* active = PointAndClickActive();
  UIGame* game = Game();
  if (active) {
    active->EndDragLogic();
    if (game) game->OnTerrainClick.Remove(active->terrainToken_);
    active->terrainToken_ = 0;
    ActiveSlot(*world()) = engine::RefBase();
  }
  // The wait keeps the tap that ended the mode from also counting as a skill cast.
  co_await engine::NextFrame{};
  // The window is looked up again because it may have gone during the wait.
  if ((game = Game())) {
    game->SetCanPointerCastSkills(true);
    game->OnTerrainClick.Remove(terrainToken_);
  }
  terrainToken_ = 0;
  // Null tells the menu that no button is active, so all of them play again.
  OnPointClickModeChanged.Raise(nullptr);
}

}  // namespace game
