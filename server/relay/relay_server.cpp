/*
 * Runs the relay's rooms on top of a packet link. Frames enter through OnPeerData, the peer's
 * channel turns them into messages, and Handle checks and dispatches each one; replies and room
 * events leave through Send, framed by the receiver's own channel. A peer refers to its room by
 * name and actor number, and the room's member refers back by peer id, so joining and leaving must
 * update both sides. Tick has to be called regularly, because time-outs and the expiry of inactive
 * members happen nowhere else. Nothing here takes a lock, so calls must not overlap.
 */
#include "server/relay/relay_server.h"

#include <algorithm>
#include <cassert>
#include <chrono>

#include "platform/relay/protocol/relay_token.h"

namespace relay::server {

using protocol::PeerId;
namespace proto = relay::protocol;

// A seat in a room. The inactive flag and peer change together: RemoveFromRoom sets the flag and
// clears the id, Rejoin does the reverse. inactiveSince counts only while the flag is set.
struct RelayServer::Member {
  std::int32_t actor = 0;
  std::string userId;
  std::optional<PeerId> peer;  // none once inactive
  bool inactive = false;
  double inactiveSince = 0;
};

struct RelayServer::Room {
  std::string name;
  std::uint8_t maxPlayers = 2;
  std::uint32_t playerTtlMs = 0;
  bool publishUserIds = true;
  // Only ever grows, so an actor number is not reused within a room. Numbering starts at 1, which
  // leaves 0 free to mean "no actor" in master, in Peer and in SendToMembers.
  std::int32_t nextActor = 1;
  std::int32_t master = 0;
  std::uint64_t callSeq = 0;
  std::vector<Member> members;

