/*
 * Shows the outcome of a match and takes the player on, with an optional video offer in between.
 * SetTexts fills the labels and builds the reward animation, and stores winner and gold for later.
 * The continue button either raises OnContinue directly or opens a UIWatchVideoAd popup: closing
 * that raises OnContinue, while a watched video asks the backend for extra gold and continues once
 * the new amount has been shown. HideAndReset clears the panel so that Show can use it again.
 */
#include "game/screens/match/ui_end_game.h"

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/tween/shortcuts.h"
#include "game/data/locale_manager.h"
#include "game/screens/match/match_rewards.h"
#include "game/screens/overlays/ui_playfab_load_screen.h"
#include "game/services/ads_manager.h"
#include "game/services/cloud_script_records.h"
#include "game/services/playfab_manager.h"
#include "game/services/tutorial_manager.h"
#include "game/ui/label_text.h"

namespace game {

namespace {

void SetScale(const engine::Ref<engine::Text>& label, float scale) {
  if (engine::Text* t = label.Get()) t->transform()->SetLocalScale(glm::vec3(scale));
}

// Blue counts as the player's side: Blue gives "victory", Red "defeat", and other values "tie".
// Without a locale manager or a matching text the result is empty.
std::string LocalisedResult(Team winner) {
  const char* id = winner == Team::Blue ? "victory" : winner == Team::Red ? "defeat" : "tie";
  LocaleManager* locale = LocaleManager::GetInstance();
  auto text = locale ? locale->GetText("game", id) : nullptr;
  return text ? text->ToString() : std::string();
}

// Types `text` into the label over `duration`, unrevealed characters scrambled with digits.
engine::Tween TypeDigits(engine::Text* label, const std::string& text, float duration) {
  engine::TextOptions options;
  options.scramble = engine::ScrambleMode::Numerals;
  return engine::DOText(label, text, duration, options);
}

}  // namespace

// [SECTION] end panel

void UIEndGame::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("opponentDisconnected", opponentDisconnected);
  v.Field("continueButton", continueButton);
  v.Field("watchVideoTemplate", watchVideoTemplate);
  v.Field("p1NameText", p1NameText);
  v.Field("p2NameText", p2NameText);
  v.Field("resultText", resultText);
  v.Field("p1ScoreText", p1ScoreText);
  v.Field("p2ScoreText", p2ScoreText);
  v.Field("pointsText", pointsText);
  v.Field("goldText", goldText);
  v.Field("crystalsReward", crystalsReward);
  v.Field("crystalText", crystalText);
  v.Field("goldIcon", goldIcon);
}

void UIEndGame::Awake() {
  Reset();
  if (engine::Button* b = continueButton.Get())
    b->onClick.AddListener(this, [this] { OnContinueClicked(); });
}

// The zero scale is the starting point of the animation: SetTexts grows these labels to 1, so a
// label left out of that sequence stays invisible.
void UIEndGame::Reset() {
  SetText(pointsText, "0");
  SetText(goldText, "0");
  SetScale(pointsText, 0.0f);
  SetScale(goldText, 0.0f);
  SetScale(crystalText, 0.0f);
}

// Only gains need a sign added: 12 gives "+12", 0 gives "0", and -5 already comes out as "-5".
std::string UIEndGame::RewardText(int reward) {
  if (reward > 0) return "+" + std::to_string(reward);
  return std::to_string(reward);
}

