#pragma once
// The screen that blocks start-up while the application is older than the backend's last
// version: a loading section for 2 s, then the two versions and a button to the store page.
#include <concepts>
#include <string>

#include "engine/routine/mono_behaviour.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace game {

class UIUpdateGameScreen : public engine::MonoBehaviour {
 public:
  static constexpr const char* StoreUrlFormat = "market://details?id={0}";
  static constexpr float InfoDelay = 2.0f;

  engine::Ref<engine::Button> updateButton;
  engine::Ref<engine::GameObject> loadingSection;
  engine::Ref<engine::GameObject> infoSection;
  engine::Ref<engine::Text> currentVersionText;
  engine::Ref<engine::Text> newVersionText;

  // Run by the caller (the update check, on its own object): after 2 s the loading section
  // gives way to the version information.
  engine::Routine UpdateInfo(std::string currentVersion, std::string newVersion);
  template <class Version>
  requires requires(const Version& v) {
    { v.ToString() } -> std::convertible_to<std::string>;
  }
  engine::Routine UpdateInfo(const Version& currentVersion, const Version& newVersion) {
    return UpdateInfo(std::string(currentVersion.ToString()), std::string(newVersion.ToString()));
  }

  // Opens this application's page in the platform store.
  void GotoStore();
  static std::string StoreUrl();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;

 private:
  static engine::Routine ShowInfo(engine::Ref<UIUpdateGameScreen> screen, std::string current,
                                  std::string newest);
};

}  // namespace game
