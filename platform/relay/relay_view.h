#pragma once
// A networked view: an integer id the same on every device, the remote calls it answers and
// its state stream. Game components register their handlers here; the client dispatches to
// them by call name after checking the sender, the name and the parameter types.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/relay/relay_types.h"

namespace relay {

class RelayClient;

// One view's state for one send tick: the owner writes values in order, the others read
// them back in the same order.
class StateStream {
 public:
  // A stream to write into.
  StateStream() = default;
  // A stream to read `values` from.
  StateStream(ValueList values, CallInfo info)
      : reading_(true), values_(std::move(values)), info_(info) {}

  bool isWriting() const { return !reading_; }
  bool isReading() const { return reading_; }
  // Builds the value in place (int32_t, float, double, bool, string, Vector3, arrays, Value).
  template <class T>
  void WriteNext(T&& value) {
    values_.emplace_back(std::forward<T>(value));
  }
  // The next value, or a null value once none is left.
  const Value& ReadNext() {
    static const Value kNone;
    return next_ < values_.size() ? values_[next_++] : kNone;
  }
  std::size_t count() const { return values_.size(); }
  const ValueList& values() const { return values_; }
  const CallInfo& info() const { return info_; }

 private:
  bool reading_ = false;
  ValueList values_;
  std::size_t next_ = 0;
  CallInfo info_;
};

using CallHandler = std::function<void(const CallInfo&, const ValueList&)>;
using StreamHandler = std::function<void(StateStream&)>;

class RelayView {
 public:
  RelayView(RelayClient& client, std::int32_t viewId) : client_(client), viewId_(viewId) {}

  std::int32_t viewId() const { return viewId_; }
  // The actor whose id block holds this view (0 for the scene's views).
  std::int32_t ownerBlock() const {
    return protocol::ViewOwnerBlock(static_cast<std::uint32_t>(viewId_));
  }
  // The actor that owns the view now: the block's actor, or the master client for scene views.
  std::int32_t ownerActorNumber() const;
  bool isMine() const;

  // Registers the handler of call `name`, taking exactly `parameterTypes`. A `localOnly` call
  // is never run for a peer's message, only through InvokeLocal (calls the room itself makes).
  void RegisterCall(std::string name, std::vector<ValueType> parameterTypes, CallHandler handler,
                    bool localOnly = false);
  void UnregisterCall(const std::string& name) { calls_.erase(name); }
  bool HasCall(const std::string& name) const { return calls_.count(name) != 0; }

  // Sends call `name` to `target`. False (and logged) when the call is unknown here, its
  // parameters do not match, or there is no room to send it in.
  bool Call(const std::string& name, CallTarget target, ValueList parameters = {});
  // Runs a registered call locally, as the room itself (local-only calls included).
  bool InvokeLocal(const std::string& name, const ValueList& parameters);

  // The state stream: the owner's handler writes, everyone else's reads.
  void SetStreamHandler(StreamHandler handler) { stream_ = std::move(handler); }
  bool hasStream() const { return static_cast<bool>(stream_); }

 private:
  friend class RelayClient;
  struct Registered {
    std::vector<ValueType> parameterTypes;
    CallHandler handler;
    bool localOnly = false;
  };
  // Empty when `parameters` fits the registered call, else why not.
  std::string CheckCall(const std::string& name, const ValueList& parameters, bool fromPeer) const;

  RelayClient& client_;
  std::int32_t viewId_;
  std::map<std::string, Registered> calls_;
  StreamHandler stream_;
  std::vector<std::uint8_t> lastSentState_;
  double lastStateSentAt_ = -1e9;
};

}  // namespace relay
