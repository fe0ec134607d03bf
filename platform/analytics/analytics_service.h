#pragma once
// Local analytics service. Events are appended, one JSON object a line, to "events.jsonl" in the
// folder given at construction (the game passes "<persistent data>/analytics"), so a test or a
// developer can read exactly what the game reported.
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace analytics {

enum class ResourceFlow { Sink = 0, Source = 1 };
enum class ErrorSeverity { Debug = 0, Info = 1, Warning = 2, Error = 3, Critical = 4 };

class AnalyticsService {
 public:
  explicit AnalyticsService(std::filesystem::path folder);

  void Initialize();
  bool IsInitialized() const { return initialized_; }
  void SetCustomUserId(const std::string& id);
  void AddDesignEvent(const std::string& name, std::optional<float> value = std::nullopt);
  void AddResourceEvent(ResourceFlow flow, const std::string& currency, float amount,
                        const std::string& itemType, const std::string& itemId);
  void AddErrorEvent(ErrorSeverity severity, const std::string& message);

  const std::filesystem::path& eventsFile() const { return file_; }

 private:
  // False when the file cannot be written; the event is then dropped (analytics never stops
  // the game).
  bool Record(const nlohmann::json& event);

  std::filesystem::path file_;
  bool initialized_ = false;
};

}  // namespace analytics
