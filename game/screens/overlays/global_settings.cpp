/*
 * Loads the exit screen's template once, then polls the back key each frame and uses a flag,
 * cleared by the screen's event, to keep a second copy from opening.
 */
#include "game/screens/overlays/global_settings.h"

#include "engine/assets/resources.h"
#include "engine/core/world.h"
#include "engine/render/screen.h"
#include "engine/runtime/input.h"
#include "game/screens/overlays/system_overlay.h"
#include "game/screens/overlays/ui_exit_game_screen.h"

namespace game {

void GlobalSettings::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("parent", parent);
}

void GlobalSettings::Awake() {
  engine::Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep);
  if (!parent) parent = engine::GameObject::Find(SystemOverlay::CanvasPath);
  exit_screen_template_ = engine::Resources::Load(UIExitGameScreen::TemplateName);
}

void GlobalSettings::Update() {
  if (isOnExitScreen || !engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
  if (!exit_screen_template_) return;  // the asset database has reported why
  // Set only once the template is known to exist: with no screen to raise the event, nothing here
  // would clear the flag again.
  isOnExitScreen = true;
  engine::Instantiate(exit_screen_template_.Get(), parent ? parent->transform() : nullptr, false);
  // Removing before adding keeps one subscription however often the screen is opened.
  UIExitGameScreen::OnDestroyed().Remove(this, &GlobalSettings::OnExitScreenDestroyed);
  UIExitGameScreen::OnDestroyed().Add(this, &GlobalSettings::OnExitScreenDestroyed);
}

void GlobalSettings::OnExitScreenDestroyed() {
  isOnExitScreen = false;
}

void GlobalSettings::OnDestroy() {
  UIExitGameScreen::OnDestroyed().Remove(this, &GlobalSettings::OnExitScreenDestroyed);
}

}  // namespace game
