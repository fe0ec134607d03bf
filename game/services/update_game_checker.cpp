/*
 * Compares this build's version with the one in the title data during a single load stage. The
 * stage completes only when both versions parse and the build is not older. On every other path it
 * stays incomplete, which is what holds start-up back, so a new early return must decide whether
 * to call Complete.
 */
#include "game/services/update_game_checker.h"

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/runtime/application.h"
#include "game/screens/overlays/ui_update_game_screen.h"
#include "game/services/title_manager.h"

namespace game {

void UpdateGameChecker::Fields(engine::FieldVisitor& v) {
  GameController::Fields(v);
  v.Field("updateCheckerScreen", updateCheckerScreen);
  v.Field("applicationVersion", applicationVersion);
}

void UpdateGameChecker::Init() {
  SetLoadWeight(5);
  AddLoadStage([this](LoadStage& stage) { CompareVersions(stage); }, 5);
  InitCompleted();
}

void UpdateGameChecker::CompareVersions(LoadStage& stage) {
  const TitleData* title = TitleManager::GetInstance().Data();
  std::string error;
  store_version_ = AppVersion::Parse(title ? title->LastVersion : std::string(), &error);
  // An unreadable version on either side is logged and holds the stage just as an outdated build
  // does.
  if (!store_version_) {
    LogError("The title data's \"lastVersion\": " + error);
    return;
  }
  const std::string own =
      applicationVersion.empty() ? engine::Application::version() : applicationVersion;
  current_version_ = AppVersion::Parse(own, &error);
  if (!current_version_) {
    LogError("This build's version: " + error);
    return;
  }
  // An equal or newer build passes: with 1.2.0 announced, 1.2.0 and 1.3.0 complete the stage,
  // while 1.1.0 goes on to the update screen.
  if (!(*current_version_ < *store_version_)) {
    stage.Complete();
    return;
  }
  LogInfo("Version " + current_version_->ToString() + " is older than " +
          store_version_->ToString() + ": an update is required");
  engine::GameObject* canvas = engine::GameObject::Find("UI/UI Canvas");
  engine::GameObject* screenTemplate = engine::Resources::Load(updateCheckerScreen);
  if (!canvas || !screenTemplate) {
    LogError("The update screen '" + updateCheckerScreen + "' could not be shown");
    return;
  }
  engine::GameObject* screen = engine::Instantiate(screenTemplate, canvas->transform());
  update_screen_ = screen->GetComponent<UIUpdateGameScreen>();
  // A template without the component is still shown, but its version information is not filled in.
  if (update_screen_)
    StartCoroutine(update_screen_->UpdateInfo(*current_version_, *store_version_));
}

}  // namespace game
