/*
 * Turns messages into bytes and back through one field list per message, so both directions agree
 * on order and width. Encode() writes the type byte and visits the variant, running Fields() with
 * an EncodeIO; Decode() checks the size and type, builds the matching alternative and runs the
 * same Fields() with a DecodeIO. The decoder's field methods return no result: a failure marks the
 * shared ByteReader, which Decode() checks once the fields are done. Changing the order of fields,
 * or of the variant's alternatives, changes the wire format.
 */
#include "platform/relay/protocol/messages.h"

#include <cmath>
#include <type_traits>

namespace relay::protocol {
namespace {

// [SECTION] one field list per message, read by an encoder and a decoder

class EncodeIO {
 public:
  explicit EncodeIO(ByteWriter& w) : w_(w) {}
  void U8(const std::uint8_t& v) { w_.U8(v); }
  void Bool(const bool& v) { w_.Bool(v); }
  void U32(const std::uint32_t& v) { w_.U32(v); }
  void U64(const std::uint64_t& v) { w_.U64(v); }
  void I32(const std::int32_t& v) { w_.I32(v); }
  void F64(const double& v) { w_.F64(v); }
  // The size limits are taken only to match DecodeIO's signatures; they are enforced when
  // decoding.
  void Str(const std::string& v, std::size_t) { w_.String(v); }
  void Bytes(const std::vector<std::uint8_t>& v, std::size_t) { w_.Bytes(v); }
  template <class E>
  void Enum(const E& v, std::uint8_t) {
    w_.U8(static_cast<std::uint8_t>(v));
  }
  void Values(const ValueList& v, std::size_t) { WriteValueList(w_, v); }
  template <class T, class F>
  void List(const std::vector<T>& v, std::size_t, F&& each) {
    // The count travels in 16 bits, so a list may hold at most 65535 elements; the largest limit
    // used below is 1024.
    w_.U16(static_cast<std::uint16_t>(v.size()));
    // Field lists take mutable references for the decoder's sake; the encoder's own methods only
    // read through them.
    for (const T& x : v) each(const_cast<T&>(x));
  }

 private:
  ByteWriter& w_;
};

class DecodeIO {
 public:
  explicit DecodeIO(ByteReader& r) : r_(r) {}
  void U8(std::uint8_t& v) { r_.U8(v); }
  void Bool(bool& v) { r_.Bool(v); }
  void U32(std::uint32_t& v) { r_.U32(v); }
  void U64(std::uint64_t& v) { r_.U64(v); }
  void I32(std::int32_t& v) { r_.I32(v); }
  void F64(double& v) {
    r_.F64(v);
    // A NaN let through would make later comparisons false and spread through clock arithmetic.
    if (!std::isfinite(v)) Fail("time is not finite");
  }
  void Str(std::string& v, std::size_t max) { r_.String(v, max); }
  void Bytes(std::vector<std::uint8_t>& v, std::size_t max) { r_.Bytes(v, max); }
  template <class E>
  void Enum(E& v, std::uint8_t max) {
    std::uint8_t raw = 0;
    if (!r_.U8(raw)) return;
    // Valid values run from 0 to `max` without gaps: CallTarget has a maximum of 2, so a byte of 3
    // fails and v keeps its old value. A new enumerator needs its maximum raised too.
    if (raw > max) return Fail("enumeration out of range");
    v = static_cast<E>(raw);
  }
  void Values(ValueList& v, std::size_t max) {
    // An earlier failure keeps its own reason instead of being reported as a broken list.
    if (!r_.ok()) return;
    if (!ReadValueList(r_, v)) return Fail("broken parameter list");
    if (v.size() > max) Fail("too many parameters");
  }
  template <class T, class F>
  void List(std::vector<T>& v, std::size_t max, F&& each) {
    std::uint16_t count = 0;
    if (!r_.U16(count)) return;
    if (count > max) return Fail("list too long");
    // An element takes at least one byte, so a count of 1000 with 20 bytes left cannot be true;
    // checking before resize() avoids allocating for it.
    if (count > r_.remaining()) return Fail("list longer than the packet");
    v.resize(count);
    for (T& x : v) {
      if (!r_.ok()) return;
      each(x);
    }
  }
  void Fail(const char* why) {
    // The first reason wins, since later failures usually follow from it; marking the reader makes
    // Decode() reject the whole message.
    if (error_ == nullptr) error_ = why;
    r_.Fail();
  }
  const char* error() const { return error_; }

