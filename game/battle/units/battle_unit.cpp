#include "game/battle/units/battle_unit.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/core/world_local.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/tween/tweens.h"
#include "game/battle/arena/arena_locator.h"
#include "game/battle/arena/arena_logic.h"
#include "game/battle/match/game_manager.h"
#include "game/battle/match/match_calls.h"
#include "game/battle/match/relay_engine_service.h"
#include "game/battle/match/team_utils.h"
#include "game/foundation/game_debug.h"
#include "platform/relay/relay_client.h"

namespace game {

namespace {

// The registry by sync id, one per world: two devices may run in one process.
using SyncMap = std::unordered_map<int, engine::Ref<BattleUnit>>;
struct WorldUnits {
  SyncMap units;
};
SyncMap& UnitSyncMap(engine::World& world) {
  return engine::WorldLocal<WorldUnits>(world).units;
}
// The current world's registry; nothing outside a world.
const SyncMap* CurrentSyncMap() {
  engine::World* world = engine::World::Current();
  const WorldUnits* units = world ? engine::FindWorldLocal<WorldUnits>(*world) : nullptr;
  return units ? &units->units : nullptr;
}

relay::RelayClient& Client() {
  return RelayEngineService::Client();
}

}  // namespace

BattleUnit::BattleUnit(const BattleUnit& other)
    : engine::MonoBehaviour(other), team_(other.team_), hitPoints_(other.hitPoints_) {}

BattleUnit::~BattleUnit() = default;

engine::Event<BattleUnit*>& BattleUnit::OnCreated() {
  static engine::Event<BattleUnit*> event;
  return event;
}

// [SECTION] state

SpawnLocator* BattleUnit::GetSpawnLocator() const {
  return static_cast<SpawnLocator*>(spawnLocator_.GetObject());
}

void BattleUnit::SetSpawnLocator(SpawnLocator* locator) {
  spawnLocator_ = engine::RefBase(locator);
}

void BattleUnit::SetTeam(game::Team team) {
  team_ = team;
  if (GameManager* manager = Manager()) manager->UnitsChanged();
}

void BattleUnit::SetCurrentHitPoints(float value) {
  if (value == hitPoints_) return;
  hitPoints_ = value;
  OnHitPointsChanged.Raise(this, HitPointsPercentage());
}

float BattleUnit::HitPointsPercentage() const {
  const float total = TotalHitPoints();
  return total > 0.0f ? hitPoints_ / total : 0.0f;
}

std::vector<BattleUnit*> BattleUnit::Attackers() const {
  std::vector<BattleUnit*> out;
  for (const Attacker& a : attackers_)
    if (a.unit) out.push_back(a.unit.Get());
  return out;
}

ArenaLogic* BattleUnit::Arena() const {
  return static_cast<ArenaLogic*>(arena_.GetObject());
}
GameManager* BattleUnit::Manager() const {
  return static_cast<GameManager*>(manager_.GetObject());
}

bool BattleUnit::IsOwnedLocally() const {
  return ownedLocally_;
}

glm::vec3 BattleUnit::Position() const {
  return transform()->position();
}
glm::vec3 BattleUnit::CenterPosition() const {
  return Position() + glm::vec3(0.0f, height_ * 0.5f, 0.0f);
}
glm::vec3 BattleUnit::UpperPosition() const {
  return Position() + glm::vec3(0.0f, height_, 0.0f);
}

float BattleUnit::SightRange() const {
  return sightRangeFactor_ * std::max(MIN_SIGHT_RANGE, BaseSightRange());
}

relay::RelayView* BattleUnit::View() const {
  return syncId_ > 0 ? Client().GetView(syncId_) : nullptr;
}

// [SECTION] initialisation and disposal

void BattleUnit::Init(game::Team team, ArenaLocator* /*locator*/, int syncId) {
  playing_ = true;
  alive_ = true;
  team_ = team;
  GameManager* manager = GameManager::GetInstance();
  manager_ = engine::RefBase(manager);
  arena_ = engine::RefBase(manager ? manager->Arena() : nullptr);
  height_ = CalculateHeight();
  hitPoints_ = TotalHitPoints();

  if (height_ > 0.0f && CollisionRadius() > 0.0f) {
    auto* capsule = gameObject()->AddComponent<engine::CapsuleCollider>();
    capsule->SetIsTrigger(true);
    capsule->SetHeight(height_);
    capsule->SetRadius(CollisionRadius());
    capsule->SetCenter(glm::vec3(0.0f, height_ * 0.5f, 0.0f));
  }

  InitVisibility();
  InitAudio();

  syncId_ = syncId;
  relay::RelayClient& client = Client();
  ownedLocally_ = client.offlineMode() || !client.inRoom() ||
                  relay::protocol::ViewOwnerBlock(static_cast<std::uint32_t>(syncId_)) ==
                      client.localActorNumber();
  UnitSyncMap(*world())[syncId_] = engine::Ref<BattleUnit>(this);
  registered_ = true;
  relay::RelayView& view = client.AddView(syncId_);
  MatchCalls::Register(
      view, "DoReceiveDamage",
      [self = engine::Ref<BattleUnit>(this)](const relay::CallInfo&, const relay::ValueList& p) {
        if (self)
          self->DoReceiveDamage(p[0].GetOr<std::int32_t>(-1), p[1].GetOr<float>(0.0f),
                                p[2].GetOr<bool>(false));
      });
  MatchCalls::Register(
      view, "DoReceiveHeal",
      [self = engine::Ref<BattleUnit>(this)](const relay::CallInfo&, const relay::ValueList& p) {
        if (self) self->DoReceiveHeal(p[0].GetOr<std::int32_t>(0));
      });
  MatchCalls::Register(
      view, "RPC_ReassignView",
      [self = engine::Ref<BattleUnit>(this)](const relay::CallInfo&, const relay::ValueList& p) {
        if (self) self->RPC_ReassignView(p[0].GetOr<std::int32_t>(0));
      });
  RegisterUnitCalls(view);
  view.SetStreamHandler([self = engine::Ref<BattleUnit>(this)](relay::StateStream& stream) {
    if (self) self->OnSerializeView(stream);
  });

  if (IsLocal()) PlayAudio(AudioManager::UnitEffectType::Spawn, false, false);
  ListenForGameResult();
  OnCreated().Raise(this);
}

void BattleUnit::RegisterUnitCalls(relay::RelayView&) {}

void BattleUnit::OnDestroy() {
  sightTween_.Kill();
  fogTween_.Kill();
  StopListeningForGameResult();
  Disengage();
  for (CarriedBuff& c : carried_) c.buff->OnDestroy.Remove(c.destroyToken);
  carried_.clear();
  buffs_.clear();
  OnDispose.Raise(this);
  Unregister();
}

void BattleUnit::Unregister() {
  if (!registered_) return;
  registered_ = false;
  // Only the entry that is this unit goes: a later unit may have taken the id.
  engine::World* own = world();
  if (!own) return;
  SyncMap& map = UnitSyncMap(*own);
  auto it = map.find(syncId_);
  if (it != map.end() && it->second.Get() == this) {
    map.erase(it);
    if (engine::Engine::Current()) Client().RemoveView(syncId_);
  }
}

BattleUnit* BattleUnit::GetUnitBySyncId(int syncId) {
  if (syncId < 0) return nullptr;
  const SyncMap* map = CurrentSyncMap();
  if (!map) return nullptr;
  auto it = map->find(syncId);
  return it != map->end() ? it->second.Get() : nullptr;
}

std::size_t BattleUnit::RegisteredCount() {
  std::size_t n = 0;
  if (const SyncMap* map = CurrentSyncMap())
    for (const auto& [id, unit] : *map) n += unit ? 1 : 0;
  return n;
}

void BattleUnit::ListenForGameResult() {
  if (GameManager* manager = Manager())
    resultToken_ = manager->OnGameResult.Add(
        this, [this](GameManager* sender, const EndGameInfo& info) { OnGameResult(sender, info); });
}

void BattleUnit::StopListeningForGameResult() {
  if (resultToken_ == 0) return;
  if (GameManager* manager = Manager()) manager->OnGameResult.Remove(resultToken_);
  resultToken_ = 0;
}

void BattleUnit::OnGameResult(GameManager*, const EndGameInfo&) {
  StopListeningForGameResult();
  playing_ = false;
}

// [SECTION] geometry

float BattleUnit::CalculateHeight() const {
  const engine::Renderer* renderer = GetComponent<engine::Renderer>();
  if (!renderer) renderer = GetComponentInChildren<engine::Renderer>(true);
  if (!renderer) return 0.0f;
  return renderer->localBounds().size().y * renderer->transform()->localScale().y;
}

float BattleUnit::DistanceTo(const BattleUnit& unit) const {
  const glm::vec3 a = Position(), b = unit.Position();
  const float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz) - CollisionRadius() - unit.CollisionRadius();
}

