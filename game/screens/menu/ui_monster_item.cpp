/*
 * Shows a monster as a card, with the frame loader mapping each feature to its sprite names. One
 * Init reads the player's data through UpdateUIData and can animate the progress ring; the other
 * takes a ready state and leaves the ring alone. Ring changes all pass through SetFillAnimation,
 * which keeps the fill and the glow together. ToogleAvailableGroup records the availability that
 * ShowOptions checks before it reacts to a click.
 */
#include "game/screens/menu/ui_monster_item.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/debug.h"
#include "engine/core/field_visitor.h"
#include "engine/tween/shortcuts.h"
#include "game/foundation/extensions/collection_extensions.h"
#include "game/screens/menu/menu_tweens.h"
#include "game/services/monster_data.h"
#include "game/services/player_data_manager.h"
#include "game/services/title_manager.h"
#include "game/ui/windows/ui_base_window.h"

namespace game {

// [SECTION] Frame loader

const std::string& UIMonsterFrameLoader::GetFrame(Features feature) const {
  // The function returns a reference, so the default case needs an object that outlives the call.
  static const std::string none;
  switch (feature) {
    case Features::Human:
      return humanFrame;
    case Features::Forest:
      return forestFrame;
    case Features::Night:
      return nightFrame;
    case Features::Mechanical:
      return mechanicalFrame;
    default:
      return none;
  }
}

const std::string& UIMonsterFrameLoader::GetBadge(Features feature) const {
  static const std::string none;
  switch (feature) {
    case Features::Human:
      return humanBadge;
    case Features::Forest:
      return forestBadge;
    case Features::Night:
      return nightBadge;
    case Features::Mechanical:
      return mechanicalBadge;
    default:
      return none;
  }
}

void UIMonsterFrameLoader::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("atlas", atlas);
  v.Field("humanFrame", humanFrame);
  v.Field("forestFrame", forestFrame);
  v.Field("nightFrame", nightFrame);
  v.Field("mechanicalFrame", mechanicalFrame);
  v.Field("humanBadge", humanBadge);
  v.Field("forestBadge", forestBadge);
  v.Field("nightBadge", nightBadge);
  v.Field("mechanicalBadge", mechanicalBadge);
}

// [SECTION] Card

void UIMonsterItem::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("selectionButton", selectionButton);
  v.Field("availableGroup", availableGroup);
  v.Field("unavailableGroup", unavailableGroup);
  v.Field("nameLabel", nameLabel);
  v.Field("levelLabel", levelLabel);
  v.Field("levelFill", levelFill);
  v.Field("glowPivot", glowPivot);
  v.Field("selectedAnchor", selectedAnchor);
  v.Field("thumbnail", thumbnail);
  v.Field("leftFrameImage", leftFrameImage);
  v.Field("rightFrameImage", rightFrameImage);
  v.Field("picture", picture);
  v.Field("button", button);
}

void UIMonsterItem::Awake() {
  // This button is separate from selectionButton, whose listeners the Init methods replace; its
  // handler is added here and stays.
  if (engine::Button* b = button.Get())
    b->onClick.AddListener(this, [this] { OnButtonSelected.Raise(this); });
}

void UIMonsterItem::Init(MonsterData* monster, UIMonsterFrameLoader* frameLoader,
                         bool updateProgressBar, bool showOptions, bool forceAsAvailable) {
  monster_ = monster;
  frame_loader_ = frameLoader;
  // Without showOptions, the listeners already on selectionButton are left as they are.
  if (showOptions) {
    if (engine::Button* button = selectionButton.Get()) {
      button->onClick.RemoveAllListeners();
      button->onClick.AddListener(this, [this] { ShowOptions(); });
    }
  }
  UpdateUIData(updateProgressBar, forceAsAvailable);
}

// The caller supplies the state, so player data is not consulted and the card counts as available.
// A click raises OnButtonSelected with the card, where the other Init leads to ShowOptions and the
// monster.
void UIMonsterItem::Init(MonsterData* monster, UIMonsterFrameLoader* frameLoader,
                         const PlayerData::MonstersStateData& state) {
  monster_ = monster;
  frame_loader_ = frameLoader;
  monster_state_data_ = state;
  if (engine::Button* button = selectionButton.Get()) {
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(this, [this] { OnButtonSelected.Raise(this); });
  }
  SetName();
  ToogleAvailableGroup(true);
  SetImageFrames();
  if (engine::Text* level = levelLabel.Get()) level->SetText(std::to_string(state.Level));
}

void UIMonsterItem::SetName() {
  if (engine::Text* name = nameLabel.Get()) name->SetText(monster_ ? monster_->Name() : "");
}

