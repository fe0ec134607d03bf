#pragma once
// The new player's tutorial: the current step, the two menu tutorials (first egg, first monster
// level-up) and each step's start and completion, reported to analytics and, when completed,
// stored on the backend ("SetTutorialStep").
#include <functional>
#include <memory>

#include "engine/core/event.h"
#include "game/foundation/singleton.h"

namespace game {

class GameManager;

struct TutorialSteps {
  enum class STEP {
    INIT = 0,
    GAME_1 = 1,
    EGG_CREATION = 2,
    MONSTER_LEVELUP = 3,
    GAME_2 = 4,
    END = 5
  };
  static const char* Name(STEP step);
};

// A hand-guided menu tutorial as the tutorial progress sees it: it completes once.
class TutorialOverlay {
 public:
  virtual ~TutorialOverlay() = default;
  engine::Event<> OnTutorialCompleted;
};

class TutorialManager : public Singleton<TutorialManager> {
 public:
  using OverlayFactory = std::function<std::shared_ptr<TutorialOverlay>()>;
  static constexpr const char* FeedbackPopupTemplate = "Screens/FeedbackPopup";

  TutorialSteps::STEP TutorialStep = TutorialSteps::STEP::INIT;

  // Make the two overlays (the screens install theirs; by default a bare overlay that completes
  // when its event is raised).
  OverlayFactory makeEggScreen;
  OverlayFactory makeMonsterScreen;
  std::shared_ptr<TutorialOverlay> eggScreen;
  std::shared_ptr<TutorialOverlay> monsterScreen;

  void Init(int step);
  void StartTutorialStep(TutorialSteps::STEP step);
  void CompleteTutorialStep(TutorialSteps::STEP step);

  void StartEggCreationTutorial(GameManager* sender);
  void OnEggTutorialCompleted();
  void StartMonstersTutorial();
  void OnMonsterTutorialCompleted();

 private:
  std::shared_ptr<TutorialOverlay> Make(const OverlayFactory& factory) const;
  engine::EventToken egg_token_ = 0;
  engine::EventToken monster_token_ = 0;
};

}  // namespace game
