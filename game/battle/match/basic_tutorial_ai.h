#pragma once
// The opponent of the first tutorial match. It does not play: it walks the player through the
// match with its overlays. Two explanation texts about the enemy titan (shown through the fog
// meanwhile, the camera held on it), advanced by the popup's OK button; then a hand that shows
// where to drop a monster; once the player has launched one from the centre or the right, it
// answers with one monster of its own on the player's lane; once the player's monster has an
// enemy monster as its target and its skill can be cast, the game slows down and a hint points
// at the skill until the player casts it.
//
// Everything it starts ends with it (the match's unload) or with the player's monster: its
// routines, its subscriptions (the class-wide one to monsters' creation among them) and the
// slow motion, which also ends when a titan falls.
#include <memory>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/routine/routine.h"
#include "engine/tween/tween.h"
#include "game/battle/match/base_ai.h"
#include "game/battle/units/monster_controller.h"
#include "game/screens/tutorials/match_tutorial_overlays.h"

namespace game {

class BattleUnit;
class Monster;

// It plays Red, the opponent's side.
class BasicTutorialAI : public IBaseAI {
 public:
  // The slow motion of the skill prompt: the scale, and how fast it comes and goes (unscaled s).
  static constexpr float SLOW_TIME_SCALE = 0.2f;
  static constexpr float SLOW_DOWN_TIME = 0.2f;
  static constexpr float SPEED_UP_TIME = 0.5f;
  // The pause before the drag hint (s).
  static constexpr float DRAG_HINT_DELAY = 2.0f;

  explicit BasicTutorialAI(GameManager& match);
  ~BasicTutorialAI() override;
  BasicTutorialAI(const BasicTutorialAI&) = delete;
  BasicTutorialAI& operator=(const BasicTutorialAI&) = delete;

  void Init() override;
  void UpdateLogic() override {}
  // Runs the current script step, then moves to the next.
  void NextStep();

  int Step() const { return step_; }
  Monster* PlayerMonster() const;
  MonsterController* OwnController() const { return controller_; }
  // The skill prompt is up (the game slowed down).
  bool SkillPromptShown() const { return promptShown_; }
  UITutorialTextScreen& TutorialScreen() { return tutorialScreen_; }
  UIDragMonsterScreen& DragScreen() { return dragScreen_; }
  UIUseSkillScreen& SkillScreen() { return skillScreen_; }

 private:
  engine::Routine DragHint();
  engine::Routine SkillWait();
  void OnBattleUnitCreated(Monster* monster);
  void LaunchOwnMonster();
  void OnSpawnCompleted(Monster* monster);
  void OnTargetSelected(BattleUnit* target);
  void ShowSkillPrompt();
  void PlayerMonster_OnCastSkill(Monster* caster, float cost);
  // Ends the slow motion: the time scale tweens from `from` back to 1 (at once when `at once`).
  void RestoreTimeScale(float from, bool atOnce);
  void TweenTimeScale(float from, float to, float duration);
  void DropPlayerMonsterEvents();
  void StopRoutines();
  void SetLockFocus(bool locked) const;

  int step_ = 0;
  engine::Ref<Titan> opponentTitan_;
  MonsterController* controller_ = nullptr;
  engine::Ref<Monster> playerMonster_;
  UIDragMonsterScreen dragScreen_;
  UITutorialTextScreen tutorialScreen_;
  UIUseSkillScreen skillScreen_;

  engine::EventToken clickToken_ = 0;
  engine::EventToken createdToken_ = 0;
  engine::EventToken spawnToken_ = 0;
  engine::EventToken targetToken_ = 0;
  engine::EventToken castToken_ = 0;
  engine::EventToken defeatedToken_ = 0;
  std::vector<std::pair<engine::Ref<Titan>, engine::EventToken>> titanTokens_;
  engine::RoutineHandle dragHint_;
  engine::RoutineHandle skillWait_;
  bool skillWaitStarted_ = false;
  bool promptShown_ = false;
  engine::Tween timeScaleTween_;
  // Cleared by the destructor: a routine resumed later finds the opponent gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