void UIEndGame::SetTexts(const EndGameInfo& info, const std::string& p1Name,
                         const std::string& p2Name) {
  // Static, so that the reference below stays valid when the match reports no rewards; the rest of
  // the method then needs no null test.
  static const CalculateRewardResult none;
  const CalculateRewardResult* reported = RewardsOf(info);
  const CalculateRewardResult& rewards = reported ? *reported : none;
  SetText(p1NameText, p1Name);
  SetText(p2NameText, p2Name);
  SetText(p1ScoreText, std::to_string(info.p1Points));
  SetText(p2ScoreText, std::to_string(info.p2Points));
  // Kept beyond this call: OnContinueClicked offers the video only after a Blue win, and
  // OnAdWatched sends the stored gold.
  winner_ = info.winner;
  SetText(resultText, LocalisedResult(info.winner));
  gold_ = rewards.Gold;

  // A sequence from an earlier call is ended first, or two animations would write to the same
  // labels.
  texts_.Kill();
  texts_ = engine::Tweens::CreateSequence();
  texts_.SetTarget(this);
  // Joined tweens run beside the one appended before them. After the half-second pause, the points
  // text types from 0.5 s to 1.5 s while its label grows from 0.5 s to 1.0 s, and gold and
  // crystals play alongside.
  texts_.AppendInterval(0.5f);
  if (engine::Text* points = pointsText.Get()) {
    engine::TextOptions plain;
    plain.scramble = engine::ScrambleMode::Numerals;
    texts_.Append(engine::DOText(points, RewardText(rewards.Reward), 1.0f, plain));
    texts_.Join(engine::DOScale(points->transform(), 1.0f, 0.5f));
  }
  if (engine::Text* gold = goldText.Get()) {
    if (rewards.Gold <= 0)
      gold->SetText("0");
    else
      texts_.Join(TypeDigits(gold, std::to_string(rewards.Gold), 1.0f));
    texts_.Join(engine::DOScale(gold->transform(), 1.0f, 0.5f));
  }
  // The crystal line is switched on only for a positive reward and is switched off again in
  // HideAndReset.
  if (rewards.Crystals > 0) {
    if (engine::GameObject* line = crystalsReward.Get()) line->SetActive(true);
    if (engine::Text* crystals = crystalText.Get()) {
      texts_.Join(TypeDigits(crystals, "+" + std::to_string(rewards.Crystals), 1.0f));
      texts_.Join(engine::DOScale(crystals->transform(), 1.0f, 0.5f));
    }
  }
}

void UIEndGame::ShowOpponentDisconnected(bool show) {
  if (engine::GameObject* notice = opponentDisconnected.Get()) notice->SetActive(show);
}

void UIEndGame::Show() {
  gameObject()->SetActive(true);
  // OnContinueClicked leaves the button disabled, so a panel shown again has to enable it.
  if (engine::Button* b = continueButton.Get()) b->SetInteractable(true);
}

// The tweens are ended first, as a running one would write into the labels cleared below. Reset
// puts "0" into two labels and shrinks three; the loop then blanks all eight texts.
void UIEndGame::HideAndReset() {
  texts_.Kill();
  goldTween_.Kill();
  Reset();
  for (auto* label : {&resultText, &p1NameText, &p2NameText, &p1ScoreText, &p2ScoreText,
                      &pointsText, &goldText, &crystalText})
    SetText(*label, "");
  ShowOpponentDisconnected(false);
  if (engine::GameObject* line = crystalsReward.Get()) line->SetActive(false);
  gameObject()->SetActive(false);
}

// The button is disabled at once, so a second click can neither continue twice nor open a second
// popup. The offer needs an available ad, a win, a loaded template and a step other than the first
// tutorial game; otherwise the panel continues directly.
void UIEndGame::OnContinueClicked() {
  if (engine::Button* b = continueButton.Get()) b->SetInteractable(false);
  AdsManager* ads = AdsManager::GetInstance();
  TutorialManager* tutorial = TutorialManager::GetInstance();
  const bool firstTutorial = tutorial && tutorial->TutorialStep == TutorialSteps::STEP::GAME_1;
  engine::GameObject* offer = engine::Resources::Load(watchVideoTemplate);
  if (ads && ads->IsAdAvailable() && !firstTutorial && winner_ == Team::Blue && offer) {
    engine::GameObject* popup = engine::Instantiate(offer, transform()->parent());
    watchVideoPopup_ = popup;
    if (auto* watch = popup->GetComponent<UIWatchVideoAd>()) {
      watch->OnAdWatched.Add(this, [this] { OnAdWatched(); });
      watch->OnClosed.Add(this, [this] { OnContinue.Raise(); });
      return;
    }
    // A template without the UIWatchVideoAd component could never report back, so its instance is
    // removed and the flow goes on as if there were no offer.
    engine::Object::Destroy(popup);
  }
  OnContinue.Raise();
}