float BattleUnit::DistanceTo(const glm::vec3& position) const {
  const glm::vec3 a = Position();
  const float dx = a.x - position.x, dz = a.z - position.z;
  return std::sqrt(dx * dx + dz * dz) - CollisionRadius();
}

// [SECTION] per-frame step

void BattleUnit::UpdateUnit() {
  if (!playing_) return;
  if (hasAttackedTarget_ && !target_) OnTargetDisposed(nullptr);
  SelectTarget();
  if (BattleUnit* target = target_.Get()) {
    const bool inRange = DistanceTo(*target) < AttackRange();
    if (inRange != targetInAttackRange_) {
      targetInAttackRange_ = inRange;
      if (inRange)
        OnTargetInAttackRange();
      else
        OnTargetOutAttackRange();
    }
    if (targetInAttackRange_ && !hasAttackedTarget_ && target_) Engage();
  }
  float h = hitPoints_;
  for (const BuffPtr& buff : buffs_) h = buff->ProcessHitPoints(h);
  SetCurrentHitPoints(std::min(h, TotalHitPoints()));
}

const std::vector<BattleUnit*>& BattleUnit::TargetCandidates() const {
  static const std::vector<BattleUnit*> none;
  GameManager* manager = Manager();
  return manager ? manager->UnitsWithin(TeamUtils::Enemies(team_)) : none;
}

