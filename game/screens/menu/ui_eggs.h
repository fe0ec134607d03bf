#pragma once
// The Eggs page of the menu (page 3): the incubators and their eggs, shown with the
// incubators' 3D camera.
#include "game/screens/menu/ui_menu_section.h"

namespace game {

class UIEggs : public UIMenuSection {
 public:
  void Show(bool instant) override;
};

}  // namespace game