  // Inactive members count too, so a seat kept for a returning player is not given to someone
  // else.
  bool open() const { return members.size() < maxPlayers; }
  Member* FindMember(std::int32_t actor) {
    for (Member& m : members) {
      if (m.actor == actor) return &m;
    }
    return nullptr;
  }
};

// State of one connection. room and actor are set together on joining and cleared together in
// RemoveFromRoom. lastHeard moves with every well-formed frame, lastRequest only with messages
// other than time requests.
struct RelayServer::Peer {
  PeerId id = 0;
  std::string address;
  double connectedAt = 0;
  double lastHeard = 0;
  double lastRequest = 0;
  bool authenticated = false;
  std::string userId;
  bool inLobby = false;
  std::string room;  // empty outside a room
  std::int32_t actor = 0;
  int malformed = 0;
  proto::ReliableChannel channel;
};

// Durations use the steady clock, so a change of the system time cannot trigger time-outs. Token
// expiry needs real Unix time and therefore the system clock.
RelayServerClock SystemClock() {
  return RelayServerClock{
      [] {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
      },
      [] {
        using namespace std::chrono;
        return static_cast<std::int64_t>(
            duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
      }};
}

RelayServer::RelayServer(RelayServerDef def, proto::PacketLink& link, RelayServerClock clock)
    : def_(std::move(def)), link_(link), clock_(std::move(clock)) {
  // Checks def_ because def has already been moved from. The assert vanishes in builds with
  // NDEBUG, so callers have to run CheckRelayServerDef themselves, as main does.
  assert(CheckRelayServerDef(def_).empty() && "check the settings before starting the relay");
  startTime_ = clock_.monotonicSeconds();
  lastBucketPrune_ = startTime_;
}

// Defined here because destroying the maps needs the complete Peer and Room types, which the
// header only declares.
RelayServer::~RelayServer() = default;

double RelayServer::serverTime() const {
  return clock_.monotonicSeconds() - startTime_;
}

RelayServerStats RelayServer::stats() const {
  // Starts from the running totals and computes the rest from the live peers and rooms. counters_
  // never stores heldBytes, so that sum starts at zero on each call.
  RelayServerStats s = counters_;
  s.peers = peers_.size();
  s.rooms = rooms_.size();
  s.authenticatedPeers = 0;
  s.unackedReliable = 0;
  for (const auto& [id, peer] : peers_) {
    if (peer->authenticated) ++s.authenticatedPeers;
    s.unackedReliable += peer->channel.unackedCount();
    s.heldBytes += peer->channel.heldBytes();
  }
  return s;
}

void RelayServer::Log(const std::string& line) {
  if (log_) log_(line);
}

// [SECTION] connections

bool RelayServer::TakeConnectToken(const std::string& address, double now) {
  // Token bucket per address: a new address starts with the full burst, and later calls add the
  // refill for the time passed, capped at the burst. With a burst of 5 and a rate of 1 per second,
  // an empty bucket holds 3 tokens after 3 seconds.
  auto [it, inserted] = connectBuckets_.try_emplace(address);
  Bucket& b = it->second;
  if (inserted) {
    b.tokens = def_.connectBurstPerAddress;
  } else {
    b.tokens = std::min(def_.connectBurstPerAddress,
                        b.tokens + (now - b.updated) * def_.connectsPerSecondPerAddress);
  }
  // Updated even when the connection is refused, since the refill up to now is already counted.
  // Leaving the old time would credit the same seconds twice.
  b.updated = now;
  if (b.tokens < 1.0) return false;
  b.tokens -= 1.0;
  return true;
}

void RelayServer::OnPeerConnected(PeerId id, const std::string& address) {
  const double now = clock_.monotonicSeconds();
  if (peers_.count(id) != 0) {
    Log("peer id reused while connected; dropping the old connection");
    DropPeer(id, true);
  }
  // The bucket is checked first, so an attempt costs its address a token even when the server
  // turns out to be full.
  if (!TakeConnectToken(address, now) || peers_.size() >= def_.maxPeers) {
    ++counters_.refusedConnects;
    Log("refused a connection from " + address + " (connect rate or peer limit)");
    link_.Drop(id);
    return;
  }
  auto peer = std::make_unique<Peer>();
  auto channelDef = proto::DefaultReliableChannelDef();
  channelDef.maxHeldBytes = def_.maxHeldBytesPerPeer;
  // Tells the channel whether the link already keeps reliable frames in order.
  channelDef.orderedLink = link_.DeliversReliableInOrder();
  peer->channel = proto::ReliableChannel(channelDef);
  peer->id = id;
  peer->address = address;
  peer->connectedAt = peer->lastHeard = peer->lastRequest = now;
  peers_.emplace(id, std::move(peer));
}

// Reported by the link, so there is no link_.Drop here. A timed-out peer may keep its seat for the
// room's time-to-live, while a normal disconnect gives it up. Unknown ids are ignored, which
// covers peers that DropPeer already removed.
void RelayServer::OnPeerDisconnected(PeerId id, bool timedOut) {
  auto it = peers_.find(id);
  if (it == peers_.end()) return;
  Peer& peer = *it->second;
  if (!peer.room.empty()) RemoveFromRoom(peer, timedOut);
  peers_.erase(it);
}

// Leaves the room while the Peer still exists, then erases it and closes the link. id is passed by
// value because callers hand in peer.id, which dies with the erased Peer. After this call any Peer
// reference held by the caller is dangling.
void RelayServer::DropPeer(PeerId id, bool vanished) {
  auto it = peers_.find(id);
  if (it == peers_.end()) return;
  if (!it->second->room.empty()) RemoveFromRoom(*it->second, vanished);
  peers_.erase(it);
  link_.Drop(id);
}

void RelayServer::Send(Peer& peer, const proto::Message& message, bool reliable) {
  const double nowMs = clock_.monotonicSeconds() * 1000.0;
  link_.Send(peer.id, peer.channel.Send(message, reliable, nowMs), reliable);
}

void RelayServer::SendToMembers(const Room& room, const proto::Message& message,
                                std::int32_t except, bool reliable) {
  for (const Member& m : room.members) {
    // Inactive members have no peer id and are skipped, so they miss these messages and get the
    // current state from Rejoin instead.
    if (!m.peer || m.actor == except) continue;
    auto it = peers_.find(*m.peer);
    if (it != peers_.end()) Send(*it->second, message, reliable);
  }
}

void RelayServer::OnPeerData(PeerId id, std::span<const std::uint8_t> frame) {
  auto it = peers_.find(id);
  if (it == peers_.end()) return;
  Peer& peer = *it->second;
  const double now = clock_.monotonicSeconds();
  std::vector<proto::Message> messages;
  std::string why;
  if (!peer.channel.Receive(frame, now * 1000.0, messages, &why)) {
    ++counters_.malformedPackets;
    ++peer.malformed;
    // Before authentication the first malformed packet ends the connection. Afterwards some are
    // tolerated: with a limit of 3, the fourth one drops the peer.
    if (!peer.authenticated || peer.malformed > def_.maxMalformedPerPeer) {
      Log("dropping " + peer.address + " after a malformed packet: " + why);
      DropPeer(id, false);
    }
    return;
  }
  // Dropped as vanished, so in a room with a time-to-live the user can connect again and take the
  // same seat.
  if (peer.channel.overflowed()) {
    ++counters_.overflowDrops;
    Log("dropping " + peer.address + ": too much held ahead of a gap");
    DropPeer(id, true);
    return;
  }
  peer.lastHeard = now;
  for (proto::Message& m : messages) {
    Handle(peer, m);
    // A handler may have dropped this peer.
    if (peers_.find(id) == peers_.end()) return;
  }
}

// [SECTION] requests

void RelayServer::Handle(Peer& peer, proto::Message& message) {
  const double now = clock_.monotonicSeconds();
  // Time requests do not count as activity; otherwise a client that only synchronizes its clock
  // outside a room would never reach the idle time-out.
  if (!std::holds_alternative<proto::TimeRequest>(message)) peer.lastRequest = now;

  if (auto* hello = std::get_if<proto::Hello>(&message)) return HandleHello(peer, *hello);
  // Every branch below relies on this check, so a new request type belongs after it. Only Hello is
  // handled earlier.
  if (!peer.authenticated) {
    Log("dropping " + peer.address + ": " + proto::MessageName(message) + " before authentication");
    return DropPeer(peer.id, false);
  }

  if (auto* m = std::get_if<proto::TimeRequest>(&message)) {
    // Sent unreliably: a lost answer can simply be asked for again, and a resent one would carry
    // an old server time.
    return Send(peer, proto::TimeResponse{m->clientTime, serverTime()}, false);
  }
  if (std::holds_alternative<proto::JoinLobby>(message)) {
    peer.inLobby = true;
    return Send(peer, proto::LobbyJoined{});
  }
  if (std::holds_alternative<proto::LeaveLobby>(message)) {
    peer.inLobby = false;
    return Send(peer, proto::LobbyLeft{});
  }
  if (auto* m = std::get_if<proto::JoinRandomRoom>(&message)) {
    if (!peer.room.empty()) {
      return Send(peer, proto::RoomOpFailed{proto::RoomOp::JoinRandom, proto::RoomError::NotAllowed,
                                            "already in a room"});
    }
    // Takes the first match in name order, not the oldest or fullest room; "room-10" sorts before
    // "room-2". A requested size of 0 accepts any room size.
    for (auto& [name, room] : rooms_) {
      if (room->open() && (m->maxPlayers == 0 || room->maxPlayers == m->maxPlayers)) {
        return JoinRoomAsMember(peer, *room, false);
      }
    }
    return Send(peer, proto::RoomOpFailed{proto::RoomOp::JoinRandom, proto::RoomError::NoMatch,
                                          "no open room"});
  }
  if (auto* m = std::get_if<proto::CreateRoom>(&message)) {
    auto fail = [&](proto::RoomError code, std::string text) {
      Send(peer, proto::RoomOpFailed{proto::RoomOp::Create, code, std::move(text)});
    };
    if (!peer.room.empty()) return fail(proto::RoomError::NotAllowed, "already in a room");
    // Zero asks for the server's limit. Larger requests are refused rather than reduced.
    const std::uint8_t maxPlayers = m->maxPlayers == 0 ? def_.maxPlayersPerRoom : m->maxPlayers;
    if (maxPlayers > def_.maxPlayersPerRoom) {
      return fail(proto::RoomError::InvalidOptions,
                  "at most " + std::to_string(def_.maxPlayersPerRoom) + " players a room");
    }
    if (m->playerTtlMs > def_.maxPlayerTtlMs) {
      return fail(proto::RoomError::InvalidOptions, "player time-to-live too long");
    }
    if (rooms_.size() >= def_.maxRooms)
      return fail(proto::RoomError::InvalidOptions, "no room left");
    std::string name = m->name;
    if (name.empty()) {
      // Clients may pick names of this form themselves, so taken ones are skipped: if "room-1"
      // exists, the first unnamed room becomes "room-2".
      do {
        name = "room-" + std::to_string(++roomCounter_);
      } while (rooms_.count(name) != 0);
    } else if (rooms_.count(name) != 0) {
      return fail(proto::RoomError::NameTaken, "a room of that name exists");
    }
    auto room = std::make_unique<Room>();
    room->name = name;
    room->maxPlayers = maxPlayers;
    room->playerTtlMs = m->playerTtlMs;
    room->publishUserIds = m->publishUserIds;
    // Taken before the move, after which room is null. The Room itself stays at the same address
    // inside the map's unique_ptr.
    Room& ref = *room;
    rooms_.emplace(name, std::move(room));
    return JoinRoomAsMember(peer, ref, true);
  }
  if (auto* m = std::get_if<proto::JoinRoom>(&message)) {
    auto fail = [&](proto::RoomError code, std::string text) {
      Send(peer, proto::RoomOpFailed{proto::RoomOp::Join, code, std::move(text)});
    };
    if (!peer.room.empty()) return fail(proto::RoomError::NotAllowed, "already in a room");
    Room* room = FindRoom(m->name);
    if (room == nullptr) return fail(proto::RoomError::GameMissing, "no room of that name");
    // Runs before the check for a full room, because a returning user's seat is already counted.
    // In a room for two with one active and one inactive member, open() is false, yet the inactive
    // user gets back in.
    for (Member& member : room->members) {
      if (member.userId != peer.userId) continue;
      if (!member.inactive) return fail(proto::RoomError::NotAllowed, "already in that room");
      return Rejoin(peer, *room, member);
    }
    if (!room->open()) return fail(proto::RoomError::GameFull, "the room is full");
    return JoinRoomAsMember(peer, *room, false);
  }
  if (std::holds_alternative<proto::LeaveRoom>(message)) {
    if (peer.room.empty())
      return Send(peer, proto::ErrorNotice{proto::ErrorCode::NotInRoom, "not in a room"});
    // A deliberate leave is never treated as vanished, so the seat is freed at once whatever the
    // time-to-live.
    RemoveFromRoom(peer, false);
    return Send(peer, proto::LeftRoom{});
  }
  if (auto* m = std::get_if<proto::CallRequest>(&message)) return HandleCall(peer, *m);
  if (auto* m = std::get_if<proto::StateBatch>(&message)) return HandleState(peer, *m);

  // A server-to-client message sent to the server.
  ++counters_.malformedPackets;
  if (++peer.malformed > def_.maxMalformedPerPeer) return DropPeer(peer.id, false);
  Send(peer, proto::ErrorNotice{proto::ErrorCode::Rejected,
                                std::string("not a request: ") + proto::MessageName(message)});
}

void RelayServer::HandleHello(Peer& peer, proto::Hello& hello) {
  if (peer.authenticated) {
    return Send(peer, proto::ErrorNotice{proto::ErrorCode::Rejected, "already authenticated"});
  }
  // The result is sent before the drop, since afterwards the peer has no channel. DropPeer
  // destroys the peer, so callers must return straight away.
  auto refuse = [&](proto::HelloStatus status, std::string text) {
    Log("refused " + peer.address + ": " + text);
    Send(peer, proto::HelloResult{status, std::move(text), serverTime()});
    DropPeer(peer.id, false);
  };
  if (std::find(def_.gameVersions.begin(), def_.gameVersions.end(), hello.gameVersion) ==
      def_.gameVersions.end()) {
    return refuse(proto::HelloStatus::InvalidVersion,
                  "game version \"" + hello.gameVersion + "\" is not served here");
  }
  std::string username;
  std::string token;
  // Unknown keys are ignored, and if a key appears twice the last value wins.
  for (const proto::AuthValue& a : hello.auth) {
    if (a.key == "username") username = a.value;
    if (a.key == "token") token = a.value;
  }
  const auto claims = proto::VerifyToken(token, def_.tokenKey, clock_.unixSeconds());
  // The token names its user; a client may not present another user's token as its own.
  if (!claims || (!username.empty() && claims->userId != username)) {
    return refuse(proto::HelloStatus::InvalidToken, "invalid or expired token");
  }
  peer.authenticated = true;
  // The identity comes from the token, not from the username field, which may be missing. JoinRoom
  // later compares this id to recognize a returning user.
  peer.userId = claims->userId;
  Send(peer, proto::HelloResult{proto::HelloStatus::Ok, "", serverTime()});
}

RelayServer::Room* RelayServer::FindRoom(const std::string& name) {
  auto it = rooms_.find(name);
  return it == rooms_.end() ? nullptr : it->second.get();
}

void RelayServer::JoinRoomAsMember(Peer& peer, Room& room, bool created) {
  Member member;
  member.actor = room.nextActor++;
  member.userId = peer.userId;
  member.peer = peer.id;
  const bool wasEmpty = room.members.empty();
  // This can move the whole vector, so no Member pointer or reference taken earlier may be used
  // afterwards.
  room.members.push_back(member);
  peer.room = room.name;
  peer.actor = member.actor;
  peer.inLobby = false;
  // The first member becomes master: a new room starts with master 0 and gives its creator actor
  // 1.
  if (wasEmpty || room.master == 0) room.master = member.actor;

  auto info = [&room](const Member& m) {
    return proto::PlayerInfo{m.actor, room.publishUserIds ? m.userId : std::string(), m.inactive};
  };
  proto::RoomJoined joined;
  joined.name = room.name;
  joined.maxPlayers = room.maxPlayers;
  joined.playerTtlMs = room.playerTtlMs;
  joined.localActor = member.actor;
  joined.masterActor = room.master;
  joined.created = created;
  // Gives the newcomer its starting point in the ordered calls: if this is 7, the next sequenced
  // call it receives is number 8.
  joined.lastCallSequence = room.callSeq;
  for (const Member& m : room.members) joined.players.push_back(info(m));
  Send(peer, joined);
  SendToMembers(room, proto::PlayerEntered{info(member)}, member.actor);
}

// Reuses the existing member, so the actor number stays the same and the others see PlayerActivity
// instead of PlayerEntered. The master role does not come back if it passed to someone else in the
// meantime.
void RelayServer::Rejoin(Peer& peer, Room& room, Member& member) {
  member.inactive = false;
  member.peer = peer.id;
  peer.room = room.name;
  peer.actor = member.actor;
  peer.inLobby = false;
  proto::RoomJoined joined;
  joined.name = room.name;
  joined.maxPlayers = room.maxPlayers;
  joined.playerTtlMs = room.playerTtlMs;
  joined.localActor = member.actor;
  joined.masterActor = room.master;
  joined.lastCallSequence = room.callSeq;
  for (const Member& m : room.members) {
    joined.players.push_back(
        proto::PlayerInfo{m.actor, room.publishUserIds ? m.userId : std::string(), m.inactive});
  }
  Send(peer, joined);
  SendToMembers(room, proto::PlayerActivity{member.actor, false}, member.actor);
}

void RelayServer::HandleCall(Peer& peer, proto::CallRequest& call) {
  Room* room = FindRoom(peer.room);
  if (room == nullptr) {
    return Send(peer, proto::ErrorNotice{proto::ErrorCode::NotInRoom, "call outside a room"});
  }
  if (call.viewId == 0 || call.name.empty()) {
    return Send(peer, proto::ErrorNotice{proto::ErrorCode::Rejected, "call without view or name"});
  }
  proto::CallEvent event;
  event.sender = peer.actor;
  event.serverTime = serverTime();
  event.viewId = call.viewId;
  event.target = call.target;
  event.name = std::move(call.name);
  event.parameters = std::move(call.parameters);
  const bool echo = call.target == proto::CallTarget::AllViaServer;
  // Only calls to AllViaServer are numbered. The sender receives its own call back too, so all
  // connected members see these calls in one order.
  if (echo) event.sequence = ++room->callSeq;
  ++counters_.callsRelayed;
  // Excluding actor 0 excludes nobody. For other targets the sender is left out.
  SendToMembers(*room, std::move(event), echo ? 0 : peer.actor);
}

void RelayServer::HandleState(Peer& peer, proto::StateBatch& batch) {
  Room* room = FindRoom(peer.room);
  if (room == nullptr) return;  // unreliable traffic after leaving: ignored
  // Only the owner of a view streams its state: its own id block, or the scene's if master.
  std::erase_if(batch.entries, [&](const proto::StateEntry& e) {
    const std::int32_t block = proto::ViewOwnerBlock(e.viewId);
    return !(block == peer.actor || (block == 0 && room->master == peer.actor));
  });
  // Entries for views the sender does not own were removed silently; a batch with nothing left is
  // neither forwarded nor counted.
  if (batch.entries.empty()) return;
  ++counters_.stateBatchesRelayed;
  SendToMembers(*room, proto::StateEvent{peer.actor, batch.batchSeq, std::move(batch.entries)},
                peer.actor, false);
}

// [SECTION] leaving

void RelayServer::RemoveFromRoom(Peer& peer, bool vanished) {
  // Copied first because the peer's fields are cleared next, while the room still has to be found
  // and updated.
  const std::string name = peer.room;
  const std::int32_t actor = peer.actor;
  peer.room.clear();
  peer.actor = 0;
  Room* room = FindRoom(name);
  if (room == nullptr) return;
  Member* member = room->FindMember(actor);
  if (member == nullptr) return;
  // The seat is kept only for a lost connection in a room with a time-to-live. The member's peer
  // id is cleared before the announcement, so nothing is sent to the lost connection.
  if (vanished && room->playerTtlMs > 0) {
    member->inactive = true;
    member->peer.reset();
    member->inactiveSince = clock_.monotonicSeconds();
    SendToMembers(*room, proto::PlayerActivity{actor, true});
    UpdateMaster(*room);
  } else {
    RemoveMember(*room, actor);
  }
  // May destroy the room, so it comes last and takes the name; the room and member pointers are
  // not usable after it.
  CloseRoomIfEmpty(name);
}

void RelayServer::RemoveMember(Room& room, std::int32_t actor) {
  // Erased before the announcement, so the departing actor is not told of its own leaving and
  // cannot be picked as master.
  std::erase_if(room.members, [actor](const Member& m) { return m.actor == actor; });
  SendToMembers(room, proto::PlayerLeft{actor});
  UpdateMaster(room);
}

void RelayServer::UpdateMaster(Room& room) {
  const Member* master = room.FindMember(room.master);
  // An active master keeps the role even if a lower actor number becomes active again.
  if (master != nullptr && !master->inactive) return;
  std::int32_t next = 0;
  for (const Member& m : room.members) {
    // Picks the lowest active actor. If master 2 goes inactive while 3 and 5 are active, 3 takes
    // over.
    if (!m.inactive && (next == 0 || m.actor < next)) next = m.actor;
  }
  if (next == 0 || next == room.master) return;
  room.master = next;
  SendToMembers(room, proto::MasterChanged{next});
}

void RelayServer::CloseRoomIfEmpty(const std::string& name) {
  Room* room = FindRoom(name);
  if (room == nullptr) return;
  // No rejoining is offered, so a room without an active player is over.
  const bool anyActive = std::any_of(room->members.begin(), room->members.end(),
                                     [](const Member& m) { return !m.inactive; });
  // A room whose members are all inactive is erased immediately, without waiting for their
  // time-to-live. Rejoining therefore works only while someone else stays active.
  if (!anyActive) rooms_.erase(name);
}

// [SECTION] time-outs

void RelayServer::Tick() {
  const double now = clock_.monotonicSeconds();
  // Collected first because DropPeer erases from peers_, which would break the loop over it.
  std::vector<std::pair<PeerId, bool>> drops;  // peer, vanished
  for (auto& [id, peer] : peers_) {
    if (!peer->authenticated && now - peer->connectedAt > def_.authTimeoutSeconds) {
      drops.emplace_back(id, false);
    } else if (now - peer->lastHeard > def_.peerTimeoutSeconds || peer->channel.overflowed()) {
      drops.emplace_back(id, true);
    } else if (peer->authenticated && peer->room.empty() &&
               now - peer->lastRequest > def_.idleTimeoutSeconds) {
      drops.emplace_back(id, false);
    }
  }
  for (const auto& [id, vanished] : drops) {
    Log(std::string("dropping a peer: ") + (vanished ? "vanished" : "not authenticated or idle"));
    DropPeer(id, vanished);
  }

  for (auto& [id, peer] : peers_) {
    peer->channel.Tick(now * 1000.0, [&, pid = id](std::vector<std::uint8_t> frame, bool reliable) {
      // These frames already come from the channel, so they go straight to the link; Send would
      // frame them a second time.
      link_.Send(pid, std::move(frame), reliable);
    });
  }

  std::vector<std::string> emptied;
  for (auto& [name, room] : rooms_) {
    std::vector<std::int32_t> expired;
    for (const Member& m : room->members) {
      // With a time-to-live of 5000 ms, a member inactive since second 100 is removed by the first
      // Tick at or after second 105.
      if (m.inactive && (now - m.inactiveSince) * 1000.0 >= room->playerTtlMs) {
        expired.push_back(m.actor);
      }
    }
    for (std::int32_t actor : expired) RemoveMember(*room, actor);
    if (!expired.empty()) emptied.push_back(name);
  }
  // Done after the loop because closing a room erases it from rooms_.
  for (const std::string& name : emptied) CloseRoomIfEmpty(name);

  if (now - lastBucketPrune_ > 10.0) {
    lastBucketPrune_ = now;
    // Forgets addresses whose bucket would be full again by now. A new bucket starts full, so this
    // changes no decision and only keeps the map from growing with every address ever seen.
    std::erase_if(connectBuckets_, [&](const auto& entry) {
      const Bucket& b = entry.second;
      return b.tokens + (now - b.updated) * def_.connectsPerSecondPerAddress >=
             def_.connectBurstPerAddress;
    });
  }
}

}  // namespace relay::server
