#pragma once
// Bundles written into a fresh test folder, and an engine whose folders live there too.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/bundle_format.h"
#include "engine/runtime/engine.h"
#include "tests/common/pump_frames.h"
#include "tests/common/test_dir.h"

namespace bundle_test {

inline std::vector<std::uint8_t> Bytes(std::string_view s) {
  return std::vector<std::uint8_t>(s.begin(), s.end());
}

inline std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteAll(const std::filesystem::path& p, std::string_view bytes) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A model bundle: one template named `templateName` with a child "{hit}".
inline std::string ModelBundle(const std::string& name, std::uint32_t version,
                               const std::string& templateName) {
  engine::BundleWriter w(name, "assets", version);
  w.Add(templateName + ".json",
        Bytes(R"({"name": ")" + name + R"(", "children": [{"name": "{hit}"}]})"), nullptr);
  auto bytes = w.Serialize();
  return std::string(bytes.begin(), bytes.end());
}

inline std::string Sha(const std::string& bytes) {
  return engine::Sha256Hex(
      std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

class EngineFixture : public ::testing::Test {
 protected:
  std::filesystem::path root_ = testing_support::TestDir();
  engine::Engine engine_{[this] {
    std::filesystem::create_directories(root_ / "assets");
    engine::EngineDef d;
    d.persistentDataPath = (root_ / "persistent").string();
    d.assetsPath = (root_ / "assets").string();
    return d;
  }()};

  // Steps frames until `done` holds; bounded in frames and wall time (downloads run on the web
  // worker thread).
  bool PumpUntil(const std::function<bool()>& done, int maxFrames = 5000) {
    return test_support::PumpUntil(engine_, done, {.maxFrames = maxFrames});
  }
};

}  // namespace bundle_test
