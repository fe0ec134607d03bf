#pragma once
// The window shown while match-making looks for an opponent: a cancel button, and the start
// of the match load once the search has completed. It also hides when the opponent is ready to
// load, which is how the fall-back to the computer opponent closes it.
#include "engine/ui/selectable.h"
#include "game/ui/windows/ui_base_window.h"

namespace game {

class PhotonManager;

class UISearchGame : public UIBaseWindow<UISearchGame> {
 public:
  engine::Ref<engine::Button> cancelButton;

  // Asks match-making to stop; the window stays until it reports the search cancelled.
  void CancelSearch();
  void LoadGame(PhotonManager* sender);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Init() override;
  void OnDestroy() override;

 private:
  engine::EventToken started_ = 0, cancelled_ = 0, completed_ = 0, ready_ = 0;
};

}  // namespace game