void BattleUnit::SelectTarget() {
  if (!IsOwnedLocally() || hasAttackedTarget_) return;

  // The nearest in sight; on equal distances the one the match listed first.
  BattleUnit* best = nullptr;
  float bestDistance = 0.0f;
  const float sight = SightRange();
  // DistanceTo, with this unit's side of it taken once.
  const glm::vec3 me = Position();
  const float radius = CollisionRadius();
  for (BattleUnit* candidate : TargetCandidates()) {
    if (!candidate->IsAlive()) continue;
    const glm::vec3 p = candidate->Position();
    const float dx = me.x - p.x, dz = me.z - p.z;
    const float d = std::sqrt(dx * dx + dz * dz) - radius - candidate->CollisionRadius();
    if (!(d < sight)) continue;
    if (!best || d < bestDistance) {
      best = candidate;
      bestDistance = d;
    }
  }
  SetTarget(best);
}

void BattleUnit::SetTarget(BattleUnit* unit) {
  BattleUnit* old = target_.Get();
  if (old == unit) {
    if (!unit) target_ = nullptr;
    return;
  }
  target_ = engine::Ref<BattleUnit>(unit);
  if (unit)
    OnTargetSelected();
  else
    OnTargetDeselected();
}

void BattleUnit::OnTargetSelected() {
  OnTargetSelectedEvent.Raise(target_.Get());
}

void BattleUnit::Engage() {
  BattleUnit* target = target_.Get();
  targetDefeatedToken_ = target->OnDefeated.Add(
      this, [this](BattleUnit* unit, BattleUnit* attacker) { OnTargetDefeated(unit, attacker); });
  targetDisposeToken_ =
      target->OnDispose.Add(this, [this](BattleUnit* unit) { OnTargetDisposed(unit); });
  hasAttackedTarget_ = true;
  target->RegisterAttacker(this);
}

