#pragma once
// Local social-network client. Its initialisation completes at once; activations and app events
// are appended, one JSON object a line, to "events.jsonl" in the folder given at construction.
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace social {

class SocialClient {
 public:
  using Parameters = std::map<std::string, nlohmann::json>;

  explicit SocialClient(std::filesystem::path folder);

  bool IsInitialized() const { return initialized_; }
  // Initialises the client and then calls `onInitialized` (may be empty).
  void Init(const std::function<void()>& onInitialized);
  void ActivateApp();
  void LogAppEvent(const std::string& name, std::optional<float> value,
                   const Parameters& parameters);

  const std::filesystem::path& eventsFile() const { return file_; }

 private:
  bool Record(const nlohmann::json& event);

  std::filesystem::path file_;
  bool initialized_ = false;
};

}  // namespace social
