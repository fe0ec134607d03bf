#pragma once
// The pieces of the eggs page's incubators: the state of an incubator, the action panel shown
// for the selected incubator's state, and the child views of an incubator button (one per state).
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/ui/selectable.h"

namespace game {

// The state of an incubator; the backend's incubator records carry it as this number.
enum class IncubatorStatus {
  UNAVAILABLE = 0,     // not yet available at the player's level
  LOCKED = 1,          // to be bought with gold
  EMPTY = 2,           // owned, no egg
  INCUBATING = 3,      // an egg is incubating
  READY_TO_HATCH = 4,  // the egg can be opened
};

// One action panel of the eggs page; a click of its action button reports the panel's state.
class UIIncubatorView : public engine::MonoBehaviour {
 public:
  using OnActionEvent = std::function<void(IncubatorStatus status)>;

  IncubatorStatus status = IncubatorStatus::UNAVAILABLE;
  engine::Ref<engine::Button> actionButton;
  engine::Event<IncubatorStatus> OnActionButtonClicked;

  // Shows the panel only for its own state; true when it is now shown.
  bool SetActive(IncubatorStatus shown);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
};

// One child view of an incubator button, shown for one state.
class UIButtonIncubatorView : public engine::MonoBehaviour {
 public:
  IncubatorStatus status = IncubatorStatus::UNAVAILABLE;
  bool SetActive(IncubatorStatus shown);
  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace game
