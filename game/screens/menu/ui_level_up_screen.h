#pragma once
// The player's level-up popup: the new level pops in, then the current titan's hit points and
// damage type up to their new values with what the level added. Made by the player's
// experience when a level is reached, before the titan's stats move to the new level.
#include "engine/core/ref.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/tween/tween.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace game {

class UILevelUpScreen : public engine::MonoBehaviour {
 public:
  static constexpr const char* TemplateName = "Screens/LevelUpScreen";

  engine::Ref<engine::Text> levelLabel;
  engine::Ref<engine::Text> level;
  engine::Ref<engine::Text> hitpointsTotal;
  engine::Ref<engine::Text> hitpointsAdded;
  engine::Ref<engine::Text> damageTotal;
  engine::Ref<engine::Text> damageAdded;
  engine::Ref<engine::Transform> titanPanel;
  engine::Ref<engine::Button> okButton;

  void Activate(int newLevel, int hitpoints, int damage);
  void Deactivate();
  int PreviousHitpoints() const { return previous_hitpoints_; }
  int PreviousDamage() const { return previous_damage_; }
  bool IsAnimating() const { return sequence_.IsPlaying(); }

  // Hands the economy's level-up to the newest popup under the canvas.
  static void InstallHook();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;

 private:
  int previous_hitpoints_ = 0;
  int previous_damage_ = 0;
  engine::Sequence sequence_;
};

}  // namespace game
