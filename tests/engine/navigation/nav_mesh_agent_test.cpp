/*
 * Walks agents over a freshly baked 20 x 20 floor and judges them by where their transforms end
 * up. Most of the work is done by Step, which advances the engine by 1/60 s a frame, so a frame
 * count divided by 60 is the time an agent had. Warnings and errors gather in the fixture's
 * `messages`, which tests clear just before the call whose reports they count. The alias gives the
 * shared fixture its own suite name here.
 */
#include <algorithm>
#include <cmath>

#include "tests/engine/navigation/nav_fixture.h"

namespace {

using nav_test::NavTest;

using NavMeshAgents = NavTest;

TEST_F(NavMeshAgents, AgentReachesADestinationAroundAnObstacle) {
  Floor();
  Wall();
  Bake();
  auto* agent = Agent({-6, 0, 0});
  agent->SetSpeed(4);
  ASSERT_TRUE(agent->isOnNavMesh());
  ASSERT_TRUE(agent->SetDestination({6, 0, 0}));
  EXPECT_TRUE(agent->hasPath());
  EXPECT_NEAR(agent->destination().x, 6, 0.1f);
  float widest = 0;
  int frames = 0;
  // The limit of 1200 frames (20 s) lets an agent that gets stuck fail the checks below instead of
  // looping forever.
  for (; frames < 60 * 20 && agent->remainingDistance() > 0.05f; ++frames) {
    Step();
    const glm::vec3 p = agent->transform()->position();
    // Never through the wall (half thickness 0.5 plus the agent's radius).
    if (std::abs(p.z) < 6.0f) {
      EXPECT_GT(std::abs(p.x), 0.9f) << "frame " << frames;
    }
    widest = std::max(widest, std::abs(p.z));
    EXPECT_LE(glm::length(agent->velocity()), 4.0f + 1e-3f);
  }
  const glm::vec3 end = agent->transform()->position();
  EXPECT_NEAR(end.x, 6, 0.2f);
  EXPECT_NEAR(end.z, 0, 0.2f);
  EXPECT_GT(widest, 6.0f);  // it went round the end of the wall
  EXPECT_FALSE(agent->pathPending());
  // Path length about 2 * sqrt(6^2 + 6.5^2) = 17.7 at 4 units/s: a little over 4.4 s.
  EXPECT_GT(frames, 60 * 4);
  // At the speed of 4 set above, 4.4 s is about 265 frames, inside the allowed 240 to 480. The
  // room at the top leaves time to speed up, turn and brake.
  EXPECT_LT(frames, 60 * 8);
}

TEST_F(NavMeshAgents, OffMeshOrUnreachableDestinationsLeaveTheAgentInPlace) {
  Floor();
  Box("Island", {30, -0.5f, 0}, {6, 1, 6});
  Bake();
  auto* agent = Agent({-2, 0, 0});
  const glm::vec3 start = agent->transform()->position();
  // Three ways to be out of reach: far from any geometry, on the island (x from 27 to 33, with a
  // gap after the floor's edge at 10), and 50 units above the floor.
  const glm::vec3 targets[] = {{100, 0, 100}, {30, 0, 0}, {0, 50, 0}};
  for (const glm::vec3& target : targets) {
    SCOPED_TRACE(target.x);
    EXPECT_FALSE(agent->SetDestination(target));
    EXPECT_FALSE(agent->hasPath());
    EXPECT_FALSE(agent->pathPending());
    // Without a path the remaining distance is 0, the same as on arrival, so it tells nothing
    // unless hasPath() is checked too.
    EXPECT_EQ(agent->remainingDistance(), 0.0f);
    Step(30);
    EXPECT_LT(glm::length(agent->transform()->position() - start), 1e-3f);
  }
  // Sent away, then off the mesh: it stops instead of carrying on to the old destination.
  ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
  Step(30);
  // The refused request also ends the walk that was under way; the earlier path is not kept as a
  // fallback.
  EXPECT_FALSE(agent->SetDestination({100, 0, 100}));
  Step(60);
  const glm::vec3 stopped = agent->transform()->position();
  Step(30);
  EXPECT_LT(glm::length(agent->transform()->position() - stopped), 1e-3f);
  // The old destination was x = 8, so a stop short of 7 shows that the walk was cut off and did
  // not simply finish.
  EXPECT_LT(stopped.x, 7.0f);
}

TEST_F(NavMeshAgents, WarpJumpsResetPathStopsAndStoppingDistanceHolds) {
  Floor();
  Bake();
  auto* agent = Agent({-8, 0, 0});
  ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
  Step(10);
  // Warp is called in mid-walk so that a path exists for it to drop. The 30 frames after it would
  // show an agent that still heads for x = 8.
  ASSERT_TRUE(agent->Warp({5, 0, 5}));
  EXPECT_FALSE(agent->hasPath());
  EXPECT_NEAR(agent->transform()->position().x, 5, 1e-3f);
  Step(30);
  const glm::vec3 warped = agent->transform()->position();
  EXPECT_LT(glm::length(glm::vec2(warped.x, warped.z) - glm::vec2(5, 5)), 0.05f);
  EXPECT_FALSE(agent->Warp({100, 0, 100}));  // nowhere near the mesh: it stays
  EXPECT_NEAR(agent->transform()->position().x, 5, 0.05f);

  agent->SetStoppingDistance(3);
  // From about (5, 5) to (-5, 5) is 10 units, so with a stopping distance of 3 the agent halts
  // after roughly 7. The lower bound of 2 below catches one that walks on too far.
  ASSERT_TRUE(agent->SetDestination({-5, 0, 5}));
  Step(60 * 8);
  EXPECT_TRUE(agent->hasPath());  // arrived within the stopping distance, path kept
  EXPECT_LE(agent->remainingDistance(), 3.0f);
  EXPECT_GT(agent->remainingDistance(), 2.0f);
  EXPECT_LT(glm::length(agent->velocity()), 0.01f);

  ASSERT_TRUE(agent->SetDestination({5, 0, -5}));
  Step(20);
  agent->ResetPath();
  // These frames let the agent lose its speed before the reference position is taken; the next 30
  // must then show no movement at all.
  Step(60);
  const glm::vec3 p = agent->transform()->position();
  Step(30);
  EXPECT_LT(glm::length(agent->transform()->position() - p), 1e-3f);
  EXPECT_FALSE(agent->hasPath());
}

TEST_F(NavMeshAgents, AgentsAdvanceOnScaledTimeAndHonourIsStopped) {
  Floor();
  Bake();
  auto* agent = Agent({-8, 0, 0});
  ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
  // Frames still run at a time scale of 0, but no scaled time passes in them, so the agent must
  // not leave x = -8.
  engine_.time().timeScale = 0;
  Step(60);
  EXPECT_NEAR(agent->transform()->position().x, -8, 1e-3f);
  engine_.time().timeScale = 1;
  Step(60);
  const float moved = agent->transform()->position().x;
  EXPECT_GT(moved, -6.0f);
  // Stopping holds the agent but keeps its path, unlike ResetPath, so clearing the flag resumes
  // the walk without a new SetDestination.
  agent->SetIsStopped(true);
  Step(60);
  const float held = agent->transform()->position().x;
  Step(30);
  EXPECT_NEAR(agent->transform()->position().x, held, 1e-3f);
  EXPECT_TRUE(agent->hasPath());
  agent->SetIsStopped(false);
  Step(30);
  EXPECT_GT(agent->transform()->position().x, held + 0.5f);
}

TEST_F(NavMeshAgents, AgentsWaitForAMeshAndDisabledAgentsRefuseRequests) {
  auto* agent = Agent({2, 0, 2});
  EXPECT_FALSE(agent->isOnNavMesh());
  // Drops whatever was reported while the agent was created, so that the count below covers the
  // refused SetDestination alone.
  messages.clear();
  EXPECT_FALSE(agent->SetDestination({0, 0, 0}));
  EXPECT_EQ(messages.size(), 1u);
  Floor();
  Bake();
  // No Step runs between Bake and this check: a waiting agent joins a new mesh without needing a
  // frame.
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_TRUE(agent->SetDestination({-2, 0, -2}));
  // Disabling takes the agent off the mesh and drops its path. Enabling it again puts it back on
  // the mesh.
  agent->SetEnabled(false);
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->hasPath());
  const glm::vec3 p = agent->transform()->position();
  Step(30);
  EXPECT_EQ(agent->transform()->position(), p);
  agent->SetEnabled(true);
  EXPECT_TRUE(agent->isOnNavMesh());
}

