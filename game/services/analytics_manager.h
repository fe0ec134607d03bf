#pragma once
// The one facade for analytics: design events, currency sinks and sources (mirrored as social
// app events) and reported errors. Sets the analytics user id at the first player-data load.
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "engine/core/debug.h"
#include "game/foundation/singleton.h"

namespace game {

class AnalyticsManager : public Singleton<AnalyticsManager> {
 public:
  void Event(const std::string& eventName);
  void Event(const std::string& eventName, float value);
  void UsedMonsterEvent(const std::string& monsterCode);
  // `step` is a TutorialSteps::STEP value.
  void SendTutorialResult(const std::string& progress, int step);
  void Sink(const std::string& itemID, const std::string& itemClass, int amount,
            const std::string& currency);
  void Source(const std::string& itemID, const std::string& itemClass, float amount,
              const std::string& currency);

  // Formats the message ("{0}" style), writes it to the console as a warning and sends it as an
  // error event. A message that does not match its arguments is sent unformatted.
  template <class... Args>
  void Error(std::string_view message, const Args&... args) {
    std::string text;
    try {
      text = fmt::vformat(message, fmt::make_format_args(args...));
    } catch (const fmt::format_error&) {
      text = std::string(message);
    }
    SendError(text);
  }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void SendError(const std::string& text);
  engine::EventToken player_token_ = 0;
  bool user_id_set_ = false;
};

// Shortcut for managers: reports through the analytics facade when one can be made, else to
// the console only.
template <class... Args>
void ReportAnalyticsError(std::string_view message, const Args&... args) {
  if (auto* analytics = AnalyticsManager::GetInstance()) {
    analytics->Error(message, args...);
  } else {
    engine::Debug::LogWarning(std::string(message));
  }
}

}  // namespace game

namespace game {

// Starts the analytics service when the start-up scene starts.
class AnalyticsInitializer : public engine::MonoBehaviour {
 protected:
  void Start() override;
};

}  // namespace game
