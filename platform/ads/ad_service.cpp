/*
 * Simulates one advert at a time on a clock driven by the caller: Show() starts it, Advance() adds
 * up time and Finish() logs the outcome and runs the callback. Without calls to Advance() an
 * advert with a positive delay never ends.
 */
#include "platform/ads/ad_service.h"

#include <fstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/json/json_reader.h"

#include "platform/analytics/record_file.h"

namespace ads {

AdServiceDef DefaultAdServiceDef() {
  return {};
}

AdService::AdService(std::filesystem::path folder, AdServiceDef def)
    : file_(folder / "events.jsonl"), def_(def) {
  std::ifstream in(folder / "settings.json", std::ios::binary);
  if (!in) return;
  const auto settings = engine::ReadJson(in).value_or(nlohmann::json());
  if (!settings.is_object()) return;
  // Each setting is taken over on its own; a missing key or wrong type keeps the constructor's
  // value.
  if (auto it = settings.find("delaySeconds"); it != settings.end() && it->is_number())
    def_.delaySeconds = it->get<float>();
  if (auto it = settings.find("fail"); it != settings.end() && it->is_boolean())
    def_.fail = it->get<bool>();
  if (auto it = settings.find("ready"); it != settings.end() && it->is_boolean())
    def_.ready = it->get<bool>();
}

void AdService::Show(const std::string& placementId, ResultCallback callback) {
  Record("show", placementId, -1);
  // The refusal calls back inside Show() and leaves the playing advert untouched.
  if (showing_ || !def_.ready) {
    Record("result", placementId, static_cast<int>(ShowResult::Failed));
    if (callback) callback(ShowResult::Failed);
    return;
  }
  showing_ = true;
  elapsed_ = 0.0f;
  placement_ = placementId;
  callback_ = std::move(callback);
  // With no delay the callback runs before Show() returns.
  if (def_.delaySeconds <= 0.0f) Advance(0.0f);
}

void AdService::Advance(float seconds) {
  if (!showing_) return;
  elapsed_ += seconds;
  if (elapsed_ < def_.delaySeconds) return;
  Finish(def_.fail ? ShowResult::Failed : ShowResult::Finished);
}

void AdService::Finish(ShowResult result) {
  showing_ = false;
  Record("result", placement_, static_cast<int>(result));
  // The state is cleared and the callback moved out first, so the callback can itself call Show()
  // without being refused or having its new callback erased.
  auto callback = std::move(callback_);
  callback_ = nullptr;
  if (callback) callback(result);
}

void AdService::Record(const std::string& type, const std::string& placement, int result) {
  nlohmann::json event = {{"type", type}, {"placement", placement}};
  // Failed is 0 and must be logged; only a negative value means no result.
  if (result >= 0) event["result"] = result;
  records::AppendJsonLine(file_, event);
}

}  // namespace ads
