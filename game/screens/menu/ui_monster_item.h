#pragma once
// A monster card of the monsters page: the bound monster, its owned or not-owned look, and the
// tap that opens the options menu of an owned monster.
#include <string>

#include "engine/core/event.h"
#include "engine/routine/mono_behaviour.h"

namespace game {

class MonsterData;

// The sprite source of the feature frames that every card receives.
class UIMonsterFrameLoader : public engine::MonoBehaviour {};

class UIMonsterItem : public engine::MonoBehaviour {
 public:
  void Init(MonsterData* monster, UIMonsterFrameLoader* frameLoader, bool updateProgressBar,
            bool showOptions, bool forceAsAvailable);

  MonsterData* Monster() const { return monster_; }
  bool ShownAsOwned() const { return shown_owned_; }
  bool ShowsOptions() const { return show_options_; }
  bool ProgressAnimated() const { return progress_animated_; }
  const std::string& NameShown() const { return name_shown_; }

  // The player tapped the card.
  void OnClick();

  engine::Event<MonsterData*> OnMonsterSelected;

 private:
  MonsterData* monster_ = nullptr;
  UIMonsterFrameLoader* frame_loader_ = nullptr;
  bool shown_owned_ = false;
  bool show_options_ = false;
  bool progress_animated_ = false;
  std::string name_shown_;
};

}  // namespace game
