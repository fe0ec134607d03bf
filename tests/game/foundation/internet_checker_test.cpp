/*
 * Runs the connection checker against a real local HTTP server and watches whether the error
 * overlay appears and goes away. Engine time moves only when a test steps frames, while the probes
 * travel over real sockets on another thread. Tests therefore use Advance for spans of engine time
 * and PumpUntil for results that depend on a reply. The default probe address is shared state that
 * the fixture saves and puts back around each test.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "engine/core/debug.h"
#include "engine/core/transform.h"
#include "engine/runtime/engine.h"
#include "game/foundation/controller.h"
#include "game/foundation/internet_checker.h"
#include "game/game_types.h"
#include "game/screens/overlays/ui_internet_error_screen.h"
#include "tests/common/pump_frames.h"
#include "tests/common/test_dir.h"

namespace {

// A health page on 127.0.0.1, a port chosen at run time, answering 200 or 503 as told.
class HealthServer {
 public:
  HealthServer() {
    server_.set_tcp_nodelay(true);
    // One request per connection: no idle keep-alive connection holds up the shutdown.
    server_.set_keep_alive_max_count(1);
    // The handler runs on the server's threads while the test reads and writes the same values,
    // which is why both are atomic. The hit is counted before the reply leaves.
    server_.Get("/health", [this](const httplib::Request&, httplib::Response& res) {
      ++hits_;
      res.status = healthy_ ? 200 : 503;
      res.set_content(healthy_ ? "ok" : "down", "text/plain");
    });
    // Binding happens before the thread starts, so the port is known and Url() is usable once the
    // constructor returns.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // Stopping a server that has not started listening yet would leave its thread waiting.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!server_.is_running() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~HealthServer() { Stop(); }
  void Stop() {
    // Lets a test stop the server early and the destructor call this again without joining twice.
    if (!thread_.joinable()) return;
    // The stop has to come before the join, since the thread stays inside its listen call until
    // then.
    server_.stop();
    thread_.join();
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/health"; }
  int hits() const { return hits_; }
  void SetHealthy(bool healthy) { healthy_ = healthy; }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<int> hits_{0};
  std::atomic<bool> healthy_{true};
};

class InternetCheckerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game::RegisterAllTypes();
    // Taken before a test overwrites the address, which would otherwise carry over into later
    // tests.
    saved_endpoint_ = game::ConnectionCheckSettings::Endpoint();
    engine::EngineDef d;
    d.persistentDataPath = testing_support::TestDir("data").string();
    engine_ = std::make_unique<engine::Engine>(d);
    engine::Debug::SetEcho(false);
    engine::GameObject* ui = engine::GameObject::Create("UI");
    engine::GameObject::Create("UI Canvas", ui->transform());
  }
  void TearDown() override {
    // The engine goes first, so nothing running in it sees the restored address.
    engine_.reset();
    engine::Debug::SetEcho(true);
    game::ConnectionCheckSettings::Endpoint() = saved_endpoint_;
  }
  // Steps frames until `done` holds; bounded in frames and wall-clock time. The probes run on
  // the web worker thread, so the loop yields briefly between frames.
  bool PumpUntil(const std::function<bool()>& done) {
    return test_support::PumpUntil(*engine_, done,
                                   {.maxFrames = 20000, .wall = std::chrono::seconds(20)});
  }
  void Advance(float seconds) {
    // Rounds to whole frames at 60 per second: 2.9 s becomes 174. Adding 0.5 keeps a product just
    // below a whole number from losing a frame.
    for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) engine_->Step(1.0f / 60.0f);
  }
  game::UIInternetErrorScreen& overlay() { return game::UIInternetErrorScreen::Instance(); }

  std::unique_ptr<engine::Engine> engine_;
  std::string saved_endpoint_;
};

TEST_F(InternetCheckerTest, FailingProbesShowTheOverlayAndASuccessHidesIt) {
  HealthServer server;
  server.SetHealthy(false);
  game::ConnectionCheckSettings::Endpoint() = server.Url();  // the default probe page
  // probeUrl is left unset here, so the checker falls back to the shared endpoint.
  auto* checker = engine::GameObject::Create("Checker")->AddComponent<game::InternetChecker>();
  EXPECT_EQ(checker->ProbeAddress(), server.Url());

  // Stops 0.1 s short of the first probe.
  Advance(2.9f);
  EXPECT_EQ(server.hits(), 0) << "the first probe waits 3 s";
  ASSERT_TRUE(PumpUntil([&] { return overlay().IsActive(); }));
  // A single failure is enough to show the overlay; there is no second try first.
  EXPECT_EQ(server.hits(), 1);
  ASSERT_TRUE(PumpUntil([&] { return server.hits() == 2; }));
  // The hit is counted before the engine has the answer, so some more frames let the second
  // failure arrive and be handled.
  Advance(0.5f);
  EXPECT_TRUE(overlay().IsActive()) << "a second failure leaves it shown";
  EXPECT_TRUE(overlay().isShown());

  server.SetHealthy(true);
  ASSERT_TRUE(PumpUntil([&] { return !overlay().IsActive(); }));
  Advance(1.5f);
  EXPECT_FALSE(overlay().isShown());
}

TEST_F(InternetCheckerTest, AnUnreachableProbePageCountsAsNoConnection) {
  HealthServer server;
  std::string url = server.Url();
  server.Stop();  // nothing listens there any more
  auto* checker = engine::GameObject::Create("Checker")->AddComponent<game::InternetChecker>();
  // Setting the address after AddComponent is early enough, because the first probe is still
  // seconds away.
  checker->probeUrl = url;
  ASSERT_TRUE(PumpUntil([&] { return overlay().IsActive(); }));
}

TEST_F(InternetCheckerTest, WithoutAProbeAddressTheOverlayIsLeftAlone) {
  // With this cleared and probeUrl untouched there is nothing to probe. Ten seconds are well past
  // the first wait of 3 s, so the hidden overlay is not just a matter of timing.
  game::ConnectionCheckSettings::Endpoint().clear();
  engine::GameObject::Create("Checker")->AddComponent<game::InternetChecker>();
  Advance(10.0f);
  EXPECT_FALSE(overlay().IsActive());
}

}  // namespace
