#pragma once
// The match screens of the start-up scene over a match of the harness: on each device, the match
// window and the search window are built from the scene's own objects under a canvas of a
// 1920 x 1080 screen, a camera looks down on the test arena, and the player's hand is the
// device's engine input (touches on screen positions or on named objects). A device may also
// find its opponent itself: a match-making manager on the loopback relay with recorded services.
// Time advances in the harness's 1/60 s frames.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/ui_bridge.h"
#include "engine/serial/object_tree.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/battle/match/photon_manager.h"
#include "game/screens/match/ui_game.h"
#include "game/screens/match/ui_search_game.h"
#include "game/services/ads_manager.h"
#include "game/services/analytics_manager.h"
#include "game/services/tutorial_manager.h"
#include "tests/common/match_harness.h"
#include "tests/game/battle/match/match_test_support.h"

namespace match_screens_test {

// The text of the label at `path` under the match window, or a note saying there is none.
inline std::string TextAt(game::UIGame* game, const std::string& path) {
  engine::Transform* t = game->transform()->Find(path);
  auto* label = t ? t->gameObject()->GetComponent<engine::Text>() : nullptr;
  return label ? label->text() : "<no label at " + path + ">";
}

// The match screens of one device: its match window under a canvas of its engine, a camera over
// the test arena and the player's hand on that device's screen. Each touch runs one frame of the
// whole harness, so the other devices go on as well.
class DeviceScreens {
 public:
  static constexpr float kFrame = match_harness::MatchWorld::kFrame;

  DeviceScreens(match_harness::MatchWorld& world, match_harness::Device& device)
      : world_(world), device_(device) {}

  // Builds the canvas, the camera and the match window "Game" (call it inside
  // ASSERT_NO_FATAL_FAILURE).
  void Build() {
    device_.Use();
    engine::Engine& e = device_.engine;
    engine::ConnectRenderToUI(e);
    engine::Screen::SetResolution(1920, 1080, true);
    canvas_ = engine::CreateUIObject("UI Canvas", engine::GameObject::Create("UI")->transform());
    canvas_->AddComponent<engine::Canvas>();
    canvas_->AddComponent<engine::GraphicRaycaster>();
    // Looking straight down from above the Blue half of the arena.
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    camera_ = cam->AddComponent<engine::Camera>();
    camera_->SetFieldOfView(60.0f);
    cam->transform()->SetPosition({0.0f, 40.0f, -10.0f});
    cam->transform()->SetEulerAngles({90.0f, 0.0f, 0.0f});
    engine::GameObject* window = SceneWindow("Game");
    ASSERT_NE(window, nullptr);
    game_ = window->GetComponent<game::UIGame>();
    ASSERT_NE(game_, nullptr);
  }

  // A window of the start-up scene (a child of its "UI Canvas"), built under the test's canvas.
  engine::GameObject* SceneWindow(const std::string& name) {
    device_.Use();
    const auto file = engine::Resources::Database().FindFile("scenes/Boot", {".json"});
    EXPECT_TRUE(file.has_value());
    std::ifstream in(*file);
    const nlohmann::json scene = nlohmann::json::parse(in);
    for (const auto& child : scene["roots"][0]["children"][0]["children"]) {
      if (child["name"] != name) continue;
      engine::TreeLoad load = engine::LoadObjectTree(
          device_.engine.world(), child, "Boot/" + name,
          [](const std::string& asset, engine::RefTypeCheck) -> engine::Object* {
            return engine::Resources::Load(asset);
          });
      EXPECT_TRUE(load) << (load.errors.empty() ? "" : load.errors.front());
      if (!load) return nullptr;
      // Adopted as the scene does it (pools cannot be copied), then moved under the canvas.
      engine::World& world = device_.engine.world();
      world.AdoptAsRoot(load.root, world.activeScene(), false);
      load.root->transform()->SetParent(canvas_->transform(), false);
      return load.root;
    }
    ADD_FAILURE() << "the start-up scene has no window " << name;
    return nullptr;
  }

  // The start-up scene's search window on this device.
  game::UISearchGame* BuildSearchWindow() {
    engine::GameObject* window = SceneWindow("SearchGame");
    return window ? window->GetComponent<game::UISearchGame>() : nullptr;
  }
  // A match-making manager on the device's relay client, connecting over the world's loopback
  // relay with recorded services (the player id is the device's user); loading starts at once.
  game::PhotonManager* AddMatchMaking(const std::string& playerId) {
    device_.Use();
    auto* go = engine::GameObject::Create("PhotonManager");
    go->SetActive(false);
    auto* photon = go->AddComponent<game::PhotonManager>();
    auto services = std::make_unique<match_testing::FakeServices>();
    services->playerId = playerId;
    services->client = device_.client.get();
    photon->SetServices(std::move(services));
    photon->SetClient(device_.client);
    photon->SetTransportFactory([this] { return world_.relay.Transport(); });
    go->SetActive(true);
    photon->Load();
    return photon;
  }