// Lets go of the engaged target's events (the target may be gone already).
void BattleUnit::Disengage() {
  if (BattleUnit* target = target_.Get()) {
    if (targetDefeatedToken_) target->OnDefeated.Remove(targetDefeatedToken_);
    if (targetDisposeToken_) target->OnDispose.Remove(targetDisposeToken_);
  }
  targetDefeatedToken_ = targetDisposeToken_ = 0;
  hasAttackedTarget_ = false;
}

void BattleUnit::ResetTargetUnit() {
  // A target cleared from outside (a skill) lets go of its events too.
  Disengage();
  target_ = nullptr;
  targetInAttackRange_ = false;
  hasAttackedTarget_ = false;
}

void BattleUnit::OnTargetDefeated(BattleUnit*, BattleUnit*) {
  Disengage();
  ResetTargetUnit();
}

void BattleUnit::OnTargetDisposed(BattleUnit*) {
  Disengage();
  ResetTargetUnit();
}

void BattleUnit::RegisterAttacker(BattleUnit* attacker) {
  Attacker entry;
  entry.unit = engine::Ref<BattleUnit>(attacker);
  entry.defeatedToken = attacker->OnDefeated.Add(
      this, [this](BattleUnit* unit, BattleUnit* by) { OnAttackerDefeated(unit, by); });
  const bool was = UnderAttack();
  attackers_.push_back(entry);
  if (!was) OnUnderAttackChanged.Raise(this, true);
}

void BattleUnit::OnAttackerDefeated(BattleUnit* unit, BattleUnit*) {
  const bool was = UnderAttack();
  auto it = std::find_if(attackers_.begin(), attackers_.end(),
                         [unit](const Attacker& a) { return a.unit.Get() == unit; });
  if (it == attackers_.end()) return;
  unit->OnDefeated.Remove(it->defeatedToken);
  attackers_.erase(it);
  if (was && attackers_.empty()) OnUnderAttackChanged.Raise(this, false);
}

// [SECTION] damage, heals and defeat

void BattleUnit::ReceiveDamage(BattleUnit* attacker, float damage, bool critical) {
  relay::RelayClient& client = Client();
  if (!client.offlineMode() && IsOwnedLocally()) return;
  GameManager* manager = Manager();
  if (!alive_ || !manager || !manager->Playing()) return;
  if (!std::isfinite(damage) || damage < 0.0f) return;
  const int attackerId = attacker ? attacker->SyncID() : -1;
  for (const BuffPtr& buff : buffs_) damage = buff->ProcessReceivedDamage(damage);
  if (relay::RelayView* view = View())
    MatchCalls::Send(*view, "DoReceiveDamage",
                     {attackerId, std::max(damage, 0.0f), relay::Value(critical)});
}

void BattleUnit::ReceiveHeal(int amount) {
  relay::RelayClient& client = Client();
  if (!client.offlineMode() && IsOwnedLocally()) return;
  GameManager* manager = Manager();
  if (!manager || !manager->Playing() || !alive_) return;
  if (hitPoints_ >= TotalHitPoints() || amount <= 0) return;
  if (relay::RelayView* view = View()) MatchCalls::Send(*view, "DoReceiveHeal", {amount});
}

void BattleUnit::DoReceiveDamage(int attackerID, float damage, bool critical) {
  if (!alive_) return;
  BattleUnit* attacker = GetUnitBySyncId(attackerID);
  SetCurrentHitPoints(std::max(hitPoints_ - damage, 0.0f));
  OnDamageReceived.Raise(this, attacker, damage, critical);
  if (hitPoints_ == 0.0f && alive_) Defeat(attacker);
}

void BattleUnit::DoReceiveHeal(int amount) {
  if (!alive_) return;
  SetCurrentHitPoints(std::min(hitPoints_ + static_cast<float>(amount), TotalHitPoints()));
  OnHealReceived.Raise(this, amount);
}

