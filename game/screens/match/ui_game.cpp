/*
 * Drives the match window from the events of the match controller and the photon manager, plus a
 * clock read at each frame. Init finds the child panels and SubscribeMatch ties the window to the
 * controller; from then on GameLoaded, GameStarted, GameResult and GameFinished show the window,
 * hook the titans, fill the end panel and hide it all again. Titan hit points feed the two scores,
 * while Update feeds the clock and starts the final countdown, a looping tween that
 * ResetTimeFeedback can cut short. The terrain catcher turns a tap into a launch event and, if
 * allowed, a skill cast.
 */
#include "game/screens/match/ui_game.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

#include "engine/core/same_world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/tween/shortcuts.h"
#include "game/battle/arena/arena_logic.h"
#include "game/battle/match/game_manager.h"
#include "game/battle/match/photon_manager.h"
#include "game/battle/units/monster.h"
#include "game/battle/units/titan.h"
#include "game/screens/match/match_rewards.h"
#include "game/screens/match/ui_end_game.h"
#include "game/screens/match/ui_game_overlay.h"
#include "game/screens/match/ui_monster_button.h"
#include "game/screens/match/ui_pre_game.h"
#include "game/screens/match/ui_skill_button.h"
#include "game/services/analytics_manager.h"
#include "game/services/currency_manager.h"
#include "game/services/player_data_manager.h"
#include "game/services/playfab_manager.h"
#include "game/services/tutorial_manager.h"
#include "game/ui/label_text.h"

