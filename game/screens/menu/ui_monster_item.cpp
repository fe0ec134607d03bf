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
  available_ = shown_owned_;
}

void UIMonsterItem::Init(MonsterData* monster, UIMonsterFrameLoader* frameLoader,
                         const PlayerData::MonstersStateData& state) {
  Init(monster, frameLoader, false, false, true);
  state_ = state;
}

void UIMonsterItem::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("picture", picture);
  v.Field("button", button);
}

void UIMonsterItem::Awake() {
  if (engine::Button* b = button.Get())
    b->onClick.AddListener(this, [this] { OnButtonSelected.Raise(this); });
}

void UIMonsterItem::OnClick() {
  if (monster_ && show_options_ && monster_->IsAvailable()) OnMonsterSelected.Raise(monster_);
}

}  // namespace game
