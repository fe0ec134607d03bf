#pragma once
// Local rewarded-advert service. Show() starts an advert that ends after `delaySeconds` of time
// handed to Advance(): finished, or failed when `fail` is set (or no advert is ready). Requests
// and outcomes are appended as JSON lines to "events.jsonl" in the folder given at construction.
//
// The settings may also come from "settings.json" in that folder ({"delaySeconds": 2,
// "fail": false, "ready": true}); a file that cannot be read leaves the given settings.
#include <filesystem>
#include <functional>
#include <string>

namespace ads {

enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

struct AdServiceDef {
  float delaySeconds = 1.0f;
  bool fail = false;
  bool ready = true;
};

AdServiceDef DefaultAdServiceDef();

class AdService {
 public:
  using ResultCallback = std::function<void(ShowResult)>;

  explicit AdService(std::filesystem::path folder, AdServiceDef def = DefaultAdServiceDef());

  bool IsReady() const { return def_.ready; }
  bool IsShowing() const { return showing_; }
  // One advert at a time: a request while one plays fails at once.
  void Show(const std::string& placementId, ResultCallback callback);
  // Moves the playing advert on; its callback runs from here when it ends.
  void Advance(float seconds);

  const AdServiceDef& def() const { return def_; }
  void SetDef(const AdServiceDef& def) { def_ = def; }
  const std::filesystem::path& eventsFile() const { return file_; }

 private:
  void Finish(ShowResult result);
  void Record(const std::string& type, const std::string& placement, int result);

  std::filesystem::path file_;
  AdServiceDef def_;
  bool showing_ = false;
  float elapsed_ = 0.0f;
  std::string placement_;
  ResultCallback callback_;
};

}  // namespace ads
