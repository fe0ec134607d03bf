#pragma once
// An engine with its web request service, a local HTTP server and a scratch folder.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "engine/net/web_request.h"
#include "engine/net/web_request_system.h"
#include "engine/runtime/engine.h"
#include "tests/common/pump_frames.h"
#include "tests/common/test_dir.h"
#include "tests/engine/net/local_http_server.h"

namespace net_test {

class WebRequestTest : public ::testing::Test {
 protected:
  WebRequestTest() : scratch_(MakeScratch()), engine_(MakeDef(scratch_)) {}
  ~WebRequestTest() override {
    std::error_code ec;
    std::filesystem::remove_all(scratch_, ec);
  }

  engine::WebRequestSystem& net() { return engine_.Service<engine::WebRequestSystem>(); }

  // Steps frames until `done` holds; bounded in frames and in wall-clock time. Between frames
  // it yields briefly: the transfers run on the worker thread, not on engine time.
  bool PumpUntil(const std::function<bool()>& done, int maxFrames = 20000) {
    return test_support::PumpUntil(engine_, done,
                                   {.maxFrames = maxFrames, .wall = std::chrono::seconds(15)});
  }
  bool Run(engine::WebRequest& request) {
    if (!request.isSent()) request.SendWebRequest();
    return PumpUntil([&] { return request.isDone(); });
  }

  std::filesystem::path scratch_;
  LocalHttpServer server_;
  engine::Engine engine_;

 private:
  static std::filesystem::path MakeScratch() { return testing_support::TestDir("scratch"); }
  static engine::EngineDef MakeDef(const std::filesystem::path& scratch) {
    engine::EngineDef def = engine::DefaultEngineDef();
    def.persistentDataPath = (scratch / "data").string();
    return def;
  }
};

}  // namespace net_test
