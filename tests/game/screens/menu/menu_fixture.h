#pragma once
// The start-up scene booted on the embedded backend with a fresh account, and a player's hand:
// taps, drags and typing go through the engine's input onto named objects of the canvas.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/assets/scene_manager.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/render/ui_bridge.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/time.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/loader_manager.h"
#include "game/game_types.h"
#include "game/screens/menu/ui_player_name_selector.h"
#include "game/services/backend_session.h"
#include "game/services/playfab_manager.h"
#include "game/services/service_hooks.h"
#include "platform/backend/embedded_backend.h"
#include "server/backend/backend_service.h"
#include "server/backend/player_state.h"
#include "server/backend/sqlite_storage.h"
#include "tests/common/test_dir.h"

namespace menu_test {

// The menu's bar (balances, player header, page buttons).
inline const std::string kBar = "UI/UI Canvas/Menu/Bar/";

class MenuTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override { StartEngine(); }
  void StartEngine() {
    engine::EngineDef def;
    def.persistentDataPath = testing_support::TestDir().string();
    engine_ = std::make_unique<engine::Engine>(def);
    game::RegisterAllTypes();
    engine::ConnectRenderToUI(*engine_);
    engine::Debug::SetEcho(std::getenv("MENU_TEST_ECHO") != nullptr);
    token_ = engine::Debug::OnMessage().Add(
        [this](const std::string& m, engine::LogType t, const engine::Object*) {
          if (t != engine::LogType::Log) errors_.push_back(m);
        });
  }
  void TearDown() override {
    engine::Debug::OnMessage().Remove(token_);
    engine::Debug::SetEcho(true);
    engine_.reset();
    embedded_.reset();
  }

  // Runs the embedded backend on a clock the test controls: the server's "now" is the test's
  // start plus the engine time stepped so far, so a long engine step moves the server's and
  // the game's clocks together (a device that slept). Call before Boot.
  void UseSettableServerClock() {
    const double base =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    auto session = game::DefaultBackendSessionDef();
    backend::EmbeddedBackendDef def;
    def.dataDir = session.dataDir;
    def.contentDir = session.contentDir;
    def.clock = [this, base] { return base + clock_before_ + elapsed_.load(); };
    embedded_ = std::make_unique<backend::EmbeddedBackend>(def);
    game::BackendSession::Current().StartWith(embedded_->transport(),
                                              embedded_->baseUrl() + "/health");
  }

  // The game starts again on the same device (same persistent data, same account), with the
  // backend on the settable clock, and runs to its menu.
  void Reboot() {
    clock_before_ += elapsed_.load();
    elapsed_ = 0.0;
    TearDown();
    StartEngine();
    UseSettableServerClock();
    Boot();
    Advance(1.5f);
  }

  // The embedded backend's database, opened beside it (tests seed and read it).
  std::unique_ptr<backend::server::SqliteStorage> ServerStorage() const {
    backend::server::SqliteStorageDef def = backend::server::DefaultSqliteStorageDef();
    def.path =
        (std::filesystem::path(engine_->def().persistentDataPath) / "backend" / "backend.sqlite")
            .string();
    return std::make_unique<backend::server::SqliteStorage>(def);
  }
  // Changes the player's records on the server in one transaction, as a cloud function would.
  void EditPlayerOnServer(const std::function<void(backend::server::PlayerState&)>& edit) {
    auto storage = ServerStorage();
    auto tx = storage->Begin(true);
    backend::server::PlayerState player(*tx, embedded_->service().seed(), PlayerId(), "", 0);
    edit(player);
    player.Save();
    tx->Commit();
  }
  static std::string PlayerId() { return game::PlayFabManager::GetInstance()->PlayerID(); }

  // One engine frame; the server clock follows the engine's real time.
  void Step(float dt) {
    engine_->Step(dt);
    elapsed_ = engine::Time::realtimeSinceStartup();
  }
  // Long waits in the engine's largest frames (scaled time never runs ahead of real time).
  void FastForward(double seconds) {
    const float dt = 1.0f / 3.0f;
    for (double t = 0; t < seconds; t += dt) Step(dt);
  }

