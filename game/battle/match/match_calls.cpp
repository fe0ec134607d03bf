/*
 * Keeps one static table of the match's remote calls and wraps every handler in the checks its
 * table entry asks for. Register looks a name up and gives the relay view a closure; on an
 * incoming call that closure runs Check, then the optional gate, then the handler, and the first
 * non-empty string drops the call with a warning. Send reads the target set from the same entry,
 * so callers never choose it themselves. Entries are handed around as raw pointers, which stay
 * valid because the table is const and lives until the program ends.
 */
#include "game/battle/match/match_calls.h"

#include <cmath>

#include "game/battle/match/relay_engine_service.h"
#include "game/battle/units/battle_unit.h"
#include "game/foundation/game_debug.h"

namespace game {

namespace {

using relay::CallTarget;
using relay::Value;
using relay::ValueList;
using relay::ValueType;

// A match's army has at most five monsters and a lane side is one of three.
constexpr std::size_t kMaxCodeLength = 16;
// Also bounds the pairwise duplicate test in Check: eight ids need at most 28 comparisons.
constexpr std::size_t kMaxWaveIds = 8;
constexpr std::size_t kMaxSkillParameters = 16;

// Infinity and NaN need their own test: NaN < 0 is false, so the comparison alone would let it
// through.
std::string FiniteNonNegative(float v, const char* what) {
  if (!std::isfinite(v) || v < 0.0f) return std::string(what) + " is negative or not a number";
  return {};
}

// Runs last in Check, after the parameter count, so the fixed indexes exist. Sides 0, 1 and 2
// pass; the -1 fallback makes an unreadable side fail the range test.
std::string CheckSpawnMonster(const ValueList& p) {
  const int side = p[3].GetOr<std::int32_t>(-1);
  if (side < 0 || side > 2) return "spawn side out of range";
  if (!std::isfinite(p[4].GetOr<double>(0.0))) return "spawn time is not a number";
  return {};
}

// Zero damage passes. The -1 fallback turns an unreadable value into a refusal.
std::string CheckDamage(const ValueList& p) {
  return FiniteNonNegative(p[1].GetOr<float>(-1.0f), "damage");
}

// The smallest heal accepted is 1; an unreadable value falls back to 0 and is refused.
std::string CheckHeal(const ValueList& p) {
  return p[0].GetOr<std::int32_t>(0) > 0 ? std::string() : "a heal of zero or less";
}

// Built on the first call and never changed, so pointers to its entries stay valid. Entries are
// positional: the two bools are actorFirst, then localOnly, followed by the new sync id indexes,
// the length cap and the value check. SpawnMinionWave thus reads: sender's actor first, new ids in
// parameter 1, at most 8 of them.
const std::vector<MatchCallSpec>& BuildTable() {
  static const std::vector<MatchCallSpec> table = {
      // Match calls, on the controller's view 1, all in the server's order.
      {"RegisterArenaUnit",
       CallTarget::AllViaServer,
       {ValueType::Int, ValueType::Int},
       true,
       false,
       {1},
       0,
       nullptr},
      // A unit of the sender reached its gemstone: the unit's id (not a new one) and whether
      // it is the sender's opponent's (only offline, where one device owns both sides).
      {"GemReached",
       CallTarget::AllViaServer,
       {ValueType::Int, ValueType::Int, ValueType::Bool},
       true,
       false,
       {},
       0,
       nullptr},
      {"SpawnMonster",
       CallTarget::AllViaServer,
       {ValueType::Int, ValueType::String, ValueType::Int, ValueType::Int, ValueType::Double},
       true,
       false,
       {2},
       kMaxCodeLength,
       &CheckSpawnMonster},
      {"CreateTitan",
       CallTarget::AllViaServer,
       {ValueType::Int, ValueType::Int},
       true,
       false,
       {1},
       0,
       nullptr},
      {"SpawnMinionWave",
       CallTarget::AllViaServer,
       {ValueType::Int, ValueType::IntArray},
       true,
       false,
       {1},
       kMaxWaveIds,
       nullptr},
      {"PlayerReady", CallTarget::AllViaServer, {}, false, false, {}, 0, nullptr},
      {"ResetPlayersReady", CallTarget::AllViaServer, {}, false, false, {}, 0, nullptr},
      // Unit calls, on the unit's own view.
      {"DoReceiveDamage",
       CallTarget::All,
       {ValueType::Int, ValueType::Float, ValueType::Bool},
       false,
       false,
       {},
       0,
       &CheckDamage},
      {"DoReceiveHeal", CallTarget::All, {ValueType::Int}, false, false, {}, 0, &CheckHeal},
      {"DoCastSkill",
       CallTarget::AllViaServer,
       {ValueType::List},
       false,
       false,
       {},
       kMaxSkillParameters,
       nullptr},
      {"RPC_ReassignView", CallTarget::All, {ValueType::Int}, false, true, {}, 0, nullptr},
  };
  return table;
}

// Bytes for a text, elements for an array or list. Other types give 0 and so pass every cap.
std::size_t LengthOf(const Value& v) {
  if (auto* s = v.Get<std::string>()) return s->size();
  if (auto* a = v.Get<std::vector<std::int32_t>>()) return a->size();
  if (auto* a = v.Get<std::vector<float>>()) return a->size();
  if (auto* a = v.Get<std::vector<std::string>>()) return a->size();
  if (auto* a = v.Get<ValueList>()) return a->size();
  return 0;
}

// Recurses into lists, so a NaN inside DoCastSkill's single List parameter is found too.
bool HasNonFinite(const Value& v) {
  if (auto* f = v.Get<float>()) return !std::isfinite(*f);
  if (auto* d = v.Get<double>()) return !std::isfinite(*d);
  if (auto* a = v.Get<std::vector<float>>()) {
    for (float f : *a)
      if (!std::isfinite(f)) return true;
  }
  if (auto* l = v.Get<ValueList>()) {
    for (const Value& e : *l)
      if (HasNonFinite(e)) return true;
  }
  return false;
}

}  // namespace

const std::vector<MatchCallSpec>& MatchCalls::Table() {
  return BuildTable();
}

// Exact, case-sensitive match by linear scan; the result points into the static table and must not
// be freed.
const MatchCallSpec* MatchCalls::Find(std::string_view name) {
  for (const MatchCallSpec& spec : Table())
    if (spec.name == name) return &spec;
  return nullptr;
}

std::string MatchCalls::CheckNewSyncId(const relay::CallInfo& info, int id) {
  // The sign test comes first, so a negative id is refused before the cast could turn it into a
  // large unsigned one.
  if (id <= 0 ||
      relay::protocol::ViewOwnerBlock(static_cast<std::uint32_t>(id)) != info.senderActor)
    return "sync id " + std::to_string(id) + " is not in the sender's block";
  // Units and relay views are looked up separately, and an id taken in either place is refused.
  if (BattleUnit::GetUnitBySyncId(id) != nullptr ||
      RelayEngineService::Client().GetView(id) != nullptr)
    return "sync id " + std::to_string(id) + " is already in use";
  return {};
}

std::string MatchCalls::Check(const MatchCallSpec& spec, const relay::CallInfo& info,
                              const relay::ValueList& parameters) {
  // Has to come first: the steps below and the checkValues functions index the parameters without
  // a bounds test.
  if (parameters.size() != spec.types.size()) return "wrong parameter count";
  if (spec.actorFirst && parameters[0].GetOr<std::int32_t>(0) != info.senderActor)
    return "actor id is not the sender";
  for (const Value& v : parameters) {
    if (HasNonFinite(v)) return "a number is not finite";
    // A cap of 0 means no cap. With SpawnMonster's cap of 16, a text of 16 bytes passes and one of
    // 17 is refused; its number parameters have length 0.
    if (spec.maxLength > 0 && LengthOf(v) > spec.maxLength) return "an array or text is too long";
  }
  for (int index : spec.syncIdParams) {
    const Value& v = parameters[static_cast<std::size_t>(index)];
    // A single id and an array of ids end up in the same vector, so both forms go through one
    // loop.
    std::vector<std::int32_t> ids;
    if (auto* one = v.Get<std::int32_t>()) ids.push_back(*one);
    if (auto* many = v.Get<std::vector<std::int32_t>>()) ids = *many;
    for (std::size_t i = 0; i < ids.size(); ++i) {
      if (std::string why = CheckNewSyncId(info, ids[i]); !why.empty()) return why;
      // CheckNewSyncId cannot see repeats within one call, since none of these ids is in use until
      // the handler runs. For ids {x, y, x} the third is refused at i = 2, j = 0.
      for (std::size_t j = 0; j < i; ++j)
        if (ids[j] == ids[i]) return "sync id " + std::to_string(ids[i]) + " given twice";
    }
  }
  if (spec.checkValues) return spec.checkValues(parameters);
  return {};
}

void MatchCalls::Register(relay::RelayView& view, std::string_view name, Handler handler,
                          Gate gate) {
  const MatchCallSpec* spec = Find(name);
  // An unknown name registers nothing; the handler is simply discarded after the log line.
  if (!spec) {
    GameDebug::LogError(GameDebug::Tag::Battle,
                        "No match call named \"" + std::string(name) + "\" to register");
    return;
  }
  // Copied out so that the closure can name the view in its warning without holding a reference to
  // the view.
  const int viewId = view.viewId();
  view.RegisterCall(
      std::string(name), spec->types,
      [spec, viewId, handler = std::move(handler), gate = std::move(gate)](
          const relay::CallInfo& info, const relay::ValueList& parameters) {
        std::string why = Check(*spec, info, parameters);
        // The gate runs only once Check has passed, so it can rely on the parameter count and on
        // finite numbers.
        if (why.empty() && gate) why = gate(info, parameters);
        if (!why.empty()) {
          GameDebug::LogWarning(GameDebug::Tag::Battle,
                                "Dropped \"" + std::string(spec->name) + "\" on view " +
                                    std::to_string(viewId) + " from actor " +
                                    std::to_string(info.senderActor) + ": " + why);
          return;
        }
        handler(info, parameters);
      },
      spec->localOnly);
}

// The parameters are not run through Check here; that happens in the closure made by Register when
// the call arrives. An unknown name returns false before anything reaches the view.
bool MatchCalls::Send(relay::RelayView& view, std::string_view name, relay::ValueList parameters) {
  const MatchCallSpec* spec = Find(name);
  if (!spec) return false;
  return view.Call(std::string(name), spec->target, std::move(parameters));
}

}  // namespace game
