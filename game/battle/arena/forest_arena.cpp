/*
 * Carries a unit's arrival at a gemstone through the relay, so that the gem, the lane and the
 * buffs change only in ApplyGemReached. Load links the lanes, builds both buffs and registers the
 * call's handler; Init then subscribes to the gemstones and asks for the guardians. From there an
 * arrival passes through GemLocatorReached, the relay and OnGemCall. Load has to succeed before
 * Init, because the guardian profile, the buffs and the handler come from it.
 */
#include "game/battle/arena/forest_arena.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/battle/match/game_manager.h"
#include "game/battle/match/match_calls.h"
#include "game/battle/match/relay_engine_service.h"
#include "game/battle/units/gem_guardian.h"
#include "game/battle/units/monster_controller.h"
#include "platform/relay/relay_client.h"

namespace game {

namespace {

using Side = SpawnLocator::SpawnSide;

relay::RelayClient& Client() {
  return RelayEngineService::Client();
}

// A decimal number and nothing else; none for an empty, malformed or infinite text.
std::optional<float> ParseNumber(const std::string& text) {
  // from_chars stops at the first character it cannot use, so "12.5x" leaves ptr short of end and
  // is refused. It also accepts "inf" and "nan", which is why the value is tested for being
  // finite.
  float value = 0.0f;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) return {};
  return value;
}

}  // namespace

void RegisterArenaTypes() {
  ArenaLogic::RegisterArena<ForestArena>(ForestArena::LABEL);
}

// [SECTION] loading

void ForestArena::Load(const std::vector<engine::GameObject*>& roots) {
  ArenaLogic::Load(roots);
  // The flag is true for the lane that ends at the team's own gemstone and false for the lanes
  // that end at the enemy titan.
  LinkSpawnTarget<GemstoneLocator>(Side::Left, true);
  LinkSpawnTarget<TitanLocator>(Side::Center, false);
  LinkSpawnTarget<TitanLocator>(Side::Right, false);
  CreateFightGroup(Side::Left);
  // The pairing is crosswise: one team's centre lane is the other team's right lane, so units
  // meeting there share a fight group.
  CreateFightGroup(Side::Center, Side::Right);
  CreateFightGroup(Side::Right, Side::Center);

  const ArenaParams* params = Params();
  if (!params) return FailLoad("it has no arena parameters");
  const std::optional<float> regeneration = ParseNumber(params->GetProperty("regeneration"));
  const std::optional<float> damage = ParseNumber(params->GetProperty("damage"));
  if (!regeneration)
    return FailLoad("the property \"regeneration\" is missing or not a number (\"" +
                    params->GetProperty("regeneration") + "\")");
  if (!damage)
    return FailLoad("the property \"damage\" is missing or not a number (\"" +
                    params->GetProperty("damage") + "\")");
  regenBuff_ = std::make_shared<RegenerationBuff>(*regeneration);
  dmgBuff_ = std::make_shared<DamageBuff>(*damage);
  guardianProfile_ = params->MonsterProfile;
  guardianProfile_.Init(1);
  gemAchieved_[Team::Blue] = false;
  gemAchieved_[Team::Red] = false;
  // Comes last, so a load that failed above leaves no handler registered.
  RegisterGemCall();
}

void ForestArena::Init() {
  ArenaLogic::Init();
  for (GemstoneLocator* gem : GetLocators<GemstoneLocator>()) {
    const engine::EventToken token = gem->OnUnitReached.Add(
        this,
        [this](ArenaLocator* locator, BattleUnit* unit) { GemLocatorReached(locator, unit); });
    // The token is kept beside a Ref, not a plain pointer, because the gemstone may be destroyed
    // before the arena.
    gemTokens_.emplace_back(engine::Ref<ArenaLocator>(gem), token);
  }
  // Each device makes its own side's guardian; the call makes it on both.
  if (relay::RelayView* view = Client().GetView(GameManager::MATCH_VIEW_ID))
    MatchCalls::Send(*view, "RegisterArenaUnit",
                     {Client().localActorNumber(), Client().AllocateViewId()});
}

void ForestArena::OnDestroy() {
  // The handlers capture this, so they are removed before the arena goes; a gemstone already
  // destroyed tests false and is skipped.
  for (auto& [gem, token] : gemTokens_)
    if (gem) gem->OnUnitReached.Remove(token);
  gemTokens_.clear();
  ArenaLogic::OnDestroy();
}

// [SECTION] gem guardians

void ForestArena::RegisterArenaUnit(Team team, int syncId) {
  ArenaLogic::RegisterArenaUnit(team, syncId);
  GemGuardianLocator* locator = GetLocator<GemGuardianLocator>(team);
  engine::Transform* point = locator ? locator->transform() : nullptr;
  // A missing model is only logged: control still reaches the offline step below, so the red
  // guardian is attempted even when the blue one has no model.
  if (!point || point->childCount() == 0) {
    GameDebug::LogError(GameDebug::Tag::Content,
                        "The forest arena has no gem guardian model under the guardian point of "
                        "the team " +
                            std::to_string(static_cast<int>(team)));
  } else if (engine::GameObject* model = point->GetChild(0)->gameObject();
             model->GetComponent<GemGuardian>()) {
    GameDebug::LogWarning(GameDebug::Tag::Battle, "The gem guardian of the team " +
                                                      std::to_string(static_cast<int>(team)) +
                                                      " exists already");
    // A repeated call ends here, before the offline step, so it allocates no further view id.
    return;
  } else {
    if (!model->activeSelf()) model->SetActive(true);
    auto* guardian = model->AddComponent<GemGuardian>();
    guardian->Init(Team::Neutral, guardianProfile_, locator, syncId);
    // The guardian is neutral, yet it joins the fight group of this team's left lane, where the
    // units heading for the gem walk.
    guardian->SetFightGroup(GetFightGroup(GetSpawnLocator(Side::Left, team)));
  }
  // Offline no opponent device sends its call: the local one makes both guardians.
  if (team == Team::Blue && Client().offlineMode())
    RegisterArenaUnit(Team::Red, Client().AllocateViewId());
}

