/*
 * Runs a scripted Red opponent as a chain of steps, each started by an event. Init shows the first
 * text and presses lead through the next; then a delayed hint waits for the player's launch, which
 * this side answers with a monster of its own. Once that has spawned, the player's monster is
 * watched: when it targets a monster and can cast, time slows and a skill prompt shows until it
 * casts or falls. Handlers and coroutines refer to this object, so their tokens and handles are
 * kept and undone on destruction.
 */
#include "game/battle/match/basic_tutorial_ai.h"

#include "engine/core/same_world.h"
#include "engine/core/world.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/time.h"
#include "engine/tween/tweens.h"
#include "game/battle/arena/arena_logic.h"
#include "game/battle/camera/game_camera.h"
#include "game/battle/match/game_manager.h"
#include "game/battle/units/monster.h"
#include "game/battle/units/titan.h"
#include "game/foundation/runtime_helpers.h"

namespace game {

namespace {

using Side = SpawnLocator::SpawnSide;

// The scene's battle camera, when it has one (none is made for the tutorial's sake).
GameCamera* SceneCamera() {
  auto cameras = engine::FindObjectsOfType<GameCamera>();
  return cameras.empty() ? nullptr : cameras.front();
}

}  // namespace

BasicTutorialAI::BasicTutorialAI(GameManager& match) : IBaseAI(match, Team::Red) {
  opponentTitan_ = engine::Ref<Titan>(OwnTitan());
  // The match ends when a titan falls: the slow motion, if any, ends with it.
  for (Titan* titan : match.GetTitans()) {
    const engine::EventToken token =
        titan->OnDefeated.Add([this](BattleUnit*, BattleUnit*) { RestoreTimeScale(1.0f, true); });
    // The titan is kept as a Ref beside its token, so the destructor can skip those already gone.
    titanTokens_.emplace_back(engine::Ref<Titan>(titan), token);
  }
}

// The handlers capture this as a raw pointer, and the click and init events are class-wide and
// outlive the match, so each must be removed here. The time scale is global too and is put back at
// once, as no tween should run on after the tutorial.
BasicTutorialAI::~BasicTutorialAI() {
  *alive_ = false;
  StopRoutines();
  UITutorialTextScreen::OnClickEvent().Remove(clickToken_);
  Monster::OnInitCompleted().Remove(createdToken_);
  if (controller_ && spawnToken_) controller_->OnSpawnCompleted.Remove(spawnToken_);
  DropPlayerMonsterEvents();
  for (auto& [titan, token] : titanTokens_)
    if (titan) titan->OnDefeated.Remove(token);
  if (opponentTitan_) opponentTitan_->SetFoggyVisible(false);
  RestoreTimeScale(1.0f, true);
}

Monster* BasicTutorialAI::PlayerMonster() const {
  return playerMonster_.Get();
}

void BasicTutorialAI::Init() {
  // Removing the old token first keeps a repeated Init from leaving two handlers, which would
  // advance two steps per press.
  UITutorialTextScreen::OnClickEvent().Remove(clickToken_);
  // The popup's click event is class-wide: only a press in this match's own engine counts.
  clickToken_ = UITutorialTextScreen::OnClickEvent().Add([this] {
    if (Match() && engine::World::Current() == Match()->world()) NextStep();
  });
  NextStep();
}

void BasicTutorialAI::SetLockFocus(bool locked) const {
  GameCamera* camera = SceneCamera();
  if (!camera) return;
  if (locked)
    camera->LockFocus();
  else
    camera->UnlockFocus();
}

// Runs the current step, then advances. Init runs step 0, two presses run 1 and 2, and the
// player's launch runs 3; later calls do nothing but count.
void BasicTutorialAI::NextStep() {
  switch (step_) {
    case 0:
      SetLockFocus(true);
      tutorialScreen_.Activate(UITutorialTextScreen::TUTORIAL_TEXT::DEFEAT_TITAN);
      if (opponentTitan_) opponentTitan_->SetFoggyVisible(true);
      break;
    case 1:
      tutorialScreen_.Activate(UITutorialTextScreen::TUTORIAL_TEXT::DAMAGE_TITAN);
      break;
    case 2:
      // From here presses must not advance the script: step 3 belongs to the player's launch
      // alone.
      UITutorialTextScreen::OnClickEvent().Remove(clickToken_);
      clickToken_ = 0;
      if (opponentTitan_) opponentTitan_->SetFoggyVisible(false);
      tutorialScreen_.Deactivate();
      SetLockFocus(false);
      dragHint_ = HostCoroutine::Start(DragHint());
      break;
    case 3:
      LaunchOwnMonster();
      break;
    default:
      break;
  }
  ++step_;
}

// Without a current engine there is no host to ask, but the handles are still cleared. Stopping an
// empty handle is skipped, so this can be called at any stage.
void BasicTutorialAI::StopRoutines() {
  if (HostCoroutine* host = engine::Engine::Current() ? HostCoroutine::me() : nullptr) {
    if (dragHint_) host->StopCoroutine(dragHint_);
    if (skillWait_) host->StopCoroutine(skillWait_);
  }
  dragHint_ = skillWait_ = {};
}

// [SECTION] the player's launch

engine::Routine BasicTutorialAI::DragHint() {
  // This copy lives in the coroutine's own frame, so it can be tested after the wait even if the
  // object is gone; it must be checked before Match(), which reads a member.
  std::weak_ptr<bool> alive = alive_;
  co_await engine::WaitForSeconds{DRAG_HINT_DELAY};
  if (alive.expired() || !Match()) co_return;
  // The wait is over, so the handle is dropped and StopRoutines won't try to stop this routine
  // later.
  dragHint_ = {};
  createdToken_ = Monster::OnInitCompleted().Add([this](Monster::ProfiledUnit* unit) {
    if (auto* monster = dynamic_cast<Monster*>(unit)) OnBattleUnitCreated(monster);
  });
  ArenaLogic* arena = Arena();
  SpawnLocator* centre = arena ? arena->GetSpawnLocator(Side::Center, EnemyTeam()) : nullptr;
  if (centre) dragScreen_.Activate(centre->Position());
}

void BasicTutorialAI::OnBattleUnitCreated(Monster* monster) {
  // The init event is class-wide, so units from another world are ignored.
  if (!Match() || !engine::SameWorld(monster, Match())) return;
  playerMonster_ = engine::Ref<Monster>(monster);
  dragScreen_.Deactivate();
  // A launch on the left hides the hint but does not answer: the next launch is looked at.
  SpawnLocator* spawn = monster->GetSpawnLocator();
  if (spawn && spawn->Side() == Side::Left) return;
  // Unhooked before NextStep, because step 3 launches this side's own monster, which must not be
  // taken for the player's.
  Monster::OnInitCompleted().Remove(createdToken_);
  createdToken_ = 0;
  NextStep();
}

// [SECTION] the answer

void BasicTutorialAI::LaunchOwnMonster() {
  // Answers on a different lane: a player's launch at the centre is met on the right, and one on
  // the right, or with no known spawn point, at the centre.
  controller_ = FirstReadyController();
  Monster* player = playerMonster_.Get();
  SpawnLocator* from = player ? player->GetSpawnLocator() : nullptr;
  SpawnLocator* spawn = OwnSpawn(from && from->Side() == Side::Center ? Side::Right : Side::Center);
  // Checks what Launch would refuse, so no handler is left waiting for a spawn that never starts.
  if (!controller_ || !spawn || !spawn->CanSpawn()) return;
  // Hooked before the launch, so a spawn that completes within the call is not missed.
  spawnToken_ = controller_->OnSpawnCompleted.Add([this](Monster* m) { OnSpawnCompleted(m); });
  Launch(controller_, spawn);
}

// Serves one spawn only, then starts watching the player's monster, which may have gone in the
// meantime.
void BasicTutorialAI::OnSpawnCompleted(Monster*) {
  controller_->OnSpawnCompleted.Remove(spawnToken_);
  spawnToken_ = 0;
  Monster* player = playerMonster_.Get();
  if (!player) return;
  targetToken_ =
      player->OnTargetSelectedEvent.Add([this](BattleUnit* target) { OnTargetSelected(target); });
  // A player's monster that falls before its cast takes the prompt and the slow motion along.
  defeatedToken_ = player->OnDefeated.Add([this](BattleUnit*, BattleUnit*) {
    StopRoutines();
    DropPlayerMonsterEvents();
    // The slow-down may be only partly done, so the way back starts from the current scale to
    // avoid a jump.
    if (promptShown_) {
      skillScreen_.Deactivate();
      RestoreTimeScale(engine::Time::timeScale(), false);
    }
  });
}

// [SECTION] the skill prompt

void BasicTutorialAI::OnTargetSelected(BattleUnit* target) {
  // Every later choice of a target would start another wait and another prompt.
  if (skillWaitStarted_ || !dynamic_cast<Monster*>(target)) return;
  skillWaitStarted_ = true;
  skillWait_ = HostCoroutine::Start(SkillWait());
}

// Polls once per frame until the monster can cast, and ends without a prompt if it falls first.
// The alive test comes first on every pass, as the object may have been destroyed between frames.
engine::Routine BasicTutorialAI::SkillWait() {
  std::weak_ptr<bool> alive = alive_;
  engine::Ref<Monster> player = playerMonster_;
  while (true) {
    if (alive.expired() || !player || !player->IsAlive()) co_return;
    if (player->CanCastSkill()) break;
    co_await engine::NextFrame{};
  }
  // Cleared before the prompt, so a later StopRoutines finds no finished wait to stop.
  skillWait_ = {};
  ShowSkillPrompt();
}

void BasicTutorialAI::ShowSkillPrompt() {
  Monster* player = playerMonster_.Get();
  if (!player) return;
  // The target handler has done its work, but the defeat handler stays, so a fall during the
  // prompt still closes it.
  player->OnTargetSelectedEvent.Remove(targetToken_);
  targetToken_ = 0;
  castToken_ = player->OnCastSkill.Add(
      [this](Monster* caster, float cost) { PlayerMonster_OnCastSkill(caster, cost); });
  promptShown_ = true;
  TweenTimeScale(1.0f, SLOW_TIME_SCALE, SLOW_DOWN_TIME);
  skillScreen_.Activate();
}

void BasicTutorialAI::PlayerMonster_OnCastSkill(Monster*, float) {
  // Drops the defeat handler as well: once the skill is cast, the monster's fall has no prompt
  // left to close.
  DropPlayerMonsterEvents();
  skillScreen_.Deactivate();
  // From a standstill back to full speed.
  RestoreTimeScale(0.0f, false);
}

// [SECTION] time scale

void BasicTutorialAI::TweenTimeScale(float from, float to, float duration) {
  // Kills the running tween first, or two tweens would write the one global time scale against
  // each other.
  timeScaleTween_.Kill();
  engine::Time::SetTimeScale(from);
  // On unscaled time: a tween of the time scale on game time would slow itself down.
  timeScaleTween_ = engine::Tweens::Virtual(from, to, duration, [](float v) {
                      engine::Time::SetTimeScale(v);
                    }).SetUnscaledTime(true);
}

// Ends the prompt state and returns to full speed, either at once, where from is ignored, or by a
// tween: from 0.0 the scale climbs to 1.0 over SPEED_UP_TIME. With no current engine the scale
// isn't touched.
void BasicTutorialAI::RestoreTimeScale(float from, bool atOnce) {
  promptShown_ = false;
  if (!engine::Engine::Current()) return;
  if (atOnce) {
    timeScaleTween_.Kill();
    engine::Time::SetTimeScale(1.0f);
    return;
  }
  TweenTimeScale(from, 1.0f, SPEED_UP_TIME);
}

// A zero token means not hooked: before the prompt castToken_ is 0 and is skipped. If the monster
// is gone only the tokens are reset, so repeated calls do nothing more.
void BasicTutorialAI::DropPlayerMonsterEvents() {
  if (Monster* player = playerMonster_.Get()) {
    if (targetToken_) player->OnTargetSelectedEvent.Remove(targetToken_);
    if (castToken_) player->OnCastSkill.Remove(castToken_);
    if (defeatedToken_) player->OnDefeated.Remove(defeatedToken_);
  }
  targetToken_ = castToken_ = defeatedToken_ = 0;
}

}  // namespace game
