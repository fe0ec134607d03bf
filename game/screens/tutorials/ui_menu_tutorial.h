#pragma once
// The pointing hand of the menu tutorials: a hand screen made from its template under
// "UI/UI Canvas" whose first child is the hand, a button. The hand bobs over the control the
// player should press; pressing the hand performs that control's action and moves it on. A
// step that needs the backend's answer to an earlier press (a created egg, a level-up) takes
// presses only once that answer has come.
#include <functional>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/routine/routine.h"
#include "engine/tween/tween.h"
#include "engine/ui/selectable.h"
#include "game/services/tutorial_manager.h"

namespace game {

class UIMenuTutorial : public TutorialOverlay {
 public:
  static constexpr const char* TemplateName = "Screens/TutorialHandScreen";
  static constexpr float HandRotation = 140.0f;
  enum class Jump { Up, Down };

  ~UIMenuTutorial() override;

  engine::Button* hand() const { return hand_.Get(); }
  bool ended() const { return ended_; }

 protected:
  UIMenuTutorial();
  // Where the hand goes: a fixed point, or a control it stays over while its page slides in.
  struct Place {
    Place(glm::vec3 p) : point(p) {}    // NOLINT: a point is a place
    Place(const engine::Component* c);  // NOLINT: so is a control
    glm::vec3 point{0.0f};
    engine::Ref<engine::Transform> follow;
  };
  // Kills the bob, drops the hand's listeners, runs `action`, turns the hand by `rotation`
  // degrees (0: not), places it and bobs it; `listener` then answers the hand, once `ready`
  // holds (at once without it).
  void NextStep(Place place, Jump jump, float rotation, const std::function<void()>& action,
                std::function<void()> listener, std::function<bool()> ready = {});
  // Adds `listener` to `hand` once `ready` holds, unless step `step` has passed by then.
  static engine::Routine ListenWhenReady(std::weak_ptr<int> current, int step,
                                         engine::Ref<engine::Button> hand,
                                         std::function<bool()> ready,
                                         std::function<void()> listener);
  void HandJumpUp();
  void HandJumpDown();
  void EndTutorial();
  // A control's click as if the player had pressed it.
  static void Click(engine::Button* button);
  static glm::vec3 PositionOf(const engine::Component* c);
  // The point (x of the canvas's centre, y, z) of a control, where the hand waits beside it.
  static glm::vec3 CentredPointOf(const engine::Component* c);

 private:
  void Bob(float factor);
  void PlaceHand(glm::vec3 position, Jump jump);
  engine::Ref<engine::GameObject> screen_;
  engine::Ref<engine::Button> hand_;
  engine::Tween hand_tween_;
  // Bumped at every step: a wait for an earlier step's answer then adds nothing.
  std::shared_ptr<int> step_ = std::make_shared<int>(0);
  bool ended_ = false;
};

}  // namespace game
