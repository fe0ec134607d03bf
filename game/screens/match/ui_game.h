#pragma once
// The match window: clock, final countdown, the two scores in thirds, the opponent's name, the
// launch buttons and energy bar, the pre-match banner, the end panel and the overlay of unit
// bars. It follows the match controller: shown when a match has loaded, the banner hidden when
// it starts, the end panel opened with the result, hidden when the match has finished.
//
// The terrain catcher, a pointer target covering the arena view below the buttons, reports the
// pointer entering and leaving the terrain and its taps: a tap is handed to the launch buttons
// (OnTerrainClick) and, unless a button's point-and-click mode holds the pointer, casts the
// ready skill of the local monster nearest to it.
#include <glm/vec2.hpp>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/event.h"
#include "engine/tween/tween.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/text.h"
#include "game/battle/match/end_game_info.h"
#include "game/ui/windows/ui_base_window.h"

namespace game {

class BattleUnit;
class GameManager;
class Monster;
class PhotonManager;
class UIEndGame;
class UIEnergyBar;
class UIGameOverlay;
class UIMonsterMenu;
class UIPreGame;

class UIGame : public UIBaseWindow<UIGame> {
 public:
  static constexpr int TIME_LEFT_FEEDBACK = 10;
  static constexpr float SKILL_PICK_RADIUS = 2.0f;

  engine::Ref<engine::Text> gameTime;
  engine::Ref<engine::Text> timeFeedbackLabel;
  engine::Ref<engine::Text> bluePoints;
  engine::Ref<engine::Text> redPoints;
  engine::Ref<engine::AudioSource> timeFeedbackAudio;
  engine::Ref<engine::Text> opponentName;
  engine::Ref<UIEndGame> endGameScreen;
  engine::Ref<engine::GameObject> timeBox;

  // A tap on the terrain (null when the event carried no pointer data).
  engine::Event<const engine::PointerEventData*> OnTerrainClick;
  // Continue on the end panel: the match controller finishes the match.
  engine::Event<> OnContinueClicked;

  bool PointerOverTerrain() const { return pointerOverTerrain_; }
  bool CanPointerCastSkills() const { return canPointerCastSkills_; }
  void SetCanPointerCastSkills(bool can) { canPointerCastSkills_ = can; }
  float TimeFbAnim() const { return timeFbAnim_; }
  void SetTimeFbAnim(float value);

  UIEndGame* EndGameScreen() const;
  UIMonsterMenu* MonsterMenu() const { return monsterMenu_; }
  UIEnergyBar* EnergyBar() const { return energyBar_; }
  UIPreGame* PreGame() const { return preGame_; }
  UIGameOverlay* Overlay() const { return overlay_; }

  // The score of the side that damaged a titan down to `hitPointsPercentage`.
  static int Score(float hitPointsPercentage);
  // "m:ss" of the seconds left.
  static std::string ClockText(float secondsLeft);

  // [SECTION] terrain catcher
  void OnPointerTerrainEnter();
  void OnPointerTerrainExit();
  void OnPointerTerrainClick(const engine::PointerEventData* eventData);
  void PointerCastSkill(glm::vec2 screenPosition);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Init() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void GameLoaded(GameManager* sender);
  void LoadOpponentData(PhotonManager* sender);
  void GameStarted(GameManager* sender);
  void GameResult(GameManager* sender, const EndGameInfo& info);
  void GameFinished(GameManager* sender);
  void SendContinueEvent();
  void OnTitanHitPointsChanged(BattleUnit* unit, float hitPointsPercentage);
  void ResetTimeFeedback();
  void UpdateTimeFbValue();
  void UnsubscribeTitans();
  void SubscribeMatch();

  UIMonsterMenu* monsterMenu_ = nullptr;
  UIEnergyBar* energyBar_ = nullptr;
  UIPreGame* preGame_ = nullptr;
  UIGameOverlay* overlay_ = nullptr;
  bool pointerOverTerrain_ = false;
  bool canPointerCastSkills_ = true;
  bool timeFeedback_ = false;
  int timeFbValue_ = 0;
  float timeFbAnim_ = 0.0f;
  engine::Tween timeFbTweener_;
  engine::RefBase manager_;
  std::vector<engine::EventToken> managerTokens_;
  engine::EventToken readyToLoad_ = 0;
  engine::EventToken searchStarted_ = 0;
  engine::EventToken continue_ = 0;
  struct TitanToken {
    engine::RefBase titan;
    engine::EventToken token;
  };
  std::vector<TitanToken> titans_;
};

// The pointer target over the arena view: forwards its pointer events to the match window.
class UITerrainCatcher : public engine::MonoBehaviour,
                         public engine::IPointerEnterHandler,
                         public engine::IPointerExitHandler,
                         public engine::IPointerClickHandler {
 public:
  void OnPointerEnter(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;
  void OnPointerClick(engine::PointerEventData& eventData) override;

 private:
  UIGame* Game() const;
};

}  // namespace game