namespace game {

namespace {}  // namespace

void UIGame::Fields(engine::FieldVisitor& v) {
  UIBaseWindow::Fields(v);
  v.Field("gameTime", gameTime);
  v.Field("timeFeedbackLabel", timeFeedbackLabel);
  v.Field("bluePoints", bluePoints);
  v.Field("redPoints", redPoints);
  v.Field("timeFeedbackAudio", timeFeedbackAudio);
  v.Field("opponentName", opponentName);
  v.Field("endGameScreen", endGameScreen);
  v.Field("timeBox", timeBox);
}

UIEndGame* UIGame::EndGameScreen() const {
  return endGameScreen.Get();
}

// [SECTION] set-up

void UIGame::Init() {
  monsterMenu_ = gameObject()->GetComponentInChildren<UIMonsterMenu>(true);
  energyBar_ = gameObject()->GetComponentInChildren<UIEnergyBar>(true);
  preGame_ = gameObject()->GetComponentInChildren<UIPreGame>(true);
  overlay_ = gameObject()->GetComponentInChildren<UIGameOverlay>(true);
  // The overlay gives bars to units created after its Init has subscribed, so it is set up here,
  // ahead of the match.
  if (overlay_) overlay_->Init();
  if (monsterMenu_) monsterMenu_->Init();
  canPointerCastSkills_ = true;
  if (UIEndGame* end = EndGameScreen()) {
    // The old token goes first, so that a second Init does not leave two handlers and send
    // Continue twice.
    end->OnContinue.Remove(continue_);
    continue_ = end->OnContinue.Add(this, [this] { SendContinueEvent(); });
  }
  readyToLoad_ = PhotonManager::OnOpponentReadyToLoad().Add(this, [this](PhotonManager* p) {
    // The event is static and can come from a photon manager in another world of the same process;
    // without this test the window would load the opponent of someone else's match.
    if (!engine::SameWorld(p, this)) return;
    SubscribeMatch();
    LoadOpponentData(p);
  });
  searchStarted_ = PhotonManager::OnSearchGameStarted().Add(this, [this](PhotonManager* p) {
    if (engine::SameWorld(p, this)) SubscribeMatch();
  });
  SubscribeMatch();
}

// The match controller may wake after the window (the start-up scene wakes the screens first):
// the subscription is tried again until it holds, when a search starts, when the opponent is
// ready to load, and at each frame of a shown window.
void UIGame::SubscribeMatch() {
  // Once manager_ is held the call ends here, so the repeated calls from Update do not add the
  // four handlers again.
  if (manager_) return;
  GameManager* manager = GameManager::GetInstance();
  if (!manager) return;
  manager_ = engine::RefBase(manager);
  managerTokens_ = {
      manager->OnGameLoaded.Add(this, [this](GameManager* m) { GameLoaded(m); }),
      manager->OnGameStarted.Add(this, [this](GameManager* m) { GameStarted(m); }),
      manager->OnGameResult.Add(
          this, [this](GameManager* m, const EndGameInfo& info) { GameResult(m, info); }),
      manager->OnGameFinished.Add(this, [this](GameManager* m) { GameFinished(m); }),
  };
}

void UIGame::OnDestroy() {
  // Both events are static and outlive the window, and their handlers capture it, so they must be
  // removed before it goes.
  PhotonManager::OnOpponentReadyToLoad().Remove(readyToLoad_);
  PhotonManager::OnSearchGameStarted().Remove(searchStarted_);
  UIBaseWindow::OnDestroy();
}

// [SECTION] match events

void UIGame::GameLoaded(GameManager*) {
  Show(0.0f);
  if (preGame_) preGame_->ShowFast(0.0f);
  // Clears a countdown that may still be running or visible from an earlier match.
  ResetTimeFeedback();
  if (monsterMenu_) monsterMenu_->Load();
  SetText(bluePoints, "0");
  SetText(redPoints, "0");
  TutorialManager* tutorial = TutorialManager::GetInstance();
  const bool firstTutorial = tutorial && tutorial->TutorialStep == TutorialSteps::STEP::GAME_1;
  // The clock box is hidden in the GAME_1 tutorial step; with no tutorial manager it is shown.
  if (engine::GameObject* box = timeBox.Get()) box->SetActive(!firstTutorial);
}

void UIGame::LoadOpponentData(PhotonManager* sender) {
  GetOpponentDataQuery query;
  if (GamePlayer* other = sender ? sender->OtherPlayer() : nullptr) query.opponentID = other->ID();
  PlayFabManager* backend = PlayFabManager::GetInstance();
  if (!backend) return;
  // The answer may arrive after the window has been destroyed, so the callback holds a reference
  // it can test instead of a bare this. An answer that is not valid leaves the name label as it
  // was.
  engine::Ref<UIGame> self(this);
  backend->CallCloudScript(
      std::move(query),
      [self](const GetOpponentDataResult& result) {
        if (self && result.HasValidResponse()) SetText(self->opponentName, result.DisplayName);
      },
      true, false);
}

void UIGame::GameStarted(GameManager* sender) {
  if (preGame_) preGame_->Hide(0.0f);
  // Lets Update start the countdown again, which it does once for each time this flag is cleared.
  timeFeedback_ = false;
  // Handlers on the titans of an earlier match are dropped before the new ones are added, so
  // titans_ describes the current match alone.
  UnsubscribeTitans();
  for (Titan* titan : sender->GetTitans())
    titans_.push_back({engine::RefBase(titan),
                       titan->OnHitPointsChanged.Add(this, [this](BattleUnit* u, float p) {
                         OnTitanHitPointsChanged(u, p);
                       })});
}

void UIGame::GameResult(GameManager*, const EndGameInfo& info) {
  UIEndGame* end = EndGameScreen();
  if (end) {
    end->Show();
    PlayerDataManager* player = PlayerDataManager::GetInstance();
    const engine::Text* name = opponentName.Get();
    // The opponent's name is read back from the window's own label, which SendContinueEvent blanks
    // later; before the backend has answered it may still be empty.
    end->SetTexts(info, player ? player->PlayerDisplayName() : std::string(),
                  name ? name->text() : std::string());
    if (info.isOpponentDisconnected) end->ShowOpponentDisconnected(true);
  }
  // Without rewards for this result the panel is still shown, but no gold is reported and the
  // league points stay untouched.
  const CalculateRewardResult* rewards = RewardsOf(info);
  if (!rewards) return;
  if (rewards->Gold > 0)
    if (AnalyticsManager* analytics = AnalyticsManager::GetInstance())
      analytics->Source("Victory", "Game", static_cast<float>(rewards->Gold), "MR");
  // A rewards answer that failed carries no league points: the player's stay as they are.
  if (rewards->HasValidResponse())
    CurrencyManager::GetInstance().UpdateLeaguePoints(rewards->LeaguePoints);
}

void UIGame::GameFinished(GameManager*) {
  Hide(0.0f);
  // Units that outlived the match still have bars, and the launch buttons still point at its
  // controllers: both are let go here.
  if (overlay_) overlay_->Clear();
  if (monsterMenu_) monsterMenu_->Release();
  ResetTimeFeedback();
  UnsubscribeTitans();
}

void UIGame::SendContinueEvent() {
  // The panel and the name are reset before the event is raised, so its handlers find the window
  // ready for the next match.
  if (UIEndGame* end = EndGameScreen()) end->HideAndReset();
  SetText(opponentName, "");
  // The match controller finishes the match on this event.
  OnContinueClicked.Raise();
}

void UIGame::UnsubscribeTitans() {
  // A titan may have been destroyed since it was hooked; its reference then yields null and there
  // is nothing to unsubscribe.
  for (TitanToken& t : titans_)
    if (auto* titan = static_cast<Titan*>(t.titan.GetObject()))
      titan->OnHitPointsChanged.Remove(t.token);
  titans_.clear();
}

int UIGame::Score(float hitPointsPercentage) {
  // Counts the whole thirds of hit points lost: 0.5 left gives 1.5, so 1; 0.3 left gives 2.1, so
  // 2; 0 left gives 3. The clamp holds the score in 0 to 3 when the fraction strays outside 0 to
  // 1.
  return std::clamp(static_cast<int>(std::floor((1.0f - hitPointsPercentage) * 3.0f)), 0, 3);
}

void UIGame::OnTitanHitPointsChanged(BattleUnit* unit, float hitPointsPercentage) {
  const std::string score = std::to_string(Score(hitPointsPercentage));
  // Damage to the local titan is the opponent's score, so it goes to red; damage to the other
  // titan goes to blue.
  SetText(unit->IsLocal() ? redPoints : bluePoints, score);
}

// [SECTION] clock and countdown

std::string UIGame::ClockText(float secondsLeft) {
  // Time below zero reads as 0:00. Fractions are dropped, so 125.7 gives 2 minutes and 5 seconds,
  // shown as 2:05.
  const float t = std::max(secondsLeft, 0.0f);
  const int minutes = static_cast<int>(std::floor(t / 60.0f));
  const int seconds = static_cast<int>(std::floor(std::fmod(t, 60.0f)));
  return fmt::format("{}:{:02}", minutes, seconds);
}

void UIGame::Update() {
  SubscribeMatch();
  auto* manager = static_cast<GameManager*>(manager_.GetObject());
  if (!manager) return;
  const float t = std::max(manager->TimeLeft(), 0.0f);
  SetText(gameTime, ClockText(t));
  const int minutes = static_cast<int>(std::floor(t / 60.0f));
  const int seconds = static_cast<int>(std::floor(std::fmod(t, 60.0f)));
  // Seconds are rounded down, so the countdown starts at the first playing frame with less than 11
  // seconds left; 10.9 already counts as 10. timeFeedback_ keeps later frames from starting it
  // again.
  if (minutes != 0 || timeFeedback_ || seconds > TIME_LEFT_FEEDBACK || !manager->Playing()) return;
  timeFeedback_ = true;
  timeFbValue_ = TIME_LEFT_FEEDBACK;
  SetText(timeFeedbackLabel, std::to_string(timeFbValue_));
  if (engine::AudioSource* audio = timeFeedbackAudio.Get()) {
    audio->Stop();
    audio->Play();
  }
  // The tween reads its start value from timeFbAnim_, so this must be 1 before the tween is made.
  SetTimeFbAnim(1.0f);
  timeFbTweener_.Kill();
  // Ten loops of one second run the value from 1 to 0, and the end of each lowers the number by
  // one, from 10 down to 0.
  timeFbTweener_ = engine::Tweens::To<float>([this] { return timeFbAnim_; },
                                             [this](float v) { SetTimeFbAnim(v); }, 0.0f, 1.0f)
                       .SetEase(engine::Ease::InCirc)
                       .SetLoops(TIME_LEFT_FEEDBACK, engine::LoopType::Restart)
                       .OnStepComplete([this] { UpdateTimeFbValue(); })
                       .SetTarget(this);
}

void UIGame::SetTimeFbAnim(float value) {
  timeFbAnim_ = value;
  if (engine::Text* label = timeFeedbackLabel.Get()) {
    glm::vec4 c = label->color();
    c.a = value;
    label->SetColor(c);
    // The label grows as it fades: at 1 it is opaque with no size, at 0.25 it has a quarter of its
    // opacity and a scale of 3.75.
    label->transform()->SetLocalScale(glm::vec3((1.0f - value) * 5.0f));
  }
}

void UIGame::UpdateTimeFbValue() {
  --timeFbValue_;
  SetText(timeFeedbackLabel, std::to_string(timeFbValue_));
  if (engine::AudioSource* audio = timeFeedbackAudio.Get()) {
    audio->Stop();
    audio->Play();
  }
}

void UIGame::ResetTimeFeedback() {
  // Killing the tween leaves the label at whatever opacity it had reached, so the alpha is set to
  // 0 afterwards. timeFeedback_ is left alone; GameStarted clears it.
  timeFbTweener_.Kill();
  if (engine::Text* label = timeFeedbackLabel.Get()) {
    glm::vec4 c = label->color();
    c.a = 0.0f;
    label->SetColor(c);
  }
}

// [SECTION] terrain

void UIGame::OnPointerTerrainEnter() {
  // A dragged launch button spawns its monster only if this flag is set when it is dropped.
  pointerOverTerrain_ = true;
}

void UIGame::OnPointerTerrainExit() {
  pointerOverTerrain_ = false;
}

void UIGame::OnPointerTerrainClick(const engine::PointerEventData* eventData) {
  OnTerrainClick.Raise(eventData);
}

void UIGame::PointerCastSkill(glm::vec2 screenPosition) {
  auto* manager = static_cast<GameManager*>(manager_.GetObject());
  ArenaLogic* arena = manager ? manager->Arena() : nullptr;
  if (!arena) return;
  const glm::vec3 hit = arena->PointerToArena(screenPosition);
  Monster* best = nullptr;
  float bestDistance = 0.0f;
  for (engine::Collider* collider : engine::Physics::OverlapSphere(hit, SKILL_PICK_RADIUS)) {
    auto* monster = collider->gameObject()->GetComponentInParent<Monster>();
    // Colliders without a monster, the opponent's monsters and those whose skill is not ready are
    // passed over before distances are compared, so they cannot hide a usable monster further
    // away.
    if (!monster || !monster->IsLocal() || !monster->SkillReadyToCast()) continue;
    const glm::vec3 d = monster->Position() - hit;
    // The squared distance orders the monsters just as well and needs no root. A monster found
    // through several colliders gives the same distance each time, which changes nothing.
    const float distance = d.x * d.x + d.y * d.y + d.z * d.z;
    if (!best || distance < bestDistance) {
      best = monster;
      bestDistance = distance;
    }
  }
  if (best) best->CastSkill(true);
}

// [SECTION] terrain catcher

UIGame* UITerrainCatcher::Game() const {
  // The window above the catcher is preferred; the shared instance serves a catcher placed outside
  // of one.
  if (UIGame* game = gameObject()->GetComponentInParent<UIGame>()) return game;
  return UIGame::GetInstance();
}

void UITerrainCatcher::OnPointerEnter(engine::PointerEventData&) {
  if (UIGame* game = Game()) game->OnPointerTerrainEnter();
}

void UITerrainCatcher::OnPointerExit(engine::PointerEventData&) {
  if (UIGame* game = Game()) game->OnPointerTerrainExit();
}

// A tap goes to the launch buttons first; while none of them holds the pointer, it casts.
void UITerrainCatcher::OnPointerClick(engine::PointerEventData& eventData) {
  UIGame* game = Game();
  if (!game) return;
  // Read before the tap is handed on, because the launch handlers may change the mode; the tap is
  // judged by the mode it arrived in.
  const bool canCast = game->CanPointerCastSkills();
  game->OnPointerTerrainClick(&eventData);
  if (canCast) game->PointerCastSkill(eventData.position);
}

}  // namespace game