  // Loads the start-up scene and runs it until every loader is loaded.
  void Boot() {
    ASSERT_NE(engine::SceneManager::LoadScene("Boot"), nullptr) << Errors();
    ASSERT_TRUE(Pump([] {
      game::LoaderManager* m = game::LoaderManager::GetInstance();
      return m && m->Loaded();
    })) << "start-up did not finish";
  }
  // Boot, wait the second the loading window stays at 100 %, then give the new account the
  // name its popup asks for.
  void BootToMenu() {
    Boot();
    Advance(1.5f);
    auto popups = engine::FindObjectsOfType<game::UIPlayerNameSelector>();
    ASSERT_EQ(popups.size(), 1u);
    Type(popups.front()->inputField.Get(), "Tester");
    Tap(popups.front()->acceptButton.Get());
    ASSERT_TRUE(
        Pump([] { return engine::FindObjectsOfType<game::UIPlayerNameSelector>().empty(); }));
  }

  // Frames until `done` holds. The embedded backend answers on worker threads, so frames give
  // them a moment; bounded in frames and in wall time.
  bool Pump(const std::function<bool()>& done, int maxFrames = 60 * 600) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Step(kFrame);
      if (std::chrono::steady_clock::now() > deadline) break;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return done();
  }
  void Advance(float seconds) {
    const int frames = static_cast<int>(seconds / kFrame + 0.999f);
    for (int i = 0; i < frames; ++i) Step(kFrame);
  }

  // The object at a path ("UI/UI Canvas/Menu/Bar/Home Button") or by name anywhere.
  static engine::GameObject* Object(const std::string& pathOrName) {
    if (engine::GameObject* go = engine::GameObject::Find(pathOrName)) return go;
    return nullptr;
  }
  // Centre of the object's rectangle on the screen.
  static glm::vec2 ScreenCentre(engine::GameObject* go) {
    glm::vec3 corners[4];
    engine::AsRectTransform(go->transform())->GetWorldCorners(corners);
    return glm::vec2((corners[0] + corners[2]) * 0.5f);
  }
  void Touch(glm::vec2 p, engine::TouchPhase phase) { engine_->input().InjectTouch(0, p, phase); }
  void TapAt(glm::vec2 p) {
    Touch(p, engine::TouchPhase::Began);
    Step(kFrame);
    Touch(p, engine::TouchPhase::Ended);
    Step(kFrame);
  }
  void Tap(const std::string& path) {
    engine::GameObject* go = Object(path);
    ASSERT_NE(go, nullptr) << path;
    TapAt(ScreenCentre(go));
  }
  void Tap(engine::Component* c) {
    ASSERT_NE(c, nullptr);
    TapAt(ScreenCentre(c->gameObject()));
  }
  // Press at `from`, move in `steps` frames to `to`, release there.
  void Drag(glm::vec2 from, glm::vec2 to, int steps = 6) {
    Touch(from, engine::TouchPhase::Began);
    Step(kFrame);
    for (int i = 1; i <= steps; ++i) {
      Touch(from + (to - from) * (static_cast<float>(i) / steps), engine::TouchPhase::Moved);
      Step(kFrame);
    }
    Touch(to, engine::TouchPhase::Ended);
    Step(kFrame);
  }
  // Taps the field, then types: the platform's text input hands the frame's typed text to the
  // field being edited; Backspace comes from the keyboard.
  void Type(engine::InputField* field, const std::string& text) {
    TapAt(ScreenCentre(field->gameObject()));
    engine_->input().InjectText(text);
    Step(kFrame);
  }
  void Erase(int count) {
    for (int i = 0; i < count; ++i) {
      engine_->input().InjectKey(engine::KeyCode::Backspace, true);
      Step(kFrame);
      engine_->input().InjectKey(engine::KeyCode::Backspace, false);
      Step(kFrame);
    }
  }

  // The embedded backend's own database, opened beside it as a second connection: what the
  // server holds, written and read without the client.
  std::unique_ptr<backend::server::SqliteStorage> BackendStorage() const {
    const auto dir = std::filesystem::path(engine_->def().persistentDataPath) / "backend";
    std::filesystem::create_directories(dir);
    backend::server::SqliteStorageDef def = backend::server::DefaultSqliteStorageDef();
    def.path = (dir / "backend.sqlite").string();
    return std::make_unique<backend::server::SqliteStorage>(def);
  }

  std::string Errors() const {
    std::string all;
    for (const auto& e : errors_) all += e + "\n";
    return all;
  }

  std::unique_ptr<backend::EmbeddedBackend> embedded_;
  std::unique_ptr<engine::Engine> engine_;
  std::atomic<double> elapsed_{0.0};
  double clock_before_ = 0.0;
  std::vector<std::string> errors_;
  engine::EventToken token_ = 0;
};

}  // namespace menu_test
