#pragma once
// The start-up loader that stops start-up when this build is older than the newest version the
// title data announces ("lastVersion"), showing the update screen instead.
#include <optional>
#include <string>

#include "engine/core/ref.h"
#include "game/foundation/game_debug.h"
#include "game/screens/overlays/ui_update_game_screen.h"
#include "game/services/app_version.h"

namespace game {

class UpdateGameChecker : public GameController<UpdateGameChecker> {
 public:
  // Scene settings: the update screen's template, and this build's version (empty: the
  // application's own version text).
  std::string updateCheckerScreen = "Screens/UpdateGameScreen";
  std::string applicationVersion;

  const std::optional<AppVersion>& storeVersion() const { return store_version_; }
  const std::optional<AppVersion>& currentVersion() const { return current_version_; }
  UIUpdateGameScreen* updateGameChecker() const { return update_screen_.Get(); }

  void Init() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  void CompareVersions(LoadStage& stage);

  std::optional<AppVersion> store_version_;
  std::optional<AppVersion> current_version_;
  engine::Ref<UIUpdateGameScreen> update_screen_;
};

}  // namespace game
