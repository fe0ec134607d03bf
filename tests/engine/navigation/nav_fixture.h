#pragma once
// A small arena for navigation tests: a 20 x 20 floor with optional walls and islands, baked by
// a NavMeshSurface in the active scene.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/debug.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/runtime/engine.h"

namespace nav_test {

class NavTest : public ::testing::Test {
 protected:
  NavTest() {
    token_ = engine::Debug::OnMessage().Add(
        [this](const std::string& text, engine::LogType type, const engine::Object*) {
          if (type != engine::LogType::Log) messages.push_back(text);
        });
  }
  ~NavTest() override { engine::Debug::OnMessage().Remove(token_); }

  engine::NavMeshSource* Box(const std::string& name, glm::vec3 center, glm::vec3 size,
                             int area = engine::NavMesh::kWalkableArea) {
    auto* go = engine::GameObject::Create(name);
    go->transform()->SetPosition(center);
    auto* s = go->AddComponent<engine::NavMeshSource>();
    s->size = size;
    s->area = area;
    return s;
  }
  // Floor top at y = 0, spanning -10..10 on x and z.
  void Floor() { Box("Floor", {0, -0.5f, 0}, {20, 1, 20}); }
  // A wall across the middle (x = 0), from z = -6 to 6.
  void Wall() { Box("Wall", {0, 1, 0}, {1, 2, 12}, engine::NavMesh::kNotWalkableArea); }
  engine::NavMeshSurface* Bake() {
    auto* go = engine::GameObject::Create("Navigation");
    surface = go->AddComponent<engine::NavMeshSurface>();
    EXPECT_TRUE(surface->BuildNavMesh());
    return surface;
  }
  engine::NavMeshAgent* Agent(glm::vec3 at) {
    auto* go = engine::GameObject::Create("Agent");
    go->transform()->SetPosition(at);
    return go->AddComponent<engine::NavMeshAgent>();
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine_.Step(1.0f / 60.0f);
  }

  std::vector<std::string> messages;  // warnings and errors
  engine::NavMeshSurface* surface = nullptr;
  engine::Engine engine_{[] {
    engine::EngineDef d;
    d.persistentDataPath = ::testing::TempDir() + "/navigation";
    return d;
  }()};

 private:
  engine::EventToken token_ = 0;
};

}  // namespace nav_test
