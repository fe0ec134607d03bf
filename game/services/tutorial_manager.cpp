/*
 * Leads a new player through the menu tutorials by chaining events. Init subscribes to the event
 * that resumes a given step, the start methods create an overlay and listen for its completion,
 * and the completion handlers report the step and, after the egg tutorial, start the monster one.
 * TutorialStep is shared by all of them and moves when a step starts, not when it completes.
 */
#include "game/services/tutorial_manager.h"

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/battle/match/game_manager.h"
#include "game/foundation/loader_manager.h"
#include "game/services/analytics_manager.h"
#include "game/services/cloud_script_records.h"
#include "game/services/monster_manager.h"
#include "game/services/playfab_manager.h"

namespace game {

const char* TutorialSteps::Name(STEP step) {
  switch (step) {
    case STEP::INIT:
      return "INIT";
    case STEP::GAME_1:
      return "GAME_1";
    case STEP::EGG_CREATION:
      return "EGG_CREATION";
    case STEP::MONSTER_LEVELUP:
      return "MONSTER_LEVELUP";
    case STEP::GAME_2:
      return "GAME_2";
    case STEP::END:
      return "END";
  }
  // Reached for numbers outside the enumerators, which Init can store because it casts any int:
  // Init(9) leaves a step whose name is empty.
  return "";
}

void TutorialManager::Init(int step) {
  TutorialStep = static_cast<TutorialSteps::STEP>(step);
  engine::Ref<TutorialManager> self(this);
  // Completing the egg tutorial stores 2 (EGG_CREATION), so this step resumes with the monster
  // tutorial, once the monsters are loaded.
  if (TutorialStep == TutorialSteps::STEP::EGG_CREATION) {
    MonsterManager::GetInstance().OnMonstersLoaded.Add(this, [self] {
      if (self) self->StartMonstersTutorial();
    });
  } else if (TutorialStep == TutorialSteps::STEP::GAME_1) {
    if (auto* loaders = LoaderManager::GetInstance()) {
      loaders->OnCompleted().Add(this, [self](LoaderManager*) {
        if (self) self->StartEggCreationTutorial(nullptr);
      });
    }
  } else if (auto* match = GameManager::GetInstance()) {
    // Other steps wait for a match to end; the handler has an effect only if TutorialStep is
    // GAME_1 by then.
    match->OnGameFinished.Add(this, [self](GameManager* sender) {
      if (self) self->StartEggCreationTutorial(sender);
    });
  }
}

void TutorialManager::StartTutorialStep(TutorialSteps::STEP step) {
  if (auto* analytics = AnalyticsManager::GetInstance())
    analytics->SendTutorialResult("Start", static_cast<int>(step));
  TutorialStep = step;
}

void TutorialManager::CompleteTutorialStep(TutorialSteps::STEP step) {
  if (auto* analytics = AnalyticsManager::GetInstance())
    analytics->SendTutorialResult("Complete", static_cast<int>(step));
  PlayFabManager* backend = PlayFabManager::GetInstance();
  if (!backend) return;
  SetTutorialStepQuery query;
  query.tutorialStep = static_cast<int>(TutorialStep);
  backend->CallCloudScript(std::move(query), {}, true, false);
}

// Never returns null: an unset factory, or one that yields nothing, gives a bare overlay. The
// callers dereference the result unchecked.
std::shared_ptr<TutorialOverlay> TutorialManager::Make(const OverlayFactory& factory) const {
  if (factory) {
    if (auto overlay = factory()) return overlay;
  }
  return std::make_shared<TutorialOverlay>();
}

void TutorialManager::StartEggCreationTutorial(GameManager* /*sender*/) {
  // Starting the step below moves it past GAME_1, so a second call shows no second popup or
  // overlay.
  if (TutorialStep != TutorialSteps::STEP::GAME_1) return;
  if (engine::GameObject* popup = engine::Resources::Load(FeedbackPopupTemplate)) {
    engine::GameObject* canvas = engine::GameObject::Find("UI/UI Canvas");
    engine::Instantiate(popup, canvas ? canvas->transform() : nullptr, false);
  }
  eggScreen = Make(makeEggScreen);
  StartTutorialStep(TutorialSteps::STEP::EGG_CREATION);
  engine::Ref<TutorialManager> self(this);
  egg_token_ = eggScreen->OnTutorialCompleted.Add([self] {
    if (self) self->OnEggTutorialCompleted();
  });
}

void TutorialManager::OnEggTutorialCompleted() {
  // Token 0 means no subscription, so a repeated completion is ignored.
  if (!eggScreen || egg_token_ == 0) return;
  eggScreen->OnTutorialCompleted.Remove(egg_token_);
  egg_token_ = 0;
  // Must precede the next start, since the backend record is built from TutorialStep: 2 is sent
  // here, but 3 would be sent after StartMonstersTutorial.
  CompleteTutorialStep(TutorialSteps::STEP::EGG_CREATION);
  StartMonstersTutorial();
}

void TutorialManager::StartMonstersTutorial() {
  monsterScreen = Make(makeMonsterScreen);
  StartTutorialStep(TutorialSteps::STEP::MONSTER_LEVELUP);
  engine::Ref<TutorialManager> self(this);
  monster_token_ = monsterScreen->OnTutorialCompleted.Add([self] {
    if (self) self->OnMonsterTutorialCompleted();
  });
}

// Ends the chain: TutorialStep stays at MONSTER_LEVELUP and no further overlay is started.
void TutorialManager::OnMonsterTutorialCompleted() {
  if (!monsterScreen || monster_token_ == 0) return;
  monsterScreen->OnTutorialCompleted.Remove(monster_token_);
  monster_token_ = 0;
  CompleteTutorialStep(TutorialSteps::STEP::MONSTER_LEVELUP);
}

}  // namespace game
