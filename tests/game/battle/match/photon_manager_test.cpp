// Match-making with two (or three) engines in one process over the loopback relay: every
// device has its own engine, relay client and manager, and all share one manual clock.
#include "game/battle/match/photon_manager.h"

#include <gtest/gtest.h>

#include "engine/runtime/player_prefs.h"
#include "game/battle/match/team_utils.h"
#include "tests/common/unreachable_relay.h"
#include "tests/game/battle/match/match_test_support.h"

namespace {

using game::PhotonManager;
using game::Team;
using match_testing::DeviceOptions;
using match_testing::LogCapture;
using match_testing::MakingDevice;
using match_testing::MakingWorld;

// Asks for exactly one completed search, so it turns false again if the same device is matched
// twice. A computer match does not count as completed and leaves it usable afterwards.
bool Matched(const MakingDevice& d) {
  return d.events.completed == 1 && d.manager->OtherPlayer() != nullptr;
}

// `a` searches first and waits in a room of its own; `b`'s search then joins it.
::testing::AssertionResult MatchUp(MakingWorld& world, MakingDevice& a, MakingDevice& b) {
  // The searches start one after the other so that the second finds an open room. The result type
  // lets ASSERT_TRUE print which of the two stages failed.
  a.manager->SearchGame();
  if (!world.RunUntil([&] { return a.manager->IsWaitingForOpponent(); }))
    return ::testing::AssertionFailure() << "the first searcher never waited for an opponent";
  b.manager->SearchGame();
  if (!world.RunUntil([&] { return Matched(a) && Matched(b); }))
    return ::testing::AssertionFailure() << "the second searcher never joined the first";
  return ::testing::AssertionSuccess();
}

TEST(PhotonManager, TwoDevicesFindEachOtherEachBlueOnItsOwnSide) {
  LogCapture log;
  MakingWorld world;
  MakingDevice& a = world.Add("alice");
  MakingDevice& b = world.Add("bob");
  // True without running a frame, because the fake backend answers the token request inside Load.
  ASSERT_TRUE(a.manager->IsLoaded());
  ASSERT_NE(a.manager->LocalPlayer(), nullptr);

  ASSERT_TRUE(MatchUp(world, a, b));

  for (MakingDevice* d : {&a, &b}) {
    PhotonManager& m = *d->manager;
    MakingDevice& other = d == &a ? b : a;
    EXPECT_EQ(d->events.started, 1);
    EXPECT_EQ(d->events.readyToLoad, 1);
    EXPECT_FALSE(m.isBot);
    EXPECT_FALSE(m.IsWaitingForOpponent());
    // An ASSERT, because the next check indexes the list.
    ASSERT_EQ(m.Players().size(), 2u);
    EXPECT_EQ(m.Players()[0], m.LocalPlayer()) << "local player first";
    // Teams are relative to the device: alice sees herself Blue and bob Red, while bob sees the
    // reverse. Actor numbers, in contrast, are the same on both sides.
    EXPECT_EQ(m.LocalPlayer()->Team(), Team::Blue);
    EXPECT_EQ(m.OtherPlayer()->Team(), Team::Red);
    EXPECT_EQ(m.OtherPlayer()->ID(), other.services->playerId);
    EXPECT_EQ(m.OtherPlayer()->ActorID(), other.manager->LocalPlayer()->ActorID());
    EXPECT_EQ(m.GetPlayerByActorID(m.OtherPlayer()->ActorID()), m.OtherPlayer());
    EXPECT_EQ(m.GetPlayerByActorID(m.LocalPlayer()->ActorID()), m.LocalPlayer());
    EXPECT_EQ(m.GetPlayerByTeam(Team::Blue), m.LocalPlayer());
    // Neither player is Neutral. The lookup still answers with the opponent, not with null.
    EXPECT_EQ(m.GetPlayerByTeam(Team::Neutral), m.OtherPlayer());
    EXPECT_EQ(m.GetPlayerByID(other.services->playerId), m.OtherPlayer());
    EXPECT_TRUE(m.PlayerExists(d->services->playerId));
  }
  EXPECT_EQ(a.manager->LocalPlayer()->ActorID(), 1)
      << "the creator's actor number, taken from the room";
  EXPECT_EQ(b.manager->LocalPlayer()->ActorID(), 2);
  // The log is shared by both devices. Alice alone creates a room and waits, giving one line each,
  // while both find the game, giving two.
  EXPECT_EQ(log.Count("[Photon] Creating Game Room..."), 1);
  EXPECT_EQ(log.Count("[Photon] Waiting for opponent to start the game..."), 1);
  EXPECT_EQ(log.Count("[Photon] Game Found!"), 2);
  EXPECT_TRUE(a.engine.Service<game::RelayEngineService>().HasPendingWork())
      << "headless runs leave the connection time between frames";

  world.Run(12);  // well past the opponent wait: no computer match starts
  EXPECT_EQ(a.services->aiGames + b.services->aiGames, 0);

  // The match ends: both leave the relay and forget the opponent, ready for the next search.
  a.manager->isBot = true;
  // Both flags are set by hand on alice, so the checks below show that GameFinished clears them.
  a.manager->isOpponentDisconnected = true;
  a.manager->GameFinished();
  b.manager->GameFinished();
  // Both devices finish before a frame runs. These frames then let the disconnects complete, and
  // would also expose a false report of the other side leaving.
  world.Run(0.2);
  for (MakingDevice* d : {&a, &b}) {
    EXPECT_EQ(d->manager->OtherPlayer(), nullptr);
    EXPECT_EQ(d->manager->Players().size(), 1u);
    EXPECT_FALSE(d->manager->isBot);
    EXPECT_FALSE(d->manager->isOpponentDisconnected);
    EXPECT_EQ(d->client->state(), relay::ClientState::Disconnected);
    EXPECT_EQ(d->events.disconnected, 0) << "finishing is not a disconnect";
    EXPECT_FALSE(d->engine.Service<game::RelayEngineService>().HasPendingWork());
  }
}

TEST(PhotonManager, ALoneSearcherPlaysTheComputerAfterTenSecondsOfGameTime) {
  LogCapture log;
  MakingWorld world;
  MakingDevice& a = world.Add("alice");
  a.manager->SearchGame();
  ASSERT_TRUE(world.RunUntil([&] { return a.manager->IsWaitingForOpponent(); }));
  // 9.8 and then 0.4 seconds bracket the limit: no computer match at about 9.8, one by about 10.2.
  // The margins leave room for the frames around the moment the wait began.
  world.Run(9.8);
  EXPECT_EQ(a.services->aiGames, 0);
  EXPECT_TRUE(a.manager->IsWaitingForOpponent());
  world.Run(0.4);
  EXPECT_EQ(a.services->aiGames, 1);
  EXPECT_EQ(a.services->windowsHidden, 1);
  // The computer match is announced as ready to load but never as a completed search, so the two
  // counters tell both kinds of match apart.
  EXPECT_EQ(a.events.readyToLoad, 1);
  EXPECT_EQ(a.events.completed, 0);
  EXPECT_TRUE(a.manager->isBot);
  EXPECT_TRUE(a.client->offlineMode());
  // The computer has no player object. Code that runs in a bot match must cope with a null
  // opponent.
  EXPECT_EQ(a.manager->OtherPlayer(), nullptr);
  EXPECT_EQ(log.Count("[Photon] 10 seconds passed. Creating Offline Game with AI..."), 1);
  // Offline every remote call's sender is the local player.
  EXPECT_EQ(a.manager->GetPlayerByActorID(42), a.manager->LocalPlayer());
  EXPECT_EQ(log.Count("There is no player mapped"), 0);

  // The room was closed when we left it: the next searcher does not find it.
  MakingDevice& b = world.Add("bob");
  b.manager->SearchGame();
  ASSERT_TRUE(world.RunUntil([&] { return b.manager->IsWaitingForOpponent(); }));
  EXPECT_EQ(b.events.completed, 0);
  // The one room is bob's own, so alice's is gone from the relay and not merely hidden from the
  // search.
  EXPECT_EQ(world.relay.server().stats().rooms, 1u);

  // The next match after the computer one is against a person again.
  a.manager->GameFinished();
  EXPECT_FALSE(a.manager->isBot);
  // Offline mode has to end here, or the next search would stay away from the relay.
  EXPECT_FALSE(a.client->offlineMode());
  a.manager->SearchGame();
  // Bob is still waiting, so this time alice joins his room. Her completed count was left at 0 by
  // the computer match, which is why Matched can be used for her.
  ASSERT_TRUE(world.RunUntil([&] { return Matched(a) && Matched(b); }));
  EXPECT_FALSE(a.manager->isBot);
  EXPECT_EQ(a.manager->OtherPlayer()->ID(), "bob");
}

TEST(PhotonManager, CancellingStopsTheWaitSoNoComputerMatchStarts) {
  LogCapture log;
  MakingWorld world;
  MakingDevice& a = world.Add("alice");
  a.manager->SearchGame();
  ASSERT_TRUE(world.RunUntil([&] { return a.manager->IsWaitingForOpponent(); }));
  world.Run(3);
  a.manager->CancelSearchGame();
  EXPECT_EQ(a.events.cancelled, 1);
  EXPECT_FALSE(a.manager->IsWaitingForOpponent());
  // 3 seconds waited plus 15 more is well past the ten-second limit, so a timer that survived the
  // cancel would have fired by now.
  world.Run(15);
  EXPECT_EQ(a.services->aiGames, 0);
  EXPECT_FALSE(a.manager->isBot);
  EXPECT_EQ(a.client->state(), relay::ClientState::Disconnected);
  // Cancelling also takes the empty room off the relay, so a later searcher cannot join it.
  EXPECT_EQ(world.relay.server().stats().rooms, 0u);
  EXPECT_EQ(log.Count("[Photon] Cancel Searching Game..."), 1);
}

TEST(PhotonManager, TutorialMatchesCreateARoomAndPlayTheComputerAtTheEndOfThatFrame) {
  // A new world for each step keeps the counters and rooms of the first tutorial match out of the
  // second.
  for (const char* step : {"GAME_1", "GAME_2"}) {
    MakingWorld world;
    MakingDevice& a = world.Add("alice", DeviceOptions{.tutorialStep = step});
    // Listens for the lobby so that RunUntil stops on the very frame it is joined. The check after
    // it then proves that the match started without further frames.
    relay::testing::RecordingListener heard;
    a.client->AddListener(&heard);
    a.manager->SearchGame();
    ASSERT_TRUE(world.RunUntil([&] { return heard.Has("JoinedLobby"); })) << step;
    // The client holds a plain pointer to `heard`, which is destroyed before the world, so it has
    // to be removed first.
    a.client->RemoveListener(&heard);
    // The lobby was joined in this frame; the computer match has started by its end.
    EXPECT_EQ(a.services->aiGames, 1) << step;
    EXPECT_TRUE(a.manager->isBot) << step;
    EXPECT_EQ(a.events.readyToLoad, 1) << step;
    EXPECT_FALSE(a.manager->IsWaitingForOpponent()) << step;
    // Past the search limit, to show that no wait was left running that would start a second
    // computer match.
    world.Run(12);
    EXPECT_EQ(a.services->aiGames, 1) << step;
  }
}

// The wait ends just as an opponent joins. Whatever order the relay sees, the two devices
// agree: matched with each other, or the one that plays the computer has left the room
// and the other knows it.
TEST(PhotonManager, FallbackRacingAnOpponentsJoinLeavesNoDeviceWaiting) {
  // Guards the sweep itself: without it the test could pass while never reaching the contested
  // case.
  bool raced = false;
  // A lead of 0 starts bob as alice's wait runs out, and larger leads start him earlier. Sweeping
  // by two frames looks for the window in which his join and her departure cross.
  for (int lead = 0; lead <= 24; lead += 2) {
    SCOPED_TRACE("opponent starts " + std::to_string(lead) + " frames before the wait ends");
    MakingWorld world;
    // Alice's slow link opens that window: the relay can accept bob's join while the news is still
    // on its way to her, and she gives up in the meantime.
    MakingDevice& a = world.Add("alice", DeviceOptions{.delayMs = 120});
    MakingDevice& b = world.Add("bob");
    a.manager->SearchGame();
    ASSERT_TRUE(world.RunUntil([&] { return a.manager->IsWaitingForOpponent(); }));
    world.Run(PhotonManager::MAX_SEARCH_TIME - lead * MakingWorld::kFrame);
    b.manager->SearchGame();
    // Enough for the delayed messages to settle, yet shorter than bob's own ten-second wait.
    world.Run(3);

    if (a.manager->isBot) {
      EXPECT_TRUE(a.client->offlineMode());
      // Bob joined before alice's departure reached the relay. He believes he is matched, so he
      // must be told exactly once that she has gone.
      if (b.events.completed == 1) {
        raced = true;
        EXPECT_TRUE(b.manager->isOpponentDisconnected);
        EXPECT_EQ(b.events.disconnected, 1);
      } else {
        // Bob never met alice, so he must be waiting in a room of his own or already playing the
        // computer.
        EXPECT_TRUE(b.manager->IsWaitingForOpponent() || b.manager->isBot);
      }
    } else {
      // Alice heard of the join in time, so her wait was called off and both sides must agree on
      // the match.
      EXPECT_TRUE(Matched(a));
      EXPECT_TRUE(Matched(b));
      EXPECT_FALSE(b.manager->isOpponentDisconnected);
    }
  }
  EXPECT_TRUE(raced) << "no lead produced the race; widen the range";
}

TEST(PhotonManager, OpponentInactivityEndsOnlyAPlayingMatchAndOnlyOnce) {
  // With false the opponent is found but the battle has not begun. Inactivity is then tolerated,
  // and only his final removal from the room is reported.
  for (bool playing : {false, true}) {
    SCOPED_TRACE(playing ? "playing" : "loading");
    LogCapture log;
    MakingWorld world;
    MakingDevice& a = world.Add("alice");
    MakingDevice& b = world.Add("bob");
    ASSERT_TRUE(MatchUp(world, a, b));
    a.services->playing = playing;

    // An opponent who comes back is not a disconnect.
    relay::Player back = *a.client->GetPlayer(b.manager->LocalPlayer()->ActorID());
    // Works on a copy, so the client's own record is untouched, and passes it straight to the
    // callback. An activity change by itself must not count as a disconnect.
    back.isInactive = false;
    a.manager->OnPlayerActivityChanged(back);
    EXPECT_EQ(a.events.disconnected, 0);

    // Nothing announces this departure, so the relay has to notice the silence by itself.
    b.link->Kill();  // bob's device goes silent
    // Bob is actor 2 because he joined second. The null check comes first, since the lookup may
    // find no such player.
    ASSERT_TRUE(world.RunUntil(
        [&] { return a.client->GetPlayer(2) && a.client->GetPlayer(2)->isInactive; }, 12));
    // Playing reports at once, giving 1. Loading still has 0 here and reaches 1 when bob is
    // removed below.
    EXPECT_EQ(a.events.disconnected, playing ? 1 : 0);
    EXPECT_EQ(a.manager->isOpponentDisconnected, playing);
    // After the room's time-to-live he is gone for good: reported now if not yet, never twice.
    ASSERT_TRUE(world.RunUntil([&] { return a.client->currentRoom()->playerCount() == 1; }, 25));
    EXPECT_EQ(a.events.disconnected, 1);
    EXPECT_TRUE(a.manager->isOpponentDisconnected);
    // The first count checks that the line describes bob as inactive, and the second that no other
    // disconnect line was written in either case.
    EXPECT_EQ(log.Count("Opponent disconnected: bob | #2 'bob' inactive"), 1);
    EXPECT_EQ(log.Count("Opponent disconnected:"), 1);
  }
}

TEST(PhotonManager, OurOwnLostConnectionEndsTheSearchOrTheMatch) {
  {
    SCOPED_TRACE("searching");
    MakingWorld world;
    MakingDevice& a = world.Add("alice");
    a.manager->SearchGame();
    // By now the factory has run, so `link` is set and can be killed while the search is still in
    // progress.
    ASSERT_TRUE(world.RunUntil([&] { return a.client->inLobby(); }));
    a.link->Kill();
    ASSERT_TRUE(world.RunUntil([&] { return a.services->aiGames == 1; }, 15));
    EXPECT_TRUE(a.manager->isBot);
  }
  {
    SCOPED_TRACE("matched");
    MakingWorld world;
    MakingDevice& a = world.Add("alice");
    MakingDevice& b = world.Add("bob");
    ASSERT_TRUE(MatchUp(world, a, b));
    // Marks the battle as running, so the same lost link must end this match and not start a
    // computer one as it did above.
    a.services->playing = true;
    a.link->Kill();
    ASSERT_TRUE(world.RunUntil([&] { return a.events.disconnected == 1; }, 15));
    EXPECT_TRUE(a.manager->isOpponentDisconnected);
    EXPECT_EQ(a.services->aiGames, 0) << "a match in progress does not turn into a computer one";
    // Extra frames after the loss, to catch a second report of the same disconnect.
    world.Run(1);
    EXPECT_EQ(a.events.disconnected, 1);
  }
}

TEST(PhotonManager, AnOpponentLeavingOnPurposeIsReportedAtOnce) {
  MakingWorld world;
  MakingDevice& a = world.Add("alice");
  MakingDevice& b = world.Add("bob");
  ASSERT_TRUE(MatchUp(world, a, b));
  // A deliberate leave needs no silence to be noticed, hence the limit of 1 second. `playing` is
  // still false for alice, so this report does not depend on a running battle, unlike the one for
  // inactivity.
  b.manager->GameFinished();  // leaves the relay
  ASSERT_TRUE(world.RunUntil([&] { return a.events.disconnected == 1; }, 1));
  EXPECT_TRUE(a.manager->isOpponentDisconnected);
}

TEST(PhotonManager, AFailedFirstConnectionFallsBackToTheComputer) {
  MakingWorld world;
  MakingDevice& a = world.Add("alice");
  // Replaces the factory that Build installed, so `link` stays null in this test.
  a.manager->SetTransportFactory([] { return std::make_unique<test_support::UnreachableRelay>(); });
  relay::testing::RecordingListener heard;
  a.client->AddListener(&heard);
  a.manager->SearchGame();
  ASSERT_TRUE(world.RunUntil([&] { return a.services->aiGames == 1; }, 1));
  a.client->RemoveListener(&heard);
  EXPECT_TRUE(heard.Has("ConnectionFailed:ConnectFailed")) << "the path under test";
  EXPECT_TRUE(a.manager->isBot);
  EXPECT_EQ(a.events.readyToLoad, 1);
  // More frames, because a failed connection is followed by a disconnect, and both lead towards
  // the fallback.
  world.Run(1);
  EXPECT_EQ(a.services->aiGames, 1) << "the failure and the disconnect start one fallback";
}

TEST(PhotonManager, RefusedAuthenticationWhileSearchingFallsBackToTheComputer) {
  // The backend is offline and no token was ever stored: the relay refuses the empty token.
  MakingWorld world;
  MakingDevice& a = world.Add("alice", DeviceOptions{.offline = true});
  EXPECT_EQ(a.manager->photonToken, "");
  a.manager->SearchGame();
  // 2 seconds is far below the search limit, so the computer match must come from the refusal and
  // not from the wait running out.
  ASSERT_TRUE(world.RunUntil([&] { return a.services->aiGames == 1; }, 2));
  EXPECT_TRUE(a.manager->isBot);
  EXPECT_EQ(a.events.readyToLoad, 1);
}

// The relay names players by the signed token's user, not by the "username" a client sends.
TEST(PhotonManager, PlayersAreNamedByTheirTokenNotByWhatTheySend) {
  MakingWorld world;
  MakingDevice& a = world.Add("alice");
  MakingDevice& b = world.Add("bob");
  // Overrides what loading had set: an empty username, a valid token for bob, and a client-side
  // user id of "mallory". The relay accepts this, and alice must see the name from the token.
  b.client->SetAuthValues(
      {{"username", ""},
       {"token", relay::protocol::SignToken("bob", relay::testing::kUnixNow + 3600,
                                            relay::testing::kTestKey)}});
  b.client->SetUserId("mallory");
  // Here the claimed name and the token's user contradict each other, and the relay refuses the
  // connection.
  MakingDevice& c =
      world.Add("carol", DeviceOptions{.tokenUser = "dave"});  // claims carol, token dave

  a.manager->SearchGame();
  ASSERT_TRUE(world.RunUntil([&] { return a.manager->IsWaitingForOpponent(); }));
  c.manager->SearchGame();
  // Carol's refusal must not disturb alice's room. The short limit also leaves enough of alice's
  // wait for bob to arrive.
  ASSERT_TRUE(world.RunUntil([&] { return c.services->aiGames == 1; }, 2)) << "carol is refused";
  b.manager->SearchGame();
  ASSERT_TRUE(world.RunUntil([&] { return Matched(a); }));
  EXPECT_EQ(a.manager->OtherPlayer()->ID(), "bob");
  EXPECT_FALSE(a.manager->PlayerExists("mallory"));
}

TEST(PhotonManager, TheTokenStageUsesTheBackendOrTheStoredToken) {
  // `stored` repeats options.storedToken, so the checks can compare the resulting token with the
  // one the device started with.
  struct Case {
    const char* what;
    DeviceOptions options;
    std::string stored;
    bool loaded;
    bool tokenFromBackend;
  };
  const std::vector<Case> cases = {
      {"backend", {.storedToken = "old"}, "old", true, true},
      {"backend offline", {.offline = true, .storedToken = "stored"}, "stored", true, false},
      {"backend refuses",
       {.tokenError = "no relay for you", .storedToken = "old"},
       "old",
       false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    MakingWorld world;
    // The whole token stage runs inside Add, so a row's outcome can be checked without stepping a
    // frame.
    MakingDevice& a = world.Add("alice", c.options);
    EXPECT_EQ(a.manager->IsLoaded(), c.loaded);
    if (c.tokenFromBackend) {
      EXPECT_EQ(log.Count("[Photon] Retrieving Photon Token..."), 1);
      EXPECT_EQ(log.Count("[Photon] Photon Token Retrieved!"), 1);
      EXPECT_NE(a.manager->photonToken, c.stored);
      // The new token is saved over "old", which makes it the one available when the backend is
      // next offline.
      EXPECT_EQ(a.engine.prefs().GetString(PhotonManager::TokenPreference), a.manager->photonToken);
    } else if (c.loaded) {
      EXPECT_EQ(a.manager->photonToken, c.stored);
      // An offline backend is not asked at all, and the stored token is used as it is.
      EXPECT_EQ(log.Count("Retrieving Photon Token"), 0);
    } else {
      EXPECT_EQ(log.Count("[Photon] Photon Token Error: no relay for you"), 1);
      EXPECT_EQ(a.manager->loadError(), "Photon Token Error: no relay for you");
      // A refusal stops the load before a local player exists. The stored "old" token is not used
      // in its place, unlike in the offline case.
      EXPECT_EQ(a.manager->LocalPlayer(), nullptr);
    }
    if (c.loaded) {
      ASSERT_NE(a.manager->LocalPlayer(), nullptr);
      EXPECT_EQ(a.manager->LocalPlayer()->ID(), "alice");
      EXPECT_TRUE(a.manager->LocalPlayer()->IsLocal());
      EXPECT_EQ(a.client->userId(), "alice");
      EXPECT_EQ(a.client->def().sendRate, 100);
      EXPECT_EQ(a.client->def().serializationRate, 100);
      EXPECT_TRUE(a.client->def().autoJoinLobby);
    }
  }
}

TEST(PhotonManager, ATokenAnswerFromBeforeAReloadIsIgnored) {
  MakingWorld world;
  MakingDevice& a = world.Add("alice");
  // Set after Add, so the first load got its token at once and the next two requests are held
  // back.
  a.services->deferTokens = true;
  a.manager->Load();  // reloads: the token is asked for again
  a.manager->Load();
  ASSERT_EQ(a.services->pendingTokens.size(), 2u);
  // Answers the first of the two reloads after the second has begun. It must neither finish the
  // load nor replace the token.
  a.services->pendingTokens[0]("stale-token");
  EXPECT_FALSE(a.manager->IsLoaded());
  EXPECT_NE(a.manager->photonToken, "stale-token");
  // The answer to the latest request completes the load. The plain text shows that the manager
  // stores the token without checking its form.
  a.services->pendingTokens[1]("fresh-token");
  EXPECT_TRUE(a.manager->IsLoaded());
  EXPECT_EQ(a.manager->photonToken, "fresh-token");
  EXPECT_EQ(a.manager->Players().size(), 1u) << "one local player however often it loads";
}

TEST(PhotonManager, LookupsOfUnknownPlayersLogAndYieldNone) {
  LogCapture log;
  MakingWorld world;
  MakingDevice& a = world.Add("alice");
  EXPECT_EQ(a.manager->GetPlayerByID("nobody"), nullptr);
  EXPECT_EQ(log.Count("[Photon] There is no player mapped with ID nobody"), 1);
  // Online, an unknown actor number gives null and a log line. In offline mode the same kind of
  // lookup returns the local player instead.
  EXPECT_EQ(a.manager->GetPlayerByActorID(7), nullptr);
  EXPECT_EQ(log.Count("[Photon] There is no player mapped with ActorID 7"), 1);
  EXPECT_FALSE(a.manager->PlayerExists("nobody"));
  EXPECT_EQ(a.manager->OtherPlayer(), nullptr);
  // Red belongs to the opponent, so there is nobody to find before a match.
  EXPECT_EQ(a.manager->GetPlayerByTeam(Team::Red), nullptr);
}

TEST(TeamUtils, MasksComplementsAndOpposites) {
  using game::TeamUtils;
  // Casts raw bits, because the cases need combinations that may have no enumerator of their own.
  const auto mask = [](int bits) { return static_cast<Team>(bits); };
  struct ContainsCase {
    int a, b;
    bool expected;
  };
  // Contains(a, b) holds when all bits of b are set in a. For {3, 2}, 3 & 2 is 2, which equals b,
  // so it is true. For {2, 3} the result is again 2 but b is 3, so it is false. An empty b is
  // contained in any mask, even in 0.
  for (const ContainsCase& c : std::vector<ContainsCase>{
           {3, 2, true}, {2, 3, false}, {1, 0, true}, {0, 0, true}, {4, 1, false}, {7, 5, true}}) {
    EXPECT_EQ(TeamUtils::Contains(mask(c.a), mask(c.b)), c.expected) << c.a << " " << c.b;
  }
  // Enemies is a complement, so applying it twice gives the team back.
  EXPECT_EQ(TeamUtils::Enemies(TeamUtils::Enemies(Team::Blue)), Team::Blue);
  EXPECT_TRUE(TeamUtils::Contains(TeamUtils::Enemies(Team::Blue), Team::Red));
  EXPECT_TRUE(TeamUtils::Contains(TeamUtils::Enemies(Team::Blue), Team::Neutral));
  EXPECT_FALSE(TeamUtils::Contains(TeamUtils::Enemies(Team::Blue), Team::Blue));
  EXPECT_EQ(TeamUtils::Opposite(Team::Blue), Team::Red);
  EXPECT_EQ(TeamUtils::Opposite(Team::Red), Team::Blue);
  // Blue and Red swap with each other. Neutral has no counterpart, so its opposite is the
  // complement mask.
  EXPECT_EQ(TeamUtils::Opposite(Team::Neutral), TeamUtils::Enemies(Team::Neutral));
}

}  // namespace
