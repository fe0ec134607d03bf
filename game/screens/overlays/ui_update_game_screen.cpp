/*
 * Waits for InfoDelay, swaps the loading section for the two version texts, and sends the player
 * to the store when the button is clicked. UpdateInfo only starts the wait; the work is in the
 * static ShowInfo, which holds no raw pointer to the screen.
 */
#include "game/screens/overlays/ui_update_game_screen.h"

#include "engine/runtime/application.h"
#include "game/foundation/extensions/string_extensions.h"

namespace game {

void UIUpdateGameScreen::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("updateButton", updateButton);
  v.Field("loadingSection", loadingSection);
  v.Field("infoSection", infoSection);
  v.Field("currentVersionText", currentVersionText);
  v.Field("newVersionText", newVersionText);
}

void UIUpdateGameScreen::Awake() {
  if (updateButton) updateButton->onClick.AddListener(this, &UIUpdateGameScreen::GotoStore);
}

engine::Routine UIUpdateGameScreen::UpdateInfo(std::string currentVersion, std::string newVersion) {
  // The strings are moved into by-value parameters, so the routine owns them for the whole wait
  // and the caller's copies may go.
  return ShowInfo(engine::Ref<UIUpdateGameScreen>(this), std::move(currentVersion),
                  std::move(newVersion));
}

// The screen may be gone by the time the wait ends: it is reached by handle only.
engine::Routine UIUpdateGameScreen::ShowInfo(engine::Ref<UIUpdateGameScreen> screen,
                                             std::string current, std::string newest) {
  co_await engine::WaitForSeconds{InfoDelay};
  if (!screen) co_return;
  // Each reference is tested by itself, so a scene that lacks one part still gets the others.
  if (screen->loadingSection) screen->loadingSection->SetActive(false);
  if (screen->infoSection) screen->infoSection->SetActive(true);
  if (screen->newVersionText) screen->newVersionText->SetText(newest);
  if (screen->currentVersionText) screen->currentVersionText->SetText(current);
}

std::string UIUpdateGameScreen::StoreUrl() {
  // Placeholder {0} takes the application identifier; the market scheme is the one Android store
  // apps answer to.
  return StringExtensions::FormatWith(StoreUrlFormat, engine::Application::identifier());
}

void UIUpdateGameScreen::GotoStore() {
  engine::Application::OpenURL(StoreUrl());
}

}  // namespace game
