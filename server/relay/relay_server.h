#pragma once
// The relay's logic: authentication, lobby, two-player rooms, ordered calls, state forwarding,
// server time and time-outs. It knows nothing of sockets: a PacketLink carries its packets
// (the ENet host of relayd, or the in-process loopback network of tests), and the clock is
// injected so that every time-out can be tested without waiting.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/relay/protocol/messages.h"
#include "platform/relay/protocol/packet_link.h"
#include "platform/relay/protocol/reliable_channel.h"
#include "server/relay/relay_server_def.h"

namespace relay::server {

struct RelayServerClock {
  std::function<double()> monotonicSeconds;   // server time
  std::function<std::int64_t()> unixSeconds;  // token expiry
};
RelayServerClock SystemClock();

struct RelayServerStats {
  std::size_t peers = 0;
  std::size_t authenticatedPeers = 0;
  std::size_t rooms = 0;
  std::size_t unackedReliable = 0;  // reliable frames waiting for their acknowledgement
  std::size_t heldBytes = 0;        // bytes of frames waiting ahead of a gap, all peers
  std::uint64_t overflowDrops = 0;  // peers dropped for holding too much
  std::uint64_t malformedPackets = 0;
  std::uint64_t refusedConnects = 0;  // connect floods and full server
  std::uint64_t callsRelayed = 0;
  std::uint64_t stateBatchesRelayed = 0;
};

class RelayServer final : public protocol::PacketServer {
 public:
  using LogFn = std::function<void(const std::string&)>;

  RelayServer(RelayServerDef def, protocol::PacketLink& link,
              RelayServerClock clock = SystemClock());
  ~RelayServer() override;

  void OnPeerConnected(protocol::PeerId peer, const std::string& address) override;
  void OnPeerData(protocol::PeerId peer, std::span<const std::uint8_t> frame) override;
  void OnPeerDisconnected(protocol::PeerId peer, bool timedOut) override;
  void Tick() override;

  double serverTime() const;
  RelayServerStats stats() const;
  // Where the service writes what it refuses and why (default: nowhere). Never given tokens.
  void SetLog(LogFn log) { log_ = std::move(log); }

 private:
  struct Peer;
  struct Room;
  struct Member;

  void Send(Peer& peer, const protocol::Message& message, bool reliable = true);
  // To every connected member of the room but the actor `except` (0, no actor: to all).
  void SendToMembers(const Room& room, const protocol::Message& message, std::int32_t except = 0,
                     bool reliable = true);
  void Handle(Peer& peer, protocol::Message& message);
  void HandleHello(Peer& peer, protocol::Hello& hello);
  void JoinRoomAsMember(Peer& peer, Room& room, bool created);
  // The same user coming back, by room name, within the room's time-to-live: same actor.
  void Rejoin(Peer& peer, Room& room, Member& member);
  void HandleCall(Peer& peer, protocol::CallRequest& call);
  void HandleState(Peer& peer, protocol::StateBatch& batch);
  // Takes the peer out of its room: gone for good, or (vanished, with a time-to-live) inactive.
  void RemoveFromRoom(Peer& peer, bool vanished);
  void RemoveMember(Room& room, std::int32_t actor);
  void UpdateMaster(Room& room);
  void CloseRoomIfEmpty(const std::string& name);
  void DropPeer(protocol::PeerId id, bool vanished);
  Room* FindRoom(const std::string& name);
  void Log(const std::string& line);
  bool TakeConnectToken(const std::string& address, double now);

  RelayServerDef def_;
  protocol::PacketLink& link_;
  RelayServerClock clock_;
  double startTime_ = 0;
  LogFn log_;
  std::unordered_map<protocol::PeerId, std::unique_ptr<Peer>> peers_;
  std::map<std::string, std::unique_ptr<Room>> rooms_;
  std::uint64_t roomCounter_ = 0;
  struct Bucket {
    double tokens = 0;
    double updated = 0;
  };
  std::unordered_map<std::string, Bucket> connectBuckets_;
  double lastBucketPrune_ = 0;
  RelayServerStats counters_;
};

}  // namespace relay::server
