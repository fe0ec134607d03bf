#pragma once
// The match's remote calls in one table: call name -> target set, parameter types and caps,
// and the checks every incoming call passes before any handler runs. The relay client has
// already checked that the sender is in the room, the view is known and the parameter types
// match; the table adds what only the match knows:
// - a match call's first parameter (the sender's actor number) is the relay's sender;
// - every sync id a call brings lies in the sender's id block and is not in use yet;
// - arrays and texts are no longer than their cap, numbers are finite and in range;
// - calls only the room itself may make (RPC_ReassignView) are never taken from a peer.
// A call that fails is logged and dropped; its handler never sees it.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/relay/relay_view.h"

namespace game {

struct MatchCallSpec {
  std::string_view name;
  relay::CallTarget target;
  std::vector<relay::ValueType> types;
  bool actorFirst = false;  // parameter 0 is the sender's actor number
  bool localOnly = false;   // never run for a peer's message
  // Parameters holding new sync ids (an Int, or an IntArray of them).
  std::vector<int> syncIdParams;
  std::size_t maxLength = 0;  // cap of the array or text parameters
  // Call-specific value rules; empty when the value is sound, else why not.
  std::string (*checkValues)(const relay::ValueList&) = nullptr;
};

class MatchCalls {
 public:
  using Handler = std::function<void(const relay::CallInfo&, const relay::ValueList&)>;
  // A further check of the receiving object (for example the sender must own the unit);
  // empty when accepted, else why not.
  using Gate = std::function<std::string(const relay::CallInfo&, const relay::ValueList&)>;

  // The table's entry of `name`, or null.
  static const MatchCallSpec* Find(std::string_view name);
  static const std::vector<MatchCallSpec>& Table();

  // Registers `name` from the table on `view`; the handler runs only when every check passed.
  static void Register(relay::RelayView& view, std::string_view name, Handler handler,
                       Gate gate = {});
  // Sends `name` to its table target. False (logged) when it cannot be sent.
  static bool Send(relay::RelayView& view, std::string_view name, relay::ValueList parameters);

  // Empty when `id` may name a new unit made for `sender`: in the sender's block, unused.
  static std::string CheckNewSyncId(const relay::CallInfo& info, int id);
  // Empty when `parameters` pass the table's checks for `spec`, else why not.
  static std::string Check(const MatchCallSpec& spec, const relay::CallInfo& info,
                           const relay::ValueList& parameters);
};

}  // namespace game
