/*
 * Plays the level-up popup as one sequence of scalings and typed numbers. Awake hides the animated
 * parts and records the current titan's stats, Activate animates from those to the values it is
 * given, and the OK button destroys the popup. Awake must run before Activate, or the old stats
 * count as 0 and the gains come out too high.
 */
#include "game/screens/menu/ui_level_up_screen.h"

#include "engine/core/world.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/screens/menu/ui_currencies.h"
#include "game/services/service_hooks.h"
#include "game/services/titan_data.h"

namespace game {

void UILevelUpScreen::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("levelLabel", levelLabel);
  v.Field("level", level);
  v.Field("hitpointsTotal", hitpointsTotal);
  v.Field("hitpointsAdded", hitpointsAdded);
  v.Field("damageTotal", damageTotal);
  v.Field("damageAdded", damageAdded);
  v.Field("titanPanel", titanPanel);
  v.Field("okButton", okButton);
}

void UILevelUpScreen::Awake() {
  // Zero scale hides these parts until Activate grows them to 1; the OK button comes last, so it
  // has no size to click before then.
  for (engine::Transform* t :
       {titanPanel.Get(), okButton ? okButton->transform() : nullptr,
        level ? level->transform() : nullptr, levelLabel ? levelLabel->transform() : nullptr})
    if (t) t->SetLocalScale(glm::vec3(0.0f));
  // The hook may be unset or return no titan; the old stats are then 0 and the whole new value
  // shows as added.
  TitanData* titan = ServiceHooks::CurrentTitan() ? ServiceHooks::CurrentTitan()() : nullptr;
  previous_hitpoints_ = titan ? titan->Profile.HitPoints : 0;
  previous_damage_ = titan ? titan->Profile.MaxDamage : 0;
  if (engine::Text* t = hitpointsTotal.Get()) t->SetText(IntegerText(previous_hitpoints_));
  if (engine::Text* t = damageTotal.Get()) t->SetText(IntegerText(previous_damage_));
  if (engine::Text* t = hitpointsAdded.Get()) t->SetText("");
  if (engine::Text* t = damageAdded.Get()) t->SetText("");
  if (engine::Button* ok = okButton.Get()) ok->onClick.AddListener(this, [this] { Deactivate(); });
}

void UILevelUpScreen::Activate(int newLevel, int hitpoints, int damage) {
  if (engine::Text* t = level.Get()) t->SetText(IntegerText(newLevel));
  engine::TextOptions digits;
  digits.scramble = engine::ScrambleMode::Numerals;
  sequence_ = engine::Tweens::CreateSequence();
  sequence_.SetUnscaledTime(true);
  // Append waits for the steps before it and Join runs beside the last one appended, so each total
  // types together with its gain. With all parts present the sequence takes 0.5 + 0.1 + 0.5 + 1 +
  // 1 + 0.3 = 3.4 seconds.
  if (engine::Text* t = level.Get())
    sequence_.Append(
        engine::DOScale(t->transform(), 1.0f, 0.5f).SetEase(engine::Ease::InOutElastic));
  if (engine::Text* t = levelLabel.Get())
    sequence_.Append(engine::DOScale(t->transform(), 1.0f, 0.1f));
  if (engine::Transform* panel = titanPanel.Get())
    sequence_.Append(engine::DOScale(panel, 1.0f, 0.5f));
  if (engine::Text* t = hitpointsTotal.Get())
    sequence_.Append(engine::DOText(t, IntegerText(hitpoints), 1.0f, digits));
  // An old value of 100 and a new one of 120 type "+20".
  if (engine::Text* t = hitpointsAdded.Get())
    sequence_.Join(
        engine::DOText(t, "+" + IntegerText(hitpoints - previous_hitpoints_), 1.0f, digits));
  if (engine::Text* t = damageTotal.Get())
    sequence_.Append(engine::DOText(t, IntegerText(damage), 1.0f, digits));
  if (engine::Text* t = damageAdded.Get())
    sequence_.Join(engine::DOText(t, "+" + IntegerText(damage - previous_damage_), 1.0f, digits));
  if (engine::Button* ok = okButton.Get())
    sequence_.Append(engine::DOScale(ok->transform(), 1.0f, 0.3f));
}

void UILevelUpScreen::Deactivate() {
  engine::World::Require().Destroy(gameObject());
}

void UILevelUpScreen::InstallHook() {
  ServiceHooks::LevelUpScreen() = [](int newLevel, int hitpoints, int damage) {
    // The popup is looked up at each call, so none has to exist when the hook is installed; with
    // none, nothing happens.
    auto popups = engine::FindObjectsOfType<UILevelUpScreen>();
    if (!popups.empty()) popups.back()->Activate(newLevel, hitpoints, damage);
  };
}

}  // namespace game
