#pragma once
// A monster card of the monsters page: the bound monster, its owned or not-owned look, and the
// tap that opens the options menu of an owned monster.
#include <string>

#include "engine/core/event.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "game/services/player_data.h"

namespace game {

class MonsterData;

// The sprite source of the feature frames that every card receives.
class UIMonsterFrameLoader : public engine::MonoBehaviour {};

class UIMonsterItem : public engine::MonoBehaviour {
 public:
  engine::Ref<engine::Image> picture;  // the monster's picture
  engine::Ref<engine::Button> button;  // the card's own button

  void Init(MonsterData* monster, UIMonsterFrameLoader* frameLoader, bool updateProgressBar,
            bool showOptions, bool forceAsAvailable);
  // A card for a monster of another player, shown from that player's state record (its level);
  // shown as available.
  void Init(MonsterData* monster, UIMonsterFrameLoader* frameLoader,
            const PlayerData::MonstersStateData& state);

  // Available: shown normally; the discard panel also uses it as "kept".
  bool IsAvailable() const { return available_; }
  void SetIsAvailable(bool available) { available_ = available; }
  const PlayerData::MonstersStateData& State() const { return state_; }

  MonsterData* Monster() const { return monster_; }
  bool ShownAsOwned() const { return shown_owned_; }
  bool ShowsOptions() const { return show_options_; }
  bool ProgressAnimated() const { return progress_animated_; }
  const std::string& NameShown() const { return name_shown_; }

  // The player tapped the card.
  void OnClick();

  engine::Event<MonsterData*> OnMonsterSelected;
  // The card's button was pressed.
  engine::Event<UIMonsterItem*> OnButtonSelected;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;

 private:
  bool available_ = false;
  PlayerData::MonstersStateData state_;
  MonsterData* monster_ = nullptr;
  UIMonsterFrameLoader* frame_loader_ = nullptr;
  bool shown_owned_ = false;
  bool show_options_ = false;
  bool progress_animated_ = false;
  std::string name_shown_;
};

}  // namespace game
