/*
 * Gives each physics test a fresh engine, helpers that create a named object with a collider, and
 * a list of the error messages logged while the test runs.
 */
#pragma once
// An engine with helpers that place colliders, for the physics tests.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/debug.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/engine.h"

namespace physics_test {

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() {
    // Members are constructed before this body runs, so the engine already exists here. The
    // handler captures `this`, so the destructor has to remove it before the members go.
    errorToken_ = engine::Debug::OnMessage().Add(
        [this](const std::string& text, engine::LogType type, const engine::Object*) {
          if (type == engine::LogType::Error) errors.push_back(text);
        });
  }
  ~PhysicsTest() override { engine::Debug::OnMessage().Remove(errorToken_); }

  template <class C>
  C* Place(const std::string& name, glm::vec3 position, int layer = 0) {
    auto* go = engine::GameObject::Create(name);
    go->SetLayer(layer);
    // Layer and position are set before the component is added, so the collider starts out in its
    // final place and needs no sync.
    go->transform()->SetPosition(position);
    return go->AddComponent<C>();
  }
  engine::SphereCollider* Sphere(const std::string& name, glm::vec3 position, float radius,
                                 int layer = 0) {
    auto* c = Place<engine::SphereCollider>(name, position, layer);
    c->SetRadius(radius);
    return c;
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine_.Step(1.0f / 60.0f);
  }

  std::vector<std::string> errors;
  engine::Engine engine_{[] {
    engine::EngineDef d;
    d.persistentDataPath = ::testing::TempDir() + "/physics";
    return d;
  }()};

 private:
  engine::EventToken errorToken_ = 0;
};

}  // namespace physics_test