// A copy wakes where its original stood and is put at its own place within the same call: only
// an agent still off the mesh at the next step is reported, once.
TEST_F(NavMeshAgents, AnAgentThatWokeOffTheMeshIsReportedOnlyWhenItIsStillOffItAtTheNextStep) {
  Floor();
  Bake();
  struct Case {
    const char* name;
    void (*put)(engine::NavMeshAgent*);
    bool onMesh;
  };
  const Case cases[] = {
      {"moved onto the mesh",
       [](engine::NavMeshAgent* a) {
         a->transform()->SetPosition({2, 0, 2});
       },
       true},
      {"warped onto the mesh",
       [](engine::NavMeshAgent* a) {
         EXPECT_TRUE(a->Warp({2, 0, 2}));
       },
       true},
      {"left off the mesh", [](engine::NavMeshAgent*) {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Agents of earlier cases stay in the scene, so the messages are cleared for each case. The
    // agent left off the mesh comes last and cannot add reports to another case.
    messages.clear();
    auto* agent = Agent({50, 0, 50});
    c.put(agent);
    // The agent woke at (50, 50), 40 units past the floor's edge, yet nothing may be reported
    // until a step has run.
    EXPECT_TRUE(messages.empty());
    // Three frames rather than one, so that a report repeated on every frame would give a count
    // above 1.
    Step(3);
    EXPECT_EQ(agent->isOnNavMesh(), c.onMesh);
    const auto offMesh = std::count_if(messages.begin(), messages.end(), [](const std::string& m) {
      return m.find("waits off the mesh") != std::string::npos;
    });
    EXPECT_EQ(offMesh, c.onMesh ? 0 : 1);
    if (c.onMesh) {
      EXPECT_NEAR(agent->transform()->position().x, 2, 1e-3f);
    }
  }
}

TEST_F(NavMeshAgents, CrowdGrowsBeyondItsFirstCapacity) {
  Floor();
  Bake();
  std::vector<engine::NavMeshAgent*> agents;
  for (int i = 0; i < 100; ++i) {
    // Five rows of 20 agents: x runs from -9 to 8.1 and z from -9 to -3. Neighbours stand 0.9
    // apart, more than the 0.6 that two radii of 0.3 take up.
    auto* a = Agent({-9.0f + 0.9f * (i % 20), 0, -9.0f + 1.5f * (i / 20)});
    a->SetRadius(0.3f);
    agents.push_back(a);
  }
  // Agent 10 starts at (0, -9) in the first row, with the other rows between it and its goal, so
  // it has to move through the crowd.
  ASSERT_TRUE(agents[10]->SetDestination({8, 0, 8}));
  for (auto* a : agents) EXPECT_TRUE(a->isOnNavMesh());
  Step(60);
  EXPECT_TRUE(agents[10]->hasPath());
  EXPECT_GT(agents[10]->transform()->position().z, -9.0f + 0.5f);
}

TEST_F(NavMeshAgents, MovingTheTransformTakesTheAgentAlong) {
  Floor();
  Bake();
  // A unit cloned from its template and then put at its spawn point walks from there.
  auto* agent = Agent({-8, 0, -8});
  // The agent has already woken at (-8, -8). The step that follows would show an agent that pulls
  // its transform back there.
  agent->transform()->SetPosition({6, 0, 6});
  Step();
  EXPECT_NEAR(agent->transform()->position().x, 6, 0.05f);
  ASSERT_TRUE(agent->SetDestination({6, 0, -6}));
  Step(30);
  agent->transform()->SetPosition({-6, 0, 6});  // moved while walking: it keeps its destination
  // From (-6, 6) to (6, -6) is about 17 units, so six seconds are enough only at an average of
  // about 2.8 units/s or more.
  Step(60 * 6);
  EXPECT_NEAR(agent->transform()->position().x, 6, 0.3f);
  EXPECT_NEAR(agent->transform()->position().z, -6, 0.3f);
}

}  // namespace
