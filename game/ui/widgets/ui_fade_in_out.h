#pragma once
// Fades its object's canvas group in and out over animTime (game time, the tween library's
// default ease). A fade-in switches the object on and makes the group interactable when it
// ends; a fade-out takes interaction away at once and switches the object off when it ends.
// FadeInOut plays one of each.
#include "engine/core/event.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/ui/canvas_group.h"

namespace game {

class UIFadeInOut : public engine::MonoBehaviour {
 public:
  float animTime = 1.0f;
  bool fullAnim = false;

  virtual void FadeInOut();
  virtual void FadeIn();
  virtual void FadeOut();
  // Kills the running fades of the group without completing them: no event, no switch-off.
  virtual void Stop();
  void CallFadeInHandler() { OnFadeIn.Raise(); }
  void CallFadeOutHandler() { OnFadeOut.Raise(); }
  engine::CanvasGroup* Group() const { return group_.Get(); }

  engine::Event<> OnFadeIn;
  engine::Event<> OnFadeOut;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  virtual void OnFadeInComplete();
  virtual void OnFadeOutComplete();

 private:
  engine::Ref<engine::CanvasGroup> group_;
};

}  // namespace game
