/*
 * Turns objects about their local z axis, two components from Update and one from a routine that
 * runs between enabling and disabling. The Update turns are scaled by the frame's delta time, so
 * the rate per second does not depend on the frame rate.
 */
#include "game/foundation/motion/rotators.h"

#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/routine/routine.h"
#include "engine/runtime/time.h"

namespace game {

void Rotate::Fields(engine::FieldVisitor& visitor) {
  MonoBehaviour::Fields(visitor);
  visitor.Field("speed", speed);
}

void Rotate::Update() {
  transform()->Rotate({0.0f, 0.0f, speed * engine::Time::deltaTime()});
}

void SimpleRotation::Fields(engine::FieldVisitor& visitor) {
  MonoBehaviour::Fields(visitor);
  visitor.Field("clockwise", clockwise);
  visitor.Field("mult", mult);
}

void SimpleRotation::Awake() {
  // Update reads only mult, so changing clockwise after waking has no effect.
  mult = clockwise ? -1 : 1;
}

void SimpleRotation::Update() {
  transform()->Rotate({0.0f, 0.0f, engine::Time::deltaTime() * static_cast<float>(mult * 50)});
}

void StepRotate::Fields(engine::FieldVisitor& visitor) {
  MonoBehaviour::Fields(visitor);
  visitor.Field("clockwise", clockwise);
  visitor.Field("steps", steps);
  visitor.Field("interval", interval);
}

void StepRotate::OnEnable() {
  routine_ = StartCoroutine(Turn());
}

void StepRotate::OnDisable() {
  if (routine_) StopCoroutine(routine_);
  routine_ = {};
}

engine::Routine StepRotate::Turn() {
  while (gameObject()->activeInHierarchy()) {
    // Whole degrees per step; no steps means no turn rather than a division by zero.
    const int step = steps != 0 ? 360 / steps : 0;
    // All three settings are read again each round, so a change shows at the next step; 5 steps
    // clockwise turn by -72.
    transform()->Rotate({0.0f, 0.0f, static_cast<float>(clockwise ? -step : step)});
    co_await engine::WaitForSeconds{interval};
  }
}

}  // namespace game
