#include "game/screens/menu/ui_eggs.h"

#include "game/screens/previews/ui_3d_view_manager.h"

namespace game {

void UIEggs::Show(bool instant) {
  if (UI3DViewManager* previews = UI3DViewManager::GetInstance())
    previews->ChangeCamera(UI3DViewManager::CAMERA_TYPE::INCUBATORS);
  UIMenuSection::Show(instant);
}

}  // namespace game
