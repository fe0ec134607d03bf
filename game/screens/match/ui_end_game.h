#pragma once
// The end-of-match panel: both names and scores, the localised result, the change of league
// points, the gold and crystals won (counted up), the notice that the opponent left, and
// Continue. A winner outside the first tutorial match, while an advert is ready, is offered to
// double the gold by watching it (UIWatchVideoAd); the backend doubles the gold of the match it
// rewarded, and the panel counts the doubled amount before it continues.
#include <string>

#include "engine/core/event.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/battle/match/end_game_info.h"
#include "platform/ads/ad_service.h"

namespace game {

struct DoubleGoldResult;

class UIEndGame : public engine::MonoBehaviour {
 public:
  static constexpr const char* WatchVideoTemplate = "Screens/WatchVideoAdScreen";

  engine::Ref<engine::GameObject> opponentDisconnected;
  engine::Ref<engine::Button> continueButton;
  std::string watchVideoTemplate = WatchVideoTemplate;
  engine::Ref<engine::Text> p1NameText;
  engine::Ref<engine::Text> p2NameText;
  engine::Ref<engine::Text> resultText;
  engine::Ref<engine::Text> p1ScoreText;
  engine::Ref<engine::Text> p2ScoreText;
  engine::Ref<engine::Text> pointsText;
  engine::Ref<engine::Text> goldText;
  engine::Ref<engine::GameObject> crystalsReward;
  engine::Ref<engine::Text> crystalText;
  engine::Ref<engine::Image> goldIcon;

  // Continue pressed, or the offer closed, or the doubled gold counted.
  engine::Event<> OnContinue;

  void Reset();
  void SetTexts(const EndGameInfo& info, const std::string& p1Name, const std::string& p2Name);
  void ShowOpponentDisconnected(bool show);
  void Show();
  void HideAndReset();
  void OnContinueClicked();

  Team Winner() const { return winner_; }
  engine::GameObject* WatchVideoPopup() const { return watchVideoPopup_.Get(); }
  // "+N", "-N" or "0".
  static std::string RewardText(int reward);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;

 private:
  void OnAdWatched();
  void OnExtraGoldGiven(const DoubleGoldResult& result);

  Team winner_ = Team::Neutral;
  engine::Ref<engine::GameObject> watchVideoPopup_;
  int gold_ = 0;
  engine::Sequence texts_;
  engine::Tween goldTween_;
};

class UIWatchVideoAd : public engine::MonoBehaviour {
 public:
  engine::Ref<engine::Button> watchAdButton;
  engine::Ref<engine::Button> closeButton;

  engine::Event<> OnAdWatched;
  engine::Event<> OnClosed;

  void ShowAd();
  void Close();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnAdResults(ads::ShowResult result);
  engine::RefBase ads_;
  engine::EventToken adToken_ = 0;
  bool done_ = false;
};

}  // namespace game