// [SECTION] gem lane

bool ForestArena::GemAchieved(Team team) const {
  // Uses find because operator[] would insert an entry; a team without one, such as Neutral, reads
  // as not achieved.
  auto it = gemAchieved_.find(team);
  return it != gemAchieved_.end() && it->second;
}

void ForestArena::RegisterGemCall() {
  relay::RelayView* view = Client().GetView(GameManager::MATCH_VIEW_ID);
  if (!view) return;
  // The handler holds a Ref, so a call that arrives after the arena is destroyed does nothing.
  engine::Ref<ForestArena> self(this);
  MatchCalls::Register(
      *view, "GemReached",
      [self](const relay::CallInfo& info, const relay::ValueList& p) {
        if (self)
          self->OnGemCall(info, p[0].GetOr<std::int32_t>(0), p[1].GetOr<std::int32_t>(0),
                          p[2].GetOr<bool>(false));
      },
      [](const relay::CallInfo& info, const relay::ValueList& p) -> std::string {
        // The second function returns the reason for refusing a call, empty to accept it. Offline
        // the one device plays both sides, so neither test applies.
        if (Client().offlineMode()) return {};
        // Online a device owns only its own side's units.
        if (p[2].GetOr<bool>(false)) return "a unit of the sender's opponent";
        const auto id = static_cast<std::uint32_t>(p[1].GetOr<std::int32_t>(0));
        if (relay::protocol::ViewOwnerBlock(id) != info.senderActor)
          return "the sender does not own the unit";
        return {};
      });
}

void ForestArena::GemLocatorReached(ArenaLocator*, BattleUnit* unit) {
  // Only the owning device passes this line, so one arrival does not produce a call from both
  // devices.
  if (!unit || !unit->IsAlive() || !unit->IsOwnedLocally()) return;
  const Team team = unit->Team();
  if (team != Team::Blue && team != Team::Red) return;
  const int id = unit->SyncID();
  if (std::find(arrivalsSent_.begin(), arrivalsSent_.end(), id) != arrivalsSent_.end()) return;
  // Recorded before sending, so the same unit's report in the next frame stops at the search
  // above.
  arrivalsSent_.push_back(id);
  // The team travels relative to the sender, and each receiver resolves it from the team it has
  // for that actor. Offline, with the local player on Blue, a red unit sends true and OnGemCall
  // turns Blue into Red.
  if (relay::RelayView* view = Client().GetView(GameManager::MATCH_VIEW_ID))
    MatchCalls::Send(*view, "GemReached",
                     {Client().localActorNumber(), id, relay::Value(team == Team::Red)});
}

void ForestArena::OnGemCall(const relay::CallInfo&, int actor, int unitSyncId, bool opponentSide) {
  GameManager* manager = GameManager::GetInstance();
  MatchServices* services = manager ? manager->Services() : nullptr;
  const GamePlayer* player = services ? services->GetPlayerByActorID(actor) : nullptr;
  // An actor without a known player gives no team to credit, so the call is dropped.
  if (!player) return;
  const Team team = opponentSide ? TeamUtils::Opposite(player->Team()) : player->Team();
  ApplyGemReached(team, unitSyncId);
}

// The steps before the achieved test run for every call. If units 7 and 9 both reach the gem, the
// second call finds the lane closed and adds no buffs, but still takes unit 9 off the field.
void ForestArena::ApplyGemReached(Team team, int unitSyncId) {
  if (team != Team::Blue && team != Team::Red) return;
  if (GemstoneLocator* gem = GetLocator<GemstoneLocator>(team))
    if (gem->transform()->childCount() > 0)
      gem->transform()->GetChild(0)->gameObject()->SetActive(false);
  if (SpawnLocator* lane = GetSpawnLocator(Side::Left, team)) lane->Disable();

  // The unit leaves the field (a monster goes back to its controller), if it is still there.
  BattleUnit* unit = BattleUnit::GetUnitBySyncId(unitSyncId);
  // The team is compared as well, so an id that belongs to the other side's unit removes nothing.
  if (unit && unit->Team() == team && unit->IsAlive()) {
    auto* monster = dynamic_cast<Monster*>(unit);
    MonsterController* controller = monster ? monster->Controller() : nullptr;
    // Return goes through the controller only while it still holds this very monster; otherwise
    // the object is destroyed directly.
    if (controller && controller->GetMonster() == monster)
      controller->Return();
    else
      engine::Object::Destroy(unit->gameObject());
  }

  // A reference into the map, so setting it below is what blocks a second award.
  bool& achieved = gemAchieved_[team];
  if (achieved) return;
  achieved = true;
  AddBuff(team, regenBuff_);
  AddBuff(team, dmgBuff_);
}

}  // namespace game
