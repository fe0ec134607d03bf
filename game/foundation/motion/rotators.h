#pragma once
// Scene components that turn their object about its local z axis: continuously at a speed
// (Rotate), at 50 degrees per second either way (SimpleRotation), or in steps (StepRotate).
#include "engine/routine/mono_behaviour.h"

namespace game {

class Rotate : public engine::MonoBehaviour {
 public:
  float speed = 10.0f;  // degrees per second

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void Update() override;
};

class SimpleRotation : public engine::MonoBehaviour {
 public:
  bool clockwise = true;
  int mult = 1;  // -1 clockwise, 1 counter-clockwise; set when the component wakes

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void Awake() override;
  void Update() override;
};

// While enabled and active: turns 360 / steps degrees (whole degrees: 7 steps give 51), waits
// `interval` seconds, and again.
class StepRotate : public engine::MonoBehaviour {
 public:
  bool clockwise = false;
  int steps = 5;
  float interval = 0.1f;

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine Turn();
  engine::RoutineHandle routine_{};
};

}  // namespace game
