#pragma once
// The launch record of a projectile: a value copied into the projectile at Init.
//
// The constructor takes `range` before `duration`, the reverse of the field order; callers
// that fill it from a skill's values pass them in the constructor's order.
namespace game {

struct ProjectileData {
  ProjectileData() = default;
  ProjectileData(bool isSkill, float speed, float damage, bool critical, float splashRadius,
                 float range, float duration, bool shouldRotate)
      : isSkill(isSkill),
        speed(speed),
        damage(damage),
        critical(critical),
        splashRadius(splashRadius),
        duration(duration),
        range(range),
        shouldRotate(shouldRotate) {}

  bool isSkill = false;       // launched by a skill (no behaviour depends on it)
  float speed = 0.0f;         // units/s; tick interval (areas, heal, portal); degrees/s (spheres)
  float damage = 0.0f;        // per hit or tick; heal per tick; minions of a portal
  bool critical = false;      // passed with the damage by the homing and ballistic kinds
  float splashRadius = 0.0f;  // splash around the point hit; reach of the wave
  float duration = 0.0f;      // seconds the effect lasts
  float range = 0.0f;         // final scale of the heal area and of the spheres
  bool shouldRotate = false;  // spin the visual
};

}  // namespace game
