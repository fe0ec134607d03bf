/*
 * Runs a skill cast in two halves. The casting device checks readiness and energy, sends the call
 * and starts its own cooldown tween; the skill itself runs in the handler of that call, after
 * AcceptCast has let it through and if the monster is still alive. The cooldown is kept twice: the
 * tween holds back the caster, and the stored send time lets the receiving side check it
 * independently. A registry maps monster codes to the factories that add the matching component.
 */
#include "game/battle/units/monster.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/tween/tweens.h"
#include "game/battle/match/game_manager.h"
#include "game/battle/match/match_calls.h"
#include "game/battle/match/relay_engine_service.h"
#include "game/foundation/game_debug.h"

namespace game {

namespace {

struct MonsterClass {
  std::string code;
  Monster::Factory factory;
};
// Built on first use, so classes can be registered during static initialisation whatever the order
// of the source files.
std::vector<MonsterClass>& MonsterClasses() {
  static std::vector<MonsterClass> classes;
  return classes;
}

// Searches depth first, the object itself included; the first match wins and null means none.
engine::GameObject* FindChildWithName(engine::GameObject* go, const std::string& name) {
  if (go->name() == name) return go;
  for (std::size_t i = 0; i < engine::detail::ChildCount(go); ++i)
    if (auto* found = FindChildWithName(engine::detail::ChildObject(go, i), name)) return found;
  return nullptr;
}

}  // namespace

void Monster::RegisterClass(const std::string& code, Factory factory) {
  for (const MonsterClass& c : MonsterClasses())
    if (c.code == code) return;
  MonsterClasses().push_back({code, std::move(factory)});
}

Monster* Monster::AddClass(const std::string& code, engine::GameObject* object) {
  for (const MonsterClass& c : MonsterClasses())
    if (c.code == code) return c.factory(object);
  return nullptr;
}

engine::GameObject* Monster::SkillObject() const {
  return skillObject_.Get();
}

void Monster::Init(game::Team team, const MonsterData::MonsterProfile& profile,
                   ArenaLocator* locator, int syncId) {
  ProfiledUnit::Init(team, profile, locator, syncId);
  if (engine::GameObject* skill = FindChildWithName(gameObject(), "{skill}")) {
    skill->SetActive(false);
    skillObject_ = engine::Ref<engine::GameObject>(skill);
  }
}

float Monster::SkillProgress() const {
  const int cost = SkillCost();
  GameManager* manager = Manager();
  const float energy =
      manager ? (IsLocal() ? manager->BlueTeamEnergy() : manager->RedTeamEnergy()) : 0.0f;
  // A free skill counts as fully charged, and this return keeps a zero cost out of the division.
  // Energy 3 of cost 4 gives 0.75; 6 of 4 is clamped to exactly 1, which SkillReadyToCast relies
  // on when it compares with 1.0f.
  if (cost <= 0) return 1.0f;
  return std::clamp(energy / static_cast<float>(cost), 0.0f, 1.0f);
}

bool Monster::SkillReadyToCast() const {
  return CanCastSkill() && SkillProgress() == 1.0f && IsAlive() && skillReady_;
}

void Monster::SetSkillCooldownProgress(float value) {
  skillCooldownProgress_ = value;
  // The last argument is the seconds left: at progress 0.25 of a 20 s cooldown, 15.
  OnSkillCooldownProgress.Raise(this, value, (1.0f - value) * Profile().Skill.Cooldown);
}

void Monster::CastSkill(bool checkEnergy) {
  if (!skillReady_) return;
  if (!CanCastSkill()) {
    OnCastSkillDenied.Raise(this);
    return;
  }
  GameManager* manager = Manager();
  if (checkEnergy && (!manager || manager->BlueTeamEnergy() < static_cast<float>(SkillCost())))
    return;
  // The whole parameter list travels as one value, which the handler unpacks from p[0]. Without a
  // view nothing is sent, yet the cooldown still starts.
  if (relay::RelayView* view = View())
    MatchCalls::Send(*view, "DoCastSkill", {relay::Value(GetSkillParameters())});
  // The tween takes its start from this field, so it is cleared first; left at 1 there would be no
  // distance to cover.
  skillCooldownProgress_ = 0.0f;
  skillReady_ = false;
  skillCooldownTweener_.Kill();
  engine::Ref<Monster> self(this);
  skillCooldownTweener_ =
      engine::Tweens::To<float>([self] { return self ? self->skillCooldownProgress_ : 1.0f; },
                                [self](float v) {
                                  if (self) self->SetSkillCooldownProgress(v);
                                },
                                1.0f, Profile().Skill.Cooldown)
          .SetEase(engine::Ease::Linear)
          .SetTarget(this)
          .OnComplete([self] {
            if (!self) return;
            // Set before the event, so listeners already see the skill as ready.
            self->skillReady_ = true;
            self->OnSkillReady.Raise(self.Get());
          });
  OnCastSkill.Raise(this, static_cast<float>(SkillCost()));
}

void Monster::DoCastSkill(const relay::ValueList&) {
  PlayAudio(AudioManager::UnitEffectType::Skill, false, false);
}

std::string Monster::AcceptCast(const relay::CallInfo& info) {
  relay::RelayClient& client = RelayEngineService::Client();
  if (!client.offlineMode() &&
      relay::protocol::ViewOwnerBlock(static_cast<std::uint32_t>(SyncID())) != info.senderActor)
    return "the sender does not own the monster";
  // With a 10 s cooldown and a cast accepted at 100, one sent at 109.5 is refused and one at 109.8
  // passes. The huge negative start value lets the first cast through, and a refused cast does not
  // move the stored time.
  if (info.sentTime - lastCastSent_ < Profile().Skill.Cooldown - CAST_INTERVAL_MARGIN)
    return "cast sooner than the skill's cooldown";
  lastCastSent_ = info.sentTime;
  return {};
}

void Monster::RegisterUnitCalls(relay::RelayView& view) {
  engine::Ref<Monster> self(this);
  MatchCalls::Register(
      view, "DoCastSkill",
      [self](const relay::CallInfo&, const relay::ValueList& p) {
        if (!self) return;
        // Defeated here before the call arrived (the sender saw it alive): no skill.
        if (!self->IsAlive()) {
          GameDebug::LogInfo(GameDebug::Tag::Battle, "A skill cast reached the defeated monster " +
                                                         self->gameObject()->name());
          return;
        }
        const auto* list = p[0].Get<relay::ValueList>();
        self->DoCastSkill(list ? *list : relay::ValueList{});
      },
      [self](const relay::CallInfo& info, const relay::ValueList&) -> std::string {
        return self ? self->AcceptCast(info) : "the monster is gone";
      });
}

void Monster::OnDestroy() {
  ProfiledUnit::OnDestroy();
  skillCooldownTweener_.Kill();
}

}  // namespace game
