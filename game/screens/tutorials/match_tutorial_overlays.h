#pragma once
// The overlays of the first tutorial match, each a plain object that makes its screen from a
// template under "UI/UI Canvas" (hidden) when it is constructed and destroys it when it is
// dismissed: a text popup with an OK button, a hand that swings between a spot of the arena
// and the screen, and a skill hint made of a text panel and a bobbing hand. An overlay is used
// once: after its dismissal it cannot be shown again, and a second dismissal does nothing.
//
// Their animations run on unscaled time: the skill hint shows while the game is slowed down.
#include <glm/vec3.hpp>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/tween/tween.h"

namespace engine {
class Button;
class Graphic;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace game {

// The explanation popup: its background image on the popup itself, then its children in
// order: the text label, the OK button and the separator image.
class UITutorialTextScreen {
 public:
  static constexpr const char* TemplateName = "Screens/TutorialTextScreen";
  enum class TUTORIAL_TEXT { DEFEAT_TITAN = 0, DAMAGE_TITAN = 1 };
  using ClickEvent = engine::Event<>;
  // Raised by the OK button of every popup.
  static ClickEvent& OnClickEvent();

  UITutorialTextScreen();
  ~UITutorialTextScreen();
  UITutorialTextScreen(const UITutorialTextScreen&) = delete;
  UITutorialTextScreen& operator=(const UITutorialTextScreen&) = delete;

  // Shows the popup with the text and fades it in from the current alphas.
  void Activate(TUTORIAL_TEXT tutText);
  // Fades it out and destroys it.
  void Deactivate();
  engine::GameObject* popup() const { return popup_.Get(); }
  engine::Button* okButton() const;

 private:
  engine::Ref<engine::GameObject> popup_;
  engine::Ref<engine::Graphic> background_;
  engine::Ref<engine::Text> text_;
  engine::Ref<engine::Button> okButton_;
  engine::Ref<engine::Graphic> seperatorImage_;
  engine::Tween sequence_;
  bool dismissed_ = false;
};

// The hand that shows where to drop a monster: its first child is the hand picture.
class UIDragMonsterScreen {
 public:
  static constexpr const char* TemplateName = "Screens/GameTutorialHand";

  UIDragMonsterScreen();
  ~UIDragMonsterScreen();
  UIDragMonsterScreen(const UIDragMonsterScreen&) = delete;
  UIDragMonsterScreen& operator=(const UIDragMonsterScreen&) = delete;

  // Shows the hand swinging between its place and a fifth beyond the origin's viewport point
  // (measured from the lower-left corner), for ever.
  void Activate(const glm::vec3& origin);
  void Deactivate();
  engine::GameObject* handObject() const { return object_.Get(); }
  engine::RectTransform* hand() const;

 private:
  engine::Ref<engine::GameObject> object_;
  engine::Ref<engine::Transform> hand_;
  engine::Tween tweenAnchorMin_, tweenAnchorMax_;
};

// The skill hint: a text panel that opens vertically and a hand bobbing over the skill.
class UIUseSkillScreen {
 public:
  static constexpr const char* PanelTemplateName = "Screens/TutorialSkillTextScreen";
  static constexpr const char* HandTemplateName = "Screens/GameTutorialHand";

  UIUseSkillScreen();
  ~UIUseSkillScreen();
  UIUseSkillScreen(const UIUseSkillScreen&) = delete;
  UIUseSkillScreen& operator=(const UIUseSkillScreen&) = delete;

  void Activate();
  void Deactivate();
  engine::GameObject* skillScreen() const { return skillScreen_.Get(); }
  engine::GameObject* hand() const { return hand_.Get(); }

 private:
  engine::Ref<engine::GameObject> skillScreen_;
  engine::Ref<engine::GameObject> hand_;
  engine::Ref<engine::Transform> handRect_;
  engine::Tween handTween_, panelTween_;
  bool dismissed_ = false;
};

}  // namespace game