void UIMonsterItem::UpdateUIData(bool updateProgressBar, bool forceAsAvailable) {
  bool available = false;
  if (forceAsAvailable) {
    // A forced card is shown at level 1 with no cards, whatever the player has stored.
    monster_state_data_ = {monster_ ? monster_->Code() : std::string(), 1, 0};
    available = monster_ != nullptr;
  } else {
    const PlayerDataManager* playerData = PlayerDataManager::GetInstance();
    const auto* stored =
        playerData && monster_ ? playerData->MonstersData().FindMonster(monster_->Code()) : nullptr;
    monster_state_data_ = stored ? *stored : PlayerData::MonstersStateData{};
    // Availability is asked of the monster and does not depend on whether a stored record was
    // found.
    available = monster_ && monster_->IsAvailable();
  }
  SetName();
  ToogleAvailableGroup(available);
  // An unavailable card gets only its name and group switch; frames, ring and level keep what they
  // had.
  if (!available) return;
  SetImageFrames();
  const TitleData* title = TitleManager::GetInstance().Data();
  const int needed = title ? title->GetNextMonsterLevel(monster_state_data_.Level) : 15;
  const float ratio =
      needed > 0 ? static_cast<float>(monster_state_data_.Count) / static_cast<float>(needed) : 0;
  const float time = UIAnimationDefaults::DEFAULT_ANIM_TIME();
  const std::string level = std::to_string(monster_state_data_.Level);
  // Stops an earlier sequence, whose callback could otherwise empty the ring after this update has
  // set it.
  fill_sequence_.Kill();
  // The exact comparison holds because a count of zero divides to exactly 0; a need of zero or
  // less also gives 0. With 6 of 15 cards the ratio is 0.4 and the ring simply moves there.
  if (updateProgressBar && ratio == 0.0f) {
    // The cards were just spent on a level: the ring fills up, empties and the level types in.
    fill_sequence_ = engine::Tweens::CreateSequence();
    fill_sequence_.SetUnscaledTime(true).SetTarget(this);
    fill_sequence_.Append(TweenFill(1.0f, time));
    fill_sequence_.AppendCallback([this] { SetFillAnimation(0.0f); });
    if (engine::Text* label = levelLabel.Get()) {
      engine::TextOptions rich;
      rich.richText = true;
      fill_sequence_.Append(engine::DOText(label, level, 0.2f, rich));
      fill_sequence_.Join(
          engine::DOPunchScale(label->transform(), glm::vec3(1.0f), 0.2f, 10, 1.0f));
    }
    // The sequence types the level itself, so the direct SetText at the end must not run as well.
    return;
  }
  if (updateProgressBar)
    TweenFill(ratio, time);
  else
    SetFillAnimation(std::min(ratio, 1.0f));
  if (engine::Text* label = levelLabel.Get()) label->SetText(level);
}

void UIMonsterItem::SetImageFrames() {
  if (!monster_) return;
  const auto features = FeaturesExtensions::GetValues(monster_->Features);
  // The card has two frame halves, so more than two features cannot be drawn. The error path
  // leaves frames and thumbnail unchanged.
  if (features.size() > 2) {
    engine::Debug::LogError("[UIMonsterItem] More than 2 features in monster: " + monster_->Code());
    return;
  }
  if (frame_loader_ && !features.empty()) {
    const std::string& left = frame_loader_->GetFrame(features[0]);
    // A monster with one feature uses the same frame on both halves.
    const std::string& right = features.size() > 1 ? frame_loader_->GetFrame(features[1]) : left;
    if (engine::Image* image = leftFrameImage.Get()) image->SetSprite(left, frame_loader_->atlas);
    if (engine::Image* image = rightFrameImage.Get()) image->SetSprite(right, frame_loader_->atlas);
  }
  if (engine::Image* image = thumbnail.Get()) image->SetSprite(monster_->Code(), ThumbnailAtlas);
}

void UIMonsterItem::ToogleAvailableGroup(bool available) {
  is_available_ = available;
  if (engine::GameObject* group = availableGroup.Get()) group->SetActive(available);
  if (engine::GameObject* group = unavailableGroup.Get()) group->SetActive(!available);
}

engine::Tween UIMonsterItem::TweenFill(float target, float duration) {
  // The tween starts from the value last shown, so a new target continues from there without a
  // jump.
  return TweenFloat(
      this, [this] { return fill_animation_; }, [this](float v) { SetFillAnimation(v); }, target,
      duration);
}

void UIMonsterItem::SetFillAnimation(float v) {
  fill_animation_ = v;
  if (engine::Image* fill = levelFill.Get()) fill->SetFillAmount(v);
  if (engine::RectTransform* glow = glowPivot.Get()) {
    // A full ring is one turn in the negative direction. With an unrotated parent and angles read
    // as 0 to 360, v = 0.25 gives 270 and the glow shows, while v = 0.04 gives 345.6 and hides it.
    // The glow is thus off close to an empty or a full ring.
    glow->SetRotation(glm::angleAxis(glm::radians(v * -360.0f), glm::vec3(0, 0, 1)));
    float z = glow->localEulerAngles().z;
    glow->gameObject()->SetActive(z > 20.0f && z < 340.0f);
  }
}

void UIMonsterItem::ShowOptions() {
  if (!is_available_ || is_scaling_) return;
  // Set before the punch starts and cleared when it completes, so a quick second click neither
  // stacks another punch on a scaled card nor raises OnMonsterSelected again.
  is_scaling_ = true;
  punch_ = engine::DOPunchScale(transform(), glm::vec3(0.08f, 0.08f, 1.0f), 0.1f, 1, 0.0f)
               .SetUnscaledTime(true)
               .OnComplete([this] { is_scaling_ = false; });
  OnMonsterSelected.Raise(monster_);
}

void UIMonsterItem::ToogleActiveState(engine::GameObject* object) {
  // Flips the object's own active flag; null is accepted and ignored.
  if (object) object->SetActive(!object->activeSelf());
}

}  // namespace game
