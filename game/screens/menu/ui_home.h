#pragma once
// The Home page: display name (a button that opens the name popup), level and experience
// ring, the Play button that starts match-making, an offline test match, and the titan
// selector. Home shows itself instantly when the menu starts.
#include "engine/core/ref.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/screens/menu/ui_menu_section.h"

namespace game {

class UITitanSelector;

class UIHome : public UIMenuSection {
 public:
  static constexpr float EXP_FILL_OFFSET = 0.035f;
  static constexpr float EXP_ANIM_TIME = 3.0f;

  engine::Ref<engine::Text> playerName;
  engine::Ref<engine::Button> playerNameButton;
  engine::Ref<engine::Text> levelValue;
  engine::Ref<engine::Image> expFill;
  engine::Ref<engine::Transform> expGlowPivot;
  engine::Ref<engine::Transform> expGlowGroup;
  engine::Ref<engine::Button> playButton;
  engine::Ref<engine::Button> offlineTestButton;
  engine::Ref<UITitanSelector> titanSelector;

  void Init() override;
  void Load() override;
  void Show(bool instant) override;

  void AnimateExp();
  void UpdateExpFill(float value);
  // The ring's target for the player's experience within the level.
  static float ExpFillTarget(int experience, int needed);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;

 private:
  void LoadCompleted();
  void OnPlayClicked();
  void OnOfflineTestClicked();
  void OnChangeNameClicked();
  void OnExperienceUpdated();
  void UpdatePlayerName(const std::string& name);
  void ShowLevel();
  engine::Tween exp_tween_;
};

}  // namespace game
