#include "platform/social/social_client.h"

#include <fstream>
#include <system_error>

namespace social {

SocialClient::SocialClient(std::filesystem::path folder)
    : file_(std::move(folder) / "events.jsonl") {}

void SocialClient::Init(const std::function<void()>& onInitialized) {
  if (!initialized_) {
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
  if (value) event["value"] = *value;
  nlohmann::json params = nlohmann::json::object();
  for (const auto& [key, v] : parameters) params[key] = v;
  event["parameters"] = std::move(params);
  Record(std::move(event));
}

bool SocialClient::Record(nlohmann::json event) {
  std::error_code ec;
  std::filesystem::create_directories(file_.parent_path(), ec);
  std::ofstream out(file_, std::ios::app | std::ios::binary);
  if (!out) return false;
  out << event.dump() << '\n';
  return static_cast<bool>(out);
}

}  // namespace social
