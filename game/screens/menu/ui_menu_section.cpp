/*
 * Keeps the list of initialised sections, switches between them through their events and hooks
 * each one to player-data loading.
 */
#include "game/screens/menu/ui_menu_section.h"

#include "game/services/player_data_manager.h"

namespace game {

std::vector<UIMenuSection*> UIMenuSection::Sections() {
  std::vector<UIMenuSection*> out;
  engine::Engine* e = engine::Engine::Current();
  if (!e) return out;
  for (const auto& ref : e->Service<MenuSectionRegistry>().sections)
    if (UIMenuSection* s = ref.Get()) out.push_back(s);
  return out;
}

void UIMenuSection::Init() {
  engine::Engine::Require().Service<MenuSectionRegistry>().sections.emplace_back(this);
  if (PlayerDataManager* data = PlayerDataManager::GetInstance()) {
    // If Init runs again, dropping the earlier token keeps a single load subscription.
    if (load_token_) data->OnDataLoaded.Remove(load_token_);
    load_token_ = data->OnDataLoaded.Add(this, [this] { Load(); });
  }
  OnInit.Raise(this);
}

void UIMenuSection::Load() {
  if (!load_token_) return;
  if (PlayerDataManager* data = PlayerDataManager::GetInstance())
    data->OnDataLoaded.Remove(load_token_);
  load_token_ = 0;
}

void UIMenuSection::Show(bool instant) {
  // Sections() returns a copy, so a handler that registers a section cannot disturb this loop. The
  // others hide before OnShow is raised.
  for (UIMenuSection* other : Sections())
    if (other != this) other->Hide(instant);
  OnShow.Raise(this, instant);
}

void UIMenuSection::Hide(bool instant) {
  OnHide.Raise(this, instant);
}

}  // namespace game
