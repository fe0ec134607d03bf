#pragma once
// The monster card of the menu (monsters page, eggs page, reveal popup, discard panel): name,
// owned or not-owned look, feature frames and thumbnail, level and the ring of the cards owned
// towards the next level. A tap on an owned card in options mode raises OnMonsterSelected; a
// card bound with a state record raises OnButtonSelected instead.
#include <string>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/services/features.h"
#include "game/services/player_data.h"

namespace game {

class MonsterData;

// The frame and badge sprites of the four monster features (sprite names in `atlas`).
class UIMonsterFrameLoader : public engine::MonoBehaviour {
 public:
  std::string atlas;
  std::string humanFrame, forestFrame, nightFrame, mechanicalFrame;
  std::string humanBadge, forestBadge, nightBadge, mechanicalBadge;

  // The sprite of one single feature; empty for None or a combination.
  const std::string& GetFrame(Features feature) const;
  const std::string& GetBadge(Features feature) const;

  void Fields(engine::FieldVisitor& v) override;
};

class UIMonsterItem : public engine::MonoBehaviour {
 public:
  using engine::MonoBehaviour::SetName;  // the object's name; the private SetName shows the label's
  using MonsterSelectedEvent = std::function<void(MonsterData*)>;
  using ButtonSelectedEvent = std::function<void(UIMonsterItem*)>;

  engine::Ref<engine::Button> selectionButton;
  engine::Ref<engine::GameObject> availableGroup;
  engine::Ref<engine::GameObject> unavailableGroup;
  engine::Ref<engine::Text> nameLabel;
  engine::Ref<engine::Text> levelLabel;
  engine::Ref<engine::Image> levelFill;
  engine::Ref<engine::RectTransform> glowPivot;
  engine::Ref<engine::Transform> selectedAnchor;
  engine::Ref<engine::Image> thumbnail;
  engine::Ref<engine::Image> leftFrameImage;
  engine::Ref<engine::Image> rightFrameImage;
  engine::Ref<engine::Image> picture;  // the discard panel's picture of the monster
  engine::Ref<engine::Button> button;  // the discard panel's card button

  static constexpr const char* ThumbnailAtlas = "Thumbnails";

  void Init(MonsterData* monster, UIMonsterFrameLoader* frameLoader, bool updateProgressBar,
            bool showOptions, bool forceAsAvailable);
  // The discard panel's card: shown as owned at the state's level; a tap raises OnButtonSelected.
  void Init(MonsterData* monster, UIMonsterFrameLoader* frameLoader,
            const PlayerData::MonstersStateData& state);
  void UpdateUIData(bool updateProgressBar, bool forceAsAvailable);
  void SetImageFrames();
  void ToogleAvailableGroup(bool available);
  engine::Tween TweenFill(float target, float duration);
  float FillAnimation() const { return fill_animation_; }
  void SetFillAnimation(float v);
  void ShowOptions();
  engine::Transform* AnchorPosition() const { return selectedAnchor.Get(); }
  static void ToogleActiveState(engine::GameObject* object);

  MonsterData* Monster() const { return monster_; }
  bool IsAvailable() const { return is_available_; }
  // The discard panel also uses availability as "kept".
  void SetIsAvailable(bool available) { is_available_ = available; }
  const PlayerData::MonstersStateData& State() const { return monster_state_data_; }
  const PlayerData::MonstersStateData& StateData() const { return monster_state_data_; }
  // Clears the bound monster (an empty slot of the egg creation panel).
  void ClearMonster() { monster_ = nullptr; }

  engine::Event<MonsterData*> OnMonsterSelected;
  engine::Event<UIMonsterItem*> OnButtonSelected;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;

 private:
  void SetName();
  MonsterData* monster_ = nullptr;
  UIMonsterFrameLoader* frame_loader_ = nullptr;
  PlayerData::MonstersStateData monster_state_data_;
  bool is_available_ = false;
  bool is_scaling_ = false;
  float fill_animation_ = 0.0f;
  engine::Sequence fill_sequence_;
  engine::Tween punch_;
};

}  // namespace game
