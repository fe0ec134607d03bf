/*
 * Decides who owns a view and checks calls against the view's table of registered handlers.
 * Ownership is worked out afresh on each query from the id block and the current room, so a scene
 * view follows a change of master actor. A local invocation is handed to the client for dispatch
 * only after its name and parameter types fit; an outgoing call goes straight to the client.
 */
#include "platform/relay/relay_view.h"

#include "platform/relay/relay_client.h"

namespace relay {

std::int32_t RelayView::ownerActorNumber() const {
  const std::int32_t block = ownerBlock();
  if (block != 0) return block;
  const Room* room = client_.currentRoom();
  return room != nullptr ? room->masterActor : client_.localActorNumber();
}

bool RelayView::isMine() const {
  if (client_.offlineMode()) return true;
  // Actor number 0 means no local actor here. Without this test a scene view outside any room
  // would compare 0 with 0 and count as ours.
  const std::int32_t local = client_.localActorNumber();
  return local != 0 && ownerActorNumber() == local;
}

void RelayView::RegisterCall(std::string name, std::vector<ValueType> parameterTypes,
                             CallHandler handler, bool localOnly) {
  // Registering a name again replaces its handler, types and local-only flag.
  calls_[std::move(name)] = Registered{std::move(parameterTypes), std::move(handler), localOnly};
}

std::string RelayView::CheckCall(const std::string& name, const ValueList& parameters,
                                 bool fromPeer) const {
  auto it = calls_.find(name);
  if (it == calls_.end()) return "unknown call";
  if (fromPeer && it->second.localOnly) return "call reserved to the room";
  const auto& types = it->second.parameterTypes;
  if (parameters.size() != types.size()) {
    return "expected " + std::to_string(types.size()) + " parameters, got " +
           std::to_string(parameters.size());
  }
  // The sizes are equal by now, so one index is valid in both lists.
  for (std::size_t i = 0; i < types.size(); ++i) {
    if (parameters[i].type() != types[i]) {
      return "parameter " + std::to_string(i) + " is " + ValueTypeName(parameters[i].type()) +
             ", expected " + ValueTypeName(types[i]);
    }
  }
  return {};
}

bool RelayView::Call(const std::string& name, CallTarget target, ValueList parameters) {
  return client_.SendCall(*this, name, target, std::move(parameters));
}

bool RelayView::InvokeLocal(const std::string& name, const ValueList& parameters) {
  const std::string problem = CheckCall(name, parameters, false);
  if (!problem.empty()) {
    client_.Log(LogLevel::Warning,
                "view " + std::to_string(viewId_) + ": cannot invoke \"" + name + "\": " + problem);
    return false;
  }
  client_.Dispatch(*this, name, CallInfo{client_.localActorNumber(), 0, client_.networkTime()},
                   parameters);
  return true;
}

}  // namespace relay