// The backend doubles the gold it paid for the match; the amount sent is only informative.
void UIEndGame::OnAdWatched() {
  // The load screen raised here is taken down in OnExtraGoldGiven, which also receives an empty
  // result when there is no backend, so that case continues as well.
  UIPlayfabLoadScreen::Instance().Activate();
  DoubleGoldQuery query;
  query.gold = gold_;
  // The answer may arrive after the panel has been destroyed, so it holds a reference that it can
  // test instead of a bare `this`.
  engine::Ref<UIEndGame> self(this);
  auto answer = [self](const DoubleGoldResult& result) {
    if (self) self->OnExtraGoldGiven(result);
  };
  if (PlayFabManager* backend = PlayFabManager::GetInstance())
    backend->CallCloudScript(std::move(query), answer, true, true);
  else
    answer(DoubleGoldResult{});
}

// Continuing waits for the end of the typing animation, so the player sees the new amount; without
// a gold label there is nothing to wait for and OnContinue goes out at once.
void UIEndGame::OnExtraGoldGiven(const DoubleGoldResult& result) {
  UIPlayfabLoadScreen::Instance().Deactivate();
  if (engine::Image* icon = goldIcon.Get())
    engine::DOPunchScale(icon->transform(), glm::vec3(1.05f, 1.05f, 1.0f), 0.5f, 10, 1.0f);
  engine::Text* gold = goldText.Get();
  if (!gold) {
    OnContinue.Raise();
    return;
  }
  // The result carries the single amount and the label shows it doubled: 50 is displayed as
  // "+100".
  goldTween_ = TypeDigits(gold, "+" + std::to_string(2 * result.Gold), 1.0f).OnComplete([this] {
    OnContinue.Raise();
  });
}

// [SECTION] video offer

void UIWatchVideoAd::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("watchAdButton", watchAdButton);
  v.Field("closeButton", closeButton);
}

void UIWatchVideoAd::Awake() {
  if (AdsManager* ads = AdsManager::GetInstance()) {
    // Remembers the manager that issued the token, so that OnDestroy removes the handler from that
    // same object, or skips it if the manager is gone.
    ads_ = engine::RefBase(ads);
    adToken_ = ads->OnAdResult.Add(this, [this](ads::ShowResult r) { OnAdResults(r); });
  }
  if (engine::Button* b = watchAdButton.Get()) b->onClick.AddListener(this, [this] { ShowAd(); });
  if (engine::Button* b = closeButton.Get()) b->onClick.AddListener(this, [this] { Close(); });
}

void UIWatchVideoAd::OnDestroy() {
  // The cast holds because ads_ is only ever set from an AdsManager, in Awake.
  if (auto* ads = static_cast<AdsManager*>(ads_.GetObject())) ads->OnAdResult.Remove(adToken_);
  MonoBehaviour::OnDestroy();
}

void UIWatchVideoAd::ShowAd() {
  if (AdsManager* ads = AdsManager::GetInstance()) ads->ShowAd();
}

// Results other than Finished leave the popup open, so the player can start another ad or close
// it. done_ is shared with Close, so a popup raises either OnAdWatched or OnClosed, and at most
// once.
void UIWatchVideoAd::OnAdResults(ads::ShowResult result) {
  if (result != ads::ShowResult::Finished || done_) return;
  done_ = true;
  if (engine::Button* b = watchAdButton.Get()) b->SetInteractable(false);
  if (engine::Button* b = closeButton.Get()) b->SetInteractable(false);
  OnAdWatched.Raise();
  engine::Object::Destroy(gameObject());
}

// Does nothing once an ad has been counted as watched, since the flow then continues through
// OnAdWatched.
void UIWatchVideoAd::Close() {
  if (done_) return;
  done_ = true;
  engine::Object::Destroy(gameObject());
  OnClosed.Raise();
}

}  // namespace game
