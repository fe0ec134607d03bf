/*
 * Turns each reported event into a JSON object whose "type" names its kind and appends it to the
 * log through Record(). Events are written whether or not Initialize() has run.
 */
#include "platform/analytics/analytics_service.h"

#include "platform/analytics/record_file.h"

namespace analytics {

AnalyticsService::AnalyticsService(std::filesystem::path folder)
    : file_(std::move(folder) / "events.jsonl") {}

void AnalyticsService::Initialize() {
  // The flag is set even if the record cannot be written.
  initialized_ = true;
  Record({{"type", "initialize"}});
}

void AnalyticsService::SetCustomUserId(const std::string& id) {
  Record({{"type", "user"}, {"id", id}});
}

void AnalyticsService::AddDesignEvent(const std::string& name, std::optional<float> value) {
  nlohmann::json event = {{"type", "design"}, {"name", name}};
  // Without a value the key is left out, so a reported 0 stays distinct from no value.
  if (value) event["value"] = *value;
  Record(std::move(event));
}

void AnalyticsService::AddResourceEvent(ResourceFlow flow, const std::string& currency,
                                        float amount, const std::string& itemType,
                                        const std::string& itemId) {
  // The amount is logged as given; the direction is told by "flow" alone.
  Record({{"type", "resource"},
          {"flow", flow == ResourceFlow::Sink ? "sink" : "source"},
          {"currency", currency},
          {"amount", amount},
          {"itemType", itemType},
          {"itemId", itemId}});
}

void AnalyticsService::AddErrorEvent(ErrorSeverity severity, const std::string& message) {
  // Severity is logged as its number, so Warning appears as 2.
  Record({{"type", "error"}, {"severity", static_cast<int>(severity)}, {"message", message}});
}

bool AnalyticsService::Record(const nlohmann::json& event) {
  return records::AppendJsonLine(file_, event);
}

}  // namespace analytics
