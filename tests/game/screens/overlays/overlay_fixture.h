#pragma once
// An engine on the game's own assets with the "UI/UI Canvas" object the overlays go under.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/transform.h"
#include "engine/runtime/engine.h"
#include "game/game_types.h"
#include "tests/common/test_dir.h"

namespace overlay_test {

class OverlayTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    game::RegisterAllTypes();
    engine::EngineDef d;
    d.persistentDataPath = testing_support::TestDir("data").string();
    engine_ = std::make_unique<engine::Engine>(d);
    engine::Debug::SetEcho(false);
    token_ = engine::Debug::OnMessage().Add(
        [this](const std::string& m, engine::LogType t, const engine::Object*) {
          if (t == engine::LogType::Error) errors_.push_back(m);
        });
    engine::GameObject* ui = engine::GameObject::Create("UI");
    canvas_ = engine::GameObject::Create("UI Canvas", ui->transform());
  }
  void TearDown() override {
    engine::Debug::OnMessage().Remove(token_);
    engine::Debug::SetEcho(true);
    engine_.reset();
    EXPECT_TRUE(errors_.empty()) << errors_.front();
  }
  // Engine time in whole frames (rounded up, so a deadline is always passed).
  void Advance(float seconds) {
    int frames = static_cast<int>(seconds / kFrame + 0.999f);
    for (int i = 0; i < frames; ++i) engine_->Step(kFrame);
  }
  int CanvasChildren() const { return canvas_->transform()->childCount(); }

  std::unique_ptr<engine::Engine> engine_;
  engine::GameObject* canvas_ = nullptr;
  std::vector<std::string> errors_;
  engine::EventToken token_ = 0;
};

}  // namespace overlay_test
