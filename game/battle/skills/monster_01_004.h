#pragma once
// 01-004: a shield over the friends around the monster. Each cast clones the "{skill}"
// template under the monster (so the shield moves with it): the shield grows and fades in
// over a second, stays for the skill's duration, then fades out over a second and ends. Every
// own-team unit inside it takes less damage while it lasts. Casting again makes a second
// shield with its own timers; the monster's defeat or destruction ends only the newest one.
#include <glm/vec2.hpp>
#include <memory>
#include <string_view>

#include "engine/render/color.h"
#include "engine/tween/tween.h"
#include "game/battle/skills/buff_zone.h"
#include "game/battle/units/buff.h"
#include "game/battle/units/monster.h"

namespace engine {
class Material;
}

namespace game {

class Monster_01_004 : public Monster {
 public:
  static constexpr std::string_view Code = "01-004";

  // The shield, a component of a clone of "{skill}".
  class Skill : public skills::BuffZone<ShieldBuff> {
   public:
    static constexpr std::string_view COLOR_PROPERTY = "_TintColor";
    static constexpr float APPEAR_TIME = 1.0f;
    static constexpr float FADE_TIME = 1.0f;

    Skill() : ANIM_SPEED(0.1f, 0.5f) {}
    Skill(const Skill& other) : BuffZone(other), ANIM_SPEED(other.ANIM_SPEED) {}
    ~Skill() override;

    // The texture scroll speed, texture widths per second.
    const glm::vec2 ANIM_SPEED;

    // Shields units of `targetTeam` by `shieldFactor`; grows to `size` and ends
    // `duration` + 1 s later.
    void Init(game::Team targetTeam, float size, float duration, float shieldFactor);
    // Takes the buff off every holder and destroys the shield; safe to repeat.
    void Dispose();

    float AnimValue() const { return animValue_; }
    void SetAnimValue(float value);
    bool Appearing() const { return appearing_; }

   protected:
    void Update() override;
    void OnDestroy() override;

   private:
    engine::Material* mat_ = nullptr;  // the renderer's own copy, which lives with the object
    engine::Color color_{1.0f};
    float size_ = 0.0f;
    float animValue_ = 0.0f;
    bool appearing_ = true;
    bool disposed_ = false;
    engine::Tween grow_;
    engine::Tween fade_;
  };

  Monster_01_004() = default;
  Monster_01_004(const Monster_01_004& other) : Monster(other) {}

  // The newest shield, or null once it has ended.
  Skill* Shield() const { return shield_.Get(); }

  void Defeat(BattleUnit* attacker) override;
  float GetSkillPotential() override;
  void DoCastSkill(const relay::ValueList& parameters) override;

 protected:
  void OnDestroy() override;

 private:
  void DisposeShield();

  engine::Ref<Skill> shield_;
};

}  // namespace game
