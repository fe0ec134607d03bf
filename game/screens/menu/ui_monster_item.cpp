#include "game/screens/menu/ui_monster_item.h"

#include "game/services/monster_data.h"

namespace game {

void UIMonsterItem::Init(MonsterData* monster, UIMonsterFrameLoader* frameLoader,
                         bool updateProgressBar, bool showOptions, bool forceAsAvailable) {
  monster_ = monster;
  frame_loader_ = frameLoader;
  show_options_ = showOptions;
  progress_animated_ = updateProgressBar;
  shown_owned_ = monster && (forceAsAvailable || monster->IsAvailable());
  name_shown_ = monster ? monster->Name() : std::string();
}

void UIMonsterItem::OnClick() {
  if (monster_ && show_options_ && monster_->IsAvailable()) OnMonsterSelected.Raise(monster_);
}

}  // namespace game
