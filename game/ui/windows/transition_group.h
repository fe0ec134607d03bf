#pragma once
// A carousel of animated windows: Next and Previous run one kind of transition between the
// window shown now and its neighbour, wrapping round at both ends. While any window of the group
// animates, both are ignored. At creation every window of the list has its object activated.
#include <vector>

#include "engine/routine/mono_behaviour.h"
#include "engine/tween/ease.h"
#include "game/ui/windows/ui_window.h"

namespace game {

class TransitionBaseGroup : public engine::MonoBehaviour {
 public:
  const std::vector<engine::Ref<UIAnimatedWindow>>& Windows() const { return windows_; }
  std::vector<engine::Ref<UIAnimatedWindow>>& Windows() { return windows_; }
  // Hide ease of the leaving window (move and flip kinds), show ease of the entering one.
  void SetSourceEase(engine::Ease e) { source_ease_ = e; }
  void SetDestinationEase(engine::Ease e) { destination_ease_ = e; }
  int Index() const { return current_index_; }
  void SetIndex(int index) { current_index_ = index; }
  bool IsBusy() const;

  void Next();
  void Previous();

  // Scene controls reach Next and Previous by name.
  bool ReceiveMessage(std::string_view method, const engine::MessageArg& arg) override;
  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  virtual void DoPrevious(UIAnimatedWindow* source, UIAnimatedWindow* destination) = 0;
  virtual void DoNext(UIAnimatedWindow* source, UIAnimatedWindow* destination) = 0;

  engine::Ease source_ease_ = engine::Ease::OutQuad;
  engine::Ease destination_ease_ = engine::Ease::InQuad;

 private:
  void Step(int direction);

  std::vector<engine::Ref<UIAnimatedWindow>> windows_;
  int current_index_ = 0;
};

class MoveHorizontalTransitionGroup : public TransitionBaseGroup {
 protected:
  void DoPrevious(UIAnimatedWindow* source, UIAnimatedWindow* destination) override;
  void DoNext(UIAnimatedWindow* source, UIAnimatedWindow* destination) override;
};

class MoveVerticalTransitionGroup : public TransitionBaseGroup {
 protected:
  void DoPrevious(UIAnimatedWindow* source, UIAnimatedWindow* destination) override;
  void DoNext(UIAnimatedWindow* source, UIAnimatedWindow* destination) override;
};

// The slide kinds shrink and fade the leaving window to half; they use no eases of the group.
class SlideHorizontalTransitionGroup : public TransitionBaseGroup {
 protected:
  void DoPrevious(UIAnimatedWindow* source, UIAnimatedWindow* destination) override;
  void DoNext(UIAnimatedWindow* source, UIAnimatedWindow* destination) override;
};

class SlideVerticalTransitionGroup : public TransitionBaseGroup {
 protected:
  void DoPrevious(UIAnimatedWindow* source, UIAnimatedWindow* destination) override;
  void DoNext(UIAnimatedWindow* source, UIAnimatedWindow* destination) override;
};

class FlipTransitionGroup : public TransitionBaseGroup {
 protected:
  void DoPrevious(UIAnimatedWindow* source, UIAnimatedWindow* destination) override;
  void DoNext(UIAnimatedWindow* source, UIAnimatedWindow* destination) override;
};

class FlipHorizontalTransitionGroup : public TransitionBaseGroup {
 protected:
  void DoPrevious(UIAnimatedWindow* source, UIAnimatedWindow* destination) override;
  void DoNext(UIAnimatedWindow* source, UIAnimatedWindow* destination) override;
};

class FlipVerticalTransitionGroup : public TransitionBaseGroup {
 protected:
  void DoPrevious(UIAnimatedWindow* source, UIAnimatedWindow* destination) override;
  void DoNext(UIAnimatedWindow* source, UIAnimatedWindow* destination) override;
};

}  // namespace game
