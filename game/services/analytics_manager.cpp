/*
 * Translates game events into calls on the platform's analytics service, and mirrors tutorial
 * progress and currency flows to the social client. Both services are fetched anew for each call,
 * so nothing here holds on to them. The component's only state is the subscription that waits for
 * the player's data, from which the analytics user id is set once.
 */
#include "game/services/analytics_manager.h"

#include "game/services/platform_services.h"
#include "game/services/playfab_manager.h"
#include "game/services/tutorial_manager.h"

namespace game {
namespace {
analytics::AnalyticsService& Service() {
  return PlatformServices::Current().Analytics();
}
social::SocialClient& Social() {
  return PlatformServices::Current().Social();
}
}  // namespace

void AnalyticsManager::Awake() {
  Singleton::Awake();
  PlayFabManager* backend = PlayFabManager::GetInstance();
  // Without a backend at this moment no subscription is made later either, so this component then
  // never sets the user id.
  if (!backend) return;
  engine::Ref<AnalyticsManager> self(this);
  player_token_ = backend->OnPlayerDataLoaded.Add(this, [self](const PlayerCombinedInfo&) {
    if (!self || self->user_id_set_) return;
    // Set before anything else, so a further load event cannot set the id a second time.
    self->user_id_set_ = true;
    if (PlayFabManager* connection = PlayFabManager::GetInstance()) {
      // Nothing captured by the handler is read after this removal; the next line uses only the
      // local pointer.
      connection->OnPlayerDataLoaded.Remove(self->player_token_);
      Service().SetCustomUserId(connection->PlayerID());
    }
  });
}

void AnalyticsManager::OnDestroy() {
  // A zero token means Awake never subscribed.
  if (PlayFabManager* backend = PlayFabManager::GetInstance(); backend && player_token_ != 0)
    backend->OnPlayerDataLoaded.Remove(player_token_);
  Singleton::OnDestroy();
}

void AnalyticsManager::Event(const std::string& eventName) {
  Service().AddDesignEvent(eventName);
}

void AnalyticsManager::Event(const std::string& eventName, float value) {
  Service().AddDesignEvent(eventName, value);
}

void AnalyticsManager::UsedMonsterEvent(const std::string& monsterCode) {
  Event(fmt::format("Game:UsedMonster:{0}", monsterCode));
}

void AnalyticsManager::SendTutorialResult(const std::string& progress, int step) {
  // The step is padded to two digits: step 3 with progress "done" gives "Tutorial:Step03:done".
  Event(fmt::format("Tutorial:Step{0:02}:{1}", step, progress));
  // The social event takes its step name from the argument, but its step number from the tutorial
  // manager's current state, or 0 when there is no manager.
  int current = 0;
  if (auto* tutorial = TutorialManager::GetInstance())
    current = static_cast<int>(tutorial->TutorialStep);
  Social().LogAppEvent(
      "fb_mobile_tutorial_completion", std::nullopt,
      {{"fb_tutorial_progress", progress},
       {"fb_tutorial_name", TutorialSteps::Name(static_cast<TutorialSteps::STEP>(step))},
       {"fb_tutorial_step", current}});
}

void AnalyticsManager::Sink(const std::string& itemID, const std::string& itemClass, int amount,
                            const std::string& currency) {
  // The direction is carried by the flow value, not by a sign: amount goes out exactly as the
  // caller gave it.
  Service().AddResourceEvent(analytics::ResourceFlow::Sink, currency, static_cast<float>(amount),
                             itemClass, itemID);
  Social().LogAppEvent(
      "fb_mobile_spent_credits", static_cast<float>(amount),
      {{"fb_content_id", itemID}, {"fb_content_type", itemClass}, {"fb_currency", currency}});
}

void AnalyticsManager::Source(const std::string& itemID, const std::string& itemClass, float amount,
                              const std::string& currency) {
  Service().AddResourceEvent(analytics::ResourceFlow::Source, currency, amount, itemClass, itemID);
  // The event name is what the dashboards already count under.
  Social().LogAppEvent(
      "RecievedCredits", amount,
      {{"fb_content_id", itemID}, {"fb_content_type", itemClass}, {"fb_currency", currency}});
}

void AnalyticsManager::SendError(const std::string& text) {
  engine::Debug::LogWarning(text);
  Service().AddErrorEvent(analytics::ErrorSeverity::Error, text);
}

}  // namespace game

namespace game {

void AnalyticsInitializer::Start() {
  PlatformServices::Current().Analytics().Initialize();
}

}  // namespace game
