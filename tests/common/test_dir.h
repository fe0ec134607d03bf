#pragma once
// A fresh folder per test: ctest runs tests in parallel processes, so tests never share one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace testing_support {

inline std::filesystem::path TestDir(const std::string& leaf = {}) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "global";
  for (char& c : name)
    if (c == '/') c = '_';
  auto dir = std::filesystem::path(::testing::TempDir()) / "monster-tests" /
             (name + "." + std::to_string(::getpid()));
  if (!leaf.empty()) dir /= leaf;
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace testing_support
