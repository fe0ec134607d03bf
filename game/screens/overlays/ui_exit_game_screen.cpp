/*
 * Connects the two buttons to handlers that raise the shared event and then destroy the screen or
 * quit the application.
 */
#include "game/screens/overlays/ui_exit_game_screen.h"

#include "engine/runtime/application.h"

namespace game {

engine::Event<>& UIExitGameScreen::OnDestroyed() {
  // One event outlives the separate screens, so a listener can subscribe without holding a screen.
  static engine::Event<> event;
  return event;
}

void UIExitGameScreen::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("cancelButton", cancelButton);
  v.Field("yesButton", yesButton);
}

void UIExitGameScreen::Awake() {
  if (cancelButton) cancelButton->onClick.AddListener(this, &UIExitGameScreen::Cancel);
  if (yesButton) yesButton->onClick.AddListener(this, &UIExitGameScreen::ExitGame);
}

void UIExitGameScreen::Cancel() {
  OnDestroyed().Raise();
  engine::Object::Destroy(gameObject());
}

void UIExitGameScreen::ExitGame() {
  OnDestroyed().Raise();
  engine::Application::Quit();
}

}  // namespace game
