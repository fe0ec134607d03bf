/*
 * Appends activations and app events to the events file as they are reported, and finishes
 * initialisation within the Init call itself.
 */
#include "platform/social/social_client.h"

#include "platform/analytics/record_file.h"

namespace social {

SocialClient::SocialClient(std::filesystem::path folder)
    : file_(std::move(folder) / "events.jsonl") {}

void SocialClient::Init(const std::function<void()>& onInitialized) {
  if (!initialized_) {
    // Set before the callback runs, so IsInitialized is already true inside it. A repeated Init
    // records nothing but still calls back.
    initialized_ = true;
    Record({{"type", "init"}});
  }
  if (onInitialized) onInitialized();
}

void SocialClient::ActivateApp() {
  Record({{"type", "activate"}});
}

void SocialClient::LogAppEvent(const std::string& name, std::optional<float> value,
                               const Parameters& parameters) {
  nlohmann::json event = {{"type", "event"}, {"name", name}};
  // The key is left out when no value was given, which keeps that apart from 0.
  if (value) event["value"] = *value;
  nlohmann::json params = nlohmann::json::object();
  for (const auto& [key, v] : parameters) params[key] = v;
  event["parameters"] = std::move(params);
  Record(std::move(event));
}

bool SocialClient::Record(const nlohmann::json& event) {
  return records::AppendJsonLine(file_, event);
}

}  // namespace social
