/*
 * Checks the event logger on its own and beside a running manager by reducing the captured log to
 * callback names. The names are compared as one ordered list, so a missing, extra or misplaced
 * line fails the test. Small manager subclasses fix the debug or release answer, which together
 * with the logEvents option decides whether a logger is attached.
 */
#include "game/battle/match/photon_event_logger.h"

#include <gtest/gtest.h>

#include "tests/game/battle/match/match_test_support.h"

namespace {

using game::PhotonEventLogger;
using match_testing::DeviceOptions;
using match_testing::LogCapture;
using match_testing::MakingDevice;
using match_testing::MakingWorld;

// Fixes the build kind in the test, so the result does not depend on how the tests themselves are
// compiled.
class DebugPhotonManager : public game::PhotonManager {
 protected:
  bool IsDebugBuild() const override { return true; }
};
// Counterpart that answers release, used to show that the flag alone attaches no logger.
class ReleasePhotonManager : public game::PhotonManager {
 protected:
  bool IsDebugBuild() const override { return false; }
};

// Keeps the callback lines and drops other manager messages such as "[Photon] Game Found!".
std::vector<std::string> PhotonLines(const LogCapture& log) {
  std::vector<std::string> lines;
  for (const auto& l : log.lines) {
    // rfind with position 0 matches only at the start of the line. The prefix "[Photon] " is 9
    // characters long, so "[Photon] OnLeftRoom" becomes "OnLeftRoom".
    if (l.rfind("[Photon] On", 0) == 0) lines.push_back(l.substr(9));
  }
  return lines;
}

TEST(PhotonEventLogger, WritesOneLineNamedAfterEachCallback) {
  // Declared before the world, so it captures set-up lines as well and is still there while the
  // devices are torn down.
  LogCapture log;
  MakingWorld world;
  MakingDevice& a = world.Add("alice");
  auto* go = engine::GameObject::Create("Logger");
  auto* logger = go->AddComponent<PhotonEventLogger>();
  // Alice was added without logEvents, so this logger is attached by hand. She never searches, and
  // the lines below come from the direct calls.
  logger->Attach(a.client);
  // The calls go through the listener interface, and so through the same virtual functions a
  // client would use.
  relay::RelayListener& l = *logger;
  // The name "bob" is the marker that the last loop looks for. No device here bears it, so finding
  // it would mean that a player argument reached the log.
  const relay::Player p{2, "bob", false, true, false};
  l.OnConnected();
  l.OnLeftRoom();
  l.OnMasterClientSwitched(p);
  l.OnCreateRoomFailed(1, "x");
  l.OnJoinRoomFailed(1, "x");
  l.OnCreatedRoom();
  l.OnJoinedLobby();
  l.OnLeftLobby();
  l.OnConnectionFailed(relay::DisconnectCause::ConnectFailed);
  l.OnConnectionLost(relay::DisconnectCause::Timeout);
  l.OnDisconnected(relay::DisconnectCause::Timeout);
  l.OnViewInstantiated(3);
  l.OnRoomListUpdated();
  l.OnJoinedRoom();
  l.OnPlayerEnteredRoom(p);
  l.OnPlayerLeftRoom(p);
  l.OnJoinRandomFailed(1, "x");
  l.OnConnectedToMaster();
  l.OnUserLimitReached();
  l.OnRoomPropertiesChanged();
  l.OnPlayerPropertiesChanged(p);
  l.OnFriendListUpdated();
  l.OnCustomAuthenticationFailed("x");
  l.OnCustomAuthenticationResponse();
  l.OnWebCallResponse();
  l.OnOwnershipRequest(3, p);
  l.OnLobbyStatisticsUpdated();
  l.OnPlayerActivityChanged(p);
  l.OnRemoteCallRejected(1, "Spawn", "unknown view");
  EXPECT_EQ(PhotonLines(log), (std::vector<std::string>{"OnConnected",
                                                        "OnLeftRoom",
                                                        "OnMasterClientSwitched",
                                                        "OnCreateRoomFailed",
                                                        "OnJoinRoomFailed",
                                                        "OnCreatedRoom",
                                                        "OnJoinedLobby",
                                                        "OnLeftLobby",
                                                        "OnConnectionFailed",
                                                        "OnConnectionLost",
                                                        "OnDisconnected",
                                                        "OnViewInstantiated",
                                                        "OnRoomListUpdated",
                                                        "OnJoinedRoom",
                                                        "OnPlayerEnteredRoom",
                                                        "OnPlayerLeftRoom",
                                                        "OnJoinRandomFailed",
                                                        "OnConnectedToMaster",
                                                        "OnUserLimitReached",
                                                        "OnRoomPropertiesChanged",
                                                        "OnPlayerPropertiesChanged",
                                                        "OnFriendListUpdated",
                                                        "OnCustomAuthenticationFailed",
                                                        "OnCustomAuthenticationResponse",
                                                        "OnWebCallResponse",
                                                        "OnOwnershipRequest",
                                                        "OnLobbyStatisticsUpdated",
                                                        "OnPlayerActivityChanged",
                                                        "OnRemoteCallRejected"}));
  // Runs over the whole capture and not just the filtered names, since PhotonLines would hide a
  // leak in another message.
  for (const auto& line : log.lines) {
    EXPECT_EQ(line.find("bob"), std::string::npos) << "arguments are not logged: " << line;
  }
}

TEST(PhotonEventLogger, RunsBesideTheManagerInDebugBuildsWithoutChangingTheSearch) {
  LogCapture log;
  MakingWorld world;
  // Both conditions hold here: a debug build and the logEvents flag.
  MakingDevice& a = world.AddWith<DebugPhotonManager>("alice", DeviceOptions{.logEvents = true});
  MakingDevice& b = world.Add("bob");
  // The manager adds the logger to its own game object, and the logger listens to the client that
  // the manager uses.
  auto* logger = a.manager->gameObject()->GetComponent<PhotonEventLogger>();
  ASSERT_NE(logger, nullptr);
  EXPECT_EQ(logger->attached(), a.client.get());

  a.manager->SearchGame();
  // Alice has to be waiting in her room before bob starts. Searching together, both could find no
  // room, as the next test shows.
  ASSERT_TRUE(world.RunUntil([&] { return a.manager->IsWaitingForOpponent(); }));
  // Bob finds alice's room, so his manager adds no "OnJoinRandomFailed" line, and without
  // logEvents he has no logger either. The list therefore holds alice's path alone, ending with
  // his arrival.
  b.manager->SearchGame();
  ASSERT_TRUE(world.RunUntil([&] { return a.events.completed == 1 && b.events.completed == 1; }));
  EXPECT_EQ(a.manager->OtherPlayer()->ID(), "bob");
  // Only alice logs events; her manager adds its own "OnJoinRandomFailed" line beside the
  // logger's.
  EXPECT_EQ(PhotonLines(log),
            (std::vector<std::string>{"OnConnected", "OnCustomAuthenticationResponse",
                                      "OnConnectedToMaster", "OnJoinedLobby", "OnJoinRandomFailed",
                                      "OnJoinRandomFailed", "OnCreatedRoom", "OnJoinedRoom",
                                      "OnPlayerEnteredRoom"}));
}

TEST(PhotonEventLogger, AbsentInReleaseBuildsAndWithoutTheSceneFlag) {
  LogCapture log;
  MakingWorld world;
  MakingDevice& release =
      world.AddWith<ReleasePhotonManager>("alice", DeviceOptions{.logEvents = true});
  MakingDevice& unflagged = world.AddWith<DebugPhotonManager>("bob");
  // Each device lacks one of the two conditions: alice has the flag in a release build, and bob
  // has a debug build without the flag.
  for (MakingDevice* d : {&release, &unflagged}) {
    EXPECT_EQ(d->manager->gameObject()->GetComponent<PhotonEventLogger>(), nullptr);
    d->manager->SearchGame();
  }
  // Long enough for both random joins to fail, and far short of the ten-second wait for an
  // opponent.
  world.Run(0.5);
  // Both searched at once, so both found no room: only the managers' own lines.
  EXPECT_EQ(PhotonLines(log),
            (std::vector<std::string>{"OnJoinRandomFailed", "OnJoinRandomFailed"}));
}

}  // namespace