  game::UIGame* Game() const { return game_; }
  engine::GameObject* Canvas() const { return canvas_; }
  engine::Camera* Camera() const { return camera_; }

  // [SECTION] the hand
  static glm::vec2 CentreOf(engine::GameObject* go) {
    glm::vec3 c[4];
    engine::AsRectTransform(go->transform())->GetWorldCorners(c);
    return {(c[0].x + c[2].x) / 2.0f, (c[0].y + c[2].y) / 2.0f};
  }
  // The centre of an object of the match window, by its path under the window.
  glm::vec2 CentreOf(const std::string& path) const {
    engine::Transform* t = game_->transform()->Find(path);
    EXPECT_NE(t, nullptr) << path;
    return t ? CentreOf(t->gameObject()) : glm::vec2(-1.0f);
  }
  // Where an arena point shows on the screen.
  glm::vec2 ScreenOf(const glm::vec3& world) const {
    device_.Use();  // the projection reads the device's screen
    return glm::vec2(camera_->WorldToScreenPoint(world));
  }
  void Touch(glm::vec2 at, engine::TouchPhase phase, int finger = 0) {
    device_.engine.input().InjectTouch(finger, at, phase);
    world_.Frame();
  }
  void Tap(glm::vec2 at, int finger = 0) {
    Touch(at, engine::TouchPhase::Began, finger);
    Touch(at, engine::TouchPhase::Ended, finger);
  }
  void Tap(const std::string& path) { Tap(CentreOf(path)); }
  // Press at `from`, move there in steps, release at `to`.
  void Drag(glm::vec2 from, glm::vec2 to, int finger = 0, int steps = 8) {
    Touch(from, engine::TouchPhase::Began, finger);
    for (int i = 1; i <= steps; ++i)
      Touch(from + (to - from) * (static_cast<float>(i) / steps), engine::TouchPhase::Moved,
            finger);
    Touch(to, engine::TouchPhase::Ended, finger);
  }

 private:
  match_harness::MatchWorld& world_;
  match_harness::Device& device_;
  engine::GameObject* canvas_ = nullptr;
  engine::Camera* camera_ = nullptr;
  game::UIGame* game_ = nullptr;
};

// The match screens over one offline device.
class MatchScreensTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = DeviceScreens::kFrame;

  void SetUp() override {
    device_ = &world_.AddOffline();
    screens_.emplace(world_, *device_);
    ASSERT_NO_FATAL_FAILURE(screens_->Build());
    canvas_ = screens_->Canvas();
    camera_ = screens_->Camera();
    game_ = screens_->Game();
    Frames(2);
  }

  engine::GameObject* SceneWindow(const std::string& name) { return screens_->SceneWindow(name); }

  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) world_.Frame();
  }
  void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.999f)); }
  template <class Pred>
  bool RunUntil(Pred done, float seconds = 10.0f) {
    return world_.RunUntil(done, seconds);
  }

  // Loads the match and runs it until it plays.
  void Play() {
    device_->Use();
    device_->manager->Load();
    ASSERT_TRUE(RunUntil([&] { return device_->manager->Playing(); }, 20.0f));
  }

  // [SECTION] the hand (on the device's screen)
  static glm::vec2 CentreOf(engine::GameObject* go) { return DeviceScreens::CentreOf(go); }
  glm::vec2 CentreOf(const std::string& path) const { return screens_->CentreOf(path); }
  glm::vec2 ScreenOf(const glm::vec3& world) const { return screens_->ScreenOf(world); }
  void Touch(glm::vec2 at, engine::TouchPhase phase, int finger = 0) {
    screens_->Touch(at, phase, finger);
  }
  void Tap(glm::vec2 at, int finger = 0) { screens_->Tap(at, finger); }
  void Tap(const std::string& path) { screens_->Tap(path); }
  void Drag(glm::vec2 from, glm::vec2 to, int finger = 0, int steps = 8) {
    screens_->Drag(from, to, finger, steps);
  }

  match_harness::MatchWorld world_;
  match_harness::Device* device_ = nullptr;
  std::optional<DeviceScreens> screens_;
  engine::GameObject* canvas_ = nullptr;
  engine::Camera* camera_ = nullptr;
  game::UIGame* game_ = nullptr;
};

}  // namespace match_screens_test