void BattleUnit::RPC_ReassignView(int newID) {
  relay::RelayView* old = View();
  if (!old || newID <= 0 || Client().GetView(newID)) return;
  relay::RelayView& view = Client().AddView(newID);
  view.SetStreamHandler([self = engine::Ref<BattleUnit>(this)](relay::StateStream& stream) {
    if (self) self->OnSerializeView(stream);
  });
}

void BattleUnit::Defeat(BattleUnit* attacker) {
  alive_ = false;
  playing_ = false;
  Disengage();
  ResetTargetUnit();
  for (Attacker& a : attackers_)
    if (a.unit) a.unit->OnDefeated.Remove(a.defeatedToken);
  attackers_.clear();
  sightTween_ =
      engine::Tweens::To<float>([this] { return sightRangeFactor_; },
                                [this](float v) { sightRangeFactor_ = v; }, 0.0f, SIGHT_DECAY_TIME)
          .SetEase(engine::Ease::InCirc)
          .SetTarget(this);
  StopListeningForGameResult();
  PlayAudio(AudioManager::UnitEffectType::Dead, false, false);
  OnDefeated.Raise(this, attacker);
}

// [SECTION] visibility and buffs

void BattleUnit::AddBuff(const BuffPtr& buff) {
  if (!buff) return;
  for (const CarriedBuff& c : carried_)
    if (c.buff->Equals(buff.get())) return;
  CarriedBuff entry;
  entry.buff = buff;
  entry.destroyToken = buff->OnDestroy.Add(this, [this](Buff* destroyed) {
    for (const CarriedBuff& c : carried_)
      if (c.buff.get() == destroyed) {
        const BuffPtr keep = c.buff;
        RemoveBuff(keep);
        return;
      }
  });
  carried_.push_back(std::move(entry));
  buffs_.push_back(buff);
}

void BattleUnit::RemoveBuff(const BuffPtr& buff) {
  if (!buff) return;
  auto it = std::find_if(carried_.begin(), carried_.end(),
                         [&](const CarriedBuff& c) { return c.buff->Equals(buff.get()); });
  if (it == carried_.end()) return;
  it->buff->OnDestroy.Remove(it->destroyToken);
  carried_.erase(it);
  buffs_.erase(std::find_if(buffs_.begin(), buffs_.end(),
                            [&](const BuffPtr& b) { return b->Equals(buff.get()); }));
}

// [SECTION] state stream

void BattleUnit::ApplyStreamedPosition(const glm::vec3& position) {
  transform()->SetPosition(position);
}

void BattleUnit::OnSerializeView(relay::StateStream& stream) {
  if (stream.isWriting()) {
    // The mirror snaps to the walkable surface: a unit standing still is not snapped again.
    const glm::vec3 here = Position();
    if (!streamMemo_ || here != streamIn_) {
      ArenaLogic* arena = Arena();
      streamIn_ = here;
      streamOut_ = arena ? arena->TransformPosition(here) : here;
      streamMemo_ = true;
    }
    const glm::vec3 p = streamOut_;
    stream.WriteNext(relay::Vector3{p.x, p.y, p.z});
    stream.WriteNext(static_cast<std::int32_t>(target_ ? target_->SyncID() : -1));
    stream.WriteNext(hitPoints_);
    return;
  }
  // Only finite values are taken from the peer.
  const relay::Value& position = stream.ReadNext();
  if (const auto* v = position.Get<relay::Vector3>();
      v && std::isfinite(v->x) && std::isfinite(v->y) && std::isfinite(v->z))
    ApplyStreamedPosition(glm::vec3(v->x, v->y, v->z));
  BattleUnit* target = GetUnitBySyncId(stream.ReadNext().GetOr<std::int32_t>(-1));
  if (target != target_.Get()) {
    // A new target ends the engagement on the old one, or the old one's later defeat would
    // clear the new target.
    Disengage();
    targetInAttackRange_ = false;
    SetTarget(target);
  }
  const float hp = stream.ReadNext().GetOr<float>(hitPoints_);
  if (std::isfinite(hp)) SetCurrentHitPoints(std::clamp(hp, 0.0f, TotalHitPoints()));
}

}  // namespace game
