#pragma once
// Small behaviours scenes attach to UI objects: bring an object to the front of its root,
// play a sound or switch an object on a click, and switch objects at creation or at the first
// frame.
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/ui/event_handlers.h"

namespace game {

// Each time it is enabled the object moves under `root` (keeping its local placement) and
// becomes its parent's last child, drawn above its siblings.
class UIBringToFront : public engine::MonoBehaviour {
 public:
  engine::Ref<engine::Transform> root;
  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void OnEnable() override;
};

class UIPlaySound : public engine::MonoBehaviour, public engine::IPointerClickHandler {
 public:
  engine::Ref<engine::AudioSource> source;  // the object's own when unset
  float volume = 1.0f;                      // 0..1
  float pitch = 1.0f;                       // 0..2
  void OnPointerClick(engine::PointerEventData& eventData) override;
  void Fields(engine::FieldVisitor& v) override;
};

class UIButtonActivate : public engine::MonoBehaviour, public engine::IPointerClickHandler {
 public:
  engine::Ref<engine::GameObject> target;
  bool state = true;
  bool toggleMode = false;
  void OnPointerClick(engine::PointerEventData& eventData) override;
  void Fields(engine::FieldVisitor& v) override;
};

class ActivateOn : public engine::MonoBehaviour {
 public:
  enum class Phase { Creation = 0, FirstFrame = 1 };
  struct ActivableObject {
    Phase phase = Phase::Creation;
    engine::Ref<engine::GameObject> target;
    bool status = true;
    void Fields(engine::FieldVisitor& v);
  };
  std::vector<ActivableObject> targets;
  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override { Apply(Phase::Creation); }
  void Start() override { Apply(Phase::FirstFrame); }

 private:
  void Apply(Phase phase);
};

}  // namespace game
