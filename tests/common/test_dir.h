#pragma once
// A fresh folder per test: ctest runs tests in parallel processes, so tests never share one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>

namespace testing_support {

// The folder of the running test; every call within one test gives the same folder. It starts
// empty: process ids come round again, and a folder left by an earlier run of the same test under
// the same id (a machine whose temporary folder outlives its runs) would otherwise hand this run
// that run's files, such as a bundle cache already full.
inline std::filesystem::path TestDir(const std::string& leaf = {}) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "global";
  for (char& c : name)
    if (c == '/') c = '_';
  static std::map<std::string, std::filesystem::path> made;
  auto [it, fresh] = made.try_emplace(name);
  if (fresh) {
    static const std::string run =
        std::to_string(::getpid()) + "-" +
        std::to_string(std::chrono::system_clock::now().time_since_epoch().count());
    it->second = std::filesystem::path(::testing::TempDir()) / "monster-tests" / (name + "." + run);
    std::error_code ignored;
    std::filesystem::remove_all(it->second, ignored);
  }
  auto dir = it->second;
  if (!leaf.empty()) dir /= leaf;
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace testing_support