 private:
  ByteReader& r_;
  const char* error_ = nullptr;
};

template <class IO>
void PlayerFields(IO& io, PlayerInfo& p) {
  io.I32(p.actor);
  io.Str(p.userId, kMaxUserIdLength);
  io.Bool(p.inactive);
}

template <class IO>
void EntryList(IO& io, std::vector<StateEntry>& entries) {
  io.List(entries, kMaxStateEntries, [&](StateEntry& e) {
    io.U32(e.viewId);
    // The data stays opaque here: only its size is limited, and its contents are checked when
    // DecodeState() is called.
    io.Bytes(e.data, kMaxStateEntrySize);
  });
}

// What a peer sends and what the relay passes on share one encoding: an event is the
// relay's header followed by the request's own fields.
template <class IO, class Call>
void CallFields(IO& io, Call& m) {
  io.U32(m.viewId);
  io.Enum(m.target, kCallTargetMax);
  io.Str(m.name, kMaxNameLength);
  io.Values(m.parameters, kMaxCallParameters);
}
template <class IO, class State>
void StateFields(IO& io, State& m) {
  io.U32(m.batchSeq);
  EntryList(io, m.entries);
}

template <class IO>
void Fields(IO& io, Hello& m) {
  io.Str(m.gameVersion, kMaxNameLength);
  io.List(m.auth, kMaxAuthValues, [&](AuthValue& a) {
    io.Str(a.key, kMaxNameLength);
    io.Str(a.value, kMaxAuthValueLength);
  });
}
// A message with no fields is the type byte alone; the overload must still exist, as every variant
// alternative is compiled against Fields().
template <class IO>
void Fields(IO&, JoinLobby&) {}
template <class IO>
void Fields(IO&, LeaveLobby&) {}
template <class IO>
void Fields(IO& io, JoinRandomRoom& m) {
  io.U8(m.maxPlayers);
}
template <class IO>
void Fields(IO& io, CreateRoom& m) {
  io.Str(m.name, kMaxNameLength);
  io.U8(m.maxPlayers);
  io.U32(m.playerTtlMs);
  io.Bool(m.publishUserIds);
}
template <class IO>
void Fields(IO& io, JoinRoom& m) {
  io.Str(m.name, kMaxNameLength);
}
template <class IO>
void Fields(IO&, LeaveRoom&) {}
template <class IO>
void Fields(IO& io, CallRequest& m) {
  CallFields(io, m);
}
template <class IO>
void Fields(IO& io, StateBatch& m) {
  StateFields(io, m);
}
template <class IO>
void Fields(IO& io, TimeRequest& m) {
  io.F64(m.clientTime);
}
template <class IO>
void Fields(IO& io, HelloResult& m) {
  io.Enum(m.status, kHelloStatusMax);
  io.Str(m.message, kMaxMessageText);
  io.F64(m.serverTime);
}
template <class IO>
void Fields(IO&, LobbyJoined&) {}
template <class IO>
void Fields(IO&, LobbyLeft&) {}
template <class IO>
void Fields(IO& io, RoomOpFailed& m) {
  io.Enum(m.op, kRoomOpMax);
  io.Enum(m.code, kRoomErrorMax);
  io.Str(m.message, kMaxMessageText);
}
template <class IO>
void Fields(IO& io, RoomJoined& m) {
  io.Str(m.name, kMaxNameLength);
  io.U8(m.maxPlayers);
  io.U32(m.playerTtlMs);
  io.I32(m.localActor);
  io.I32(m.masterActor);
  io.Bool(m.created);
  io.U64(m.lastCallSequence);
  io.List(m.players, kMaxRoomPlayers, [&](PlayerInfo& p) { PlayerFields(io, p); });
}
template <class IO>
void Fields(IO& io, PlayerEntered& m) {
  PlayerFields(io, m.player);
}
template <class IO>
void Fields(IO& io, PlayerLeft& m) {
  io.I32(m.actor);
}
template <class IO>
void Fields(IO& io, PlayerActivity& m) {
  io.I32(m.actor);
  io.Bool(m.inactive);
}
template <class IO>
void Fields(IO& io, MasterChanged& m) {
  io.I32(m.actor);
}
template <class IO>
void Fields(IO&, LeftRoom&) {}
template <class IO>
void Fields(IO& io, CallEvent& m) {
  io.I32(m.sender);
  io.U64(m.sequence);
  io.F64(m.serverTime);
  CallFields(io, m);
}
template <class IO>
void Fields(IO& io, StateEvent& m) {
  io.I32(m.sender);
  StateFields(io, m);
}
template <class IO>
void Fields(IO& io, TimeResponse& m) {
  io.F64(m.clientTime);
  io.F64(m.serverTime);
}
template <class IO>
void Fields(IO& io, ErrorNotice& m) {
  io.Enum(m.code, kErrorCodeMax);
  io.Str(m.message, kMaxMessageText);
}

// Maps a runtime index to a variant type by trying I = 0, 1, 2 and so on: index 7 stops at
// CallRequest. The constexpr test ends the recursion at compile time, after the last alternative.
template <std::size_t I = 0>
std::optional<Message> DecodeIndex(std::size_t index, DecodeIO& io) {
  if constexpr (I < std::variant_size_v<Message>) {
    if (index == I) {
      std::variant_alternative_t<I, Message> m;
      Fields(io, m);
      // Returned even if a field failed; Decode() checks the reader before handing it on.
      return Message(std::move(m));
    }
    return DecodeIndex<I + 1>(index, io);
  } else {
    return std::nullopt;
  }
}

}  // namespace

void EncodeTo(ByteWriter& w, const Message& message) {
  // Hello at index 0 is written as 1, ErrorNotice at index 23 as 24.
  w.U8(static_cast<std::uint8_t>(message.index() + 1));
  EncodeIO io(w);
  std::visit([&](const auto& m) { Fields(io, const_cast<std::decay_t<decltype(m)>&>(m)); },
             message);
}

std::vector<std::uint8_t> Encode(const Message& message) {
  ByteWriter w;
  EncodeTo(w, message);
  return w.Take();
}

std::optional<Message> Decode(std::span<const std::uint8_t> body, std::string* error) {
  auto fail = [&](const char* why) -> std::optional<Message> {
    if (error != nullptr) *error = why;
    return std::nullopt;
  };
  if (body.size() > kMaxPacketSize) return fail("packet too large");
  ByteReader r(body);
  std::uint8_t type = 0;
  if (!r.U8(type)) return fail("empty packet");
  // Refusing 0 here also keeps `type - 1u` below from wrapping around.
  if (type == 0 || type > std::variant_size_v<Message>) return fail("unknown message type");
  DecodeIO io(r);
  std::optional<Message> message = DecodeIndex(type - 1u, io);
  // When the reader itself failed, DecodeIO holds no reason and the general text is used.
  if (!r.ok()) return fail(io.error() != nullptr ? io.error() : "truncated or over-limit field");
  if (!r.atEnd()) return fail("trailing bytes");
  return message;
}

const char* MessageName(const Message& message) {
  static constexpr const char* kNames[] = {
      "Hello",         "JoinLobby",   "LeaveLobby",     "JoinRandomRoom", "CreateRoom",
      "JoinRoom",      "LeaveRoom",   "CallRequest",    "StateBatch",     "TimeRequest",
      "HelloResult",   "LobbyJoined", "LobbyLeft",      "RoomOpFailed",   "RoomJoined",
      "PlayerEntered", "PlayerLeft",  "PlayerActivity", "MasterChanged",  "LeftRoom",
      "CallEvent",     "StateEvent",  "TimeResponse",   "ErrorNotice"};
  // The assertion compares only the counts; the names must be kept in the variant's order by hand.
  static_assert(std::size(kNames) == std::variant_size_v<Message>);
  return kNames[message.index()];
}

std::vector<std::uint8_t> EncodeState(const ValueList& values) {
  ByteWriter w;
  WriteValueList(w, values);
  return w.Take();
}

std::optional<ValueList> DecodeState(std::span<const std::uint8_t> data) {
  ByteReader r(data);
  ValueList values;
  // As in Decode(), leftover bytes make the whole state invalid.
  if (!ReadValueList(r, values) || !r.atEnd()) return std::nullopt;
  return values;
}

}  // namespace relay::protocol
