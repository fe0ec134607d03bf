/*
 * Writes analytics events and JSON documents to disk and reads them back. The event log grows by
 * one JSON line per event, while a document is replaced as a whole through a temporary file, so a
 * write that fails leaves the earlier content.
 */
#include "platform/analytics/analytics_service.h"
#include "platform/analytics/record_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/common/test_dir.h"

namespace {

TEST(AnalyticsService, EveryEventIsOneJsonLine) {
  analytics::AnalyticsService service(testing_support::TestDir() / "analytics");
  service.Initialize();
  service.AddDesignEvent("OpenEgg:Monster:01-000");
  service.AddDesignEvent("Game:Results:Bot", 1.0f);
  service.AddResourceEvent(analytics::ResourceFlow::Sink, "EC", 0.0f, "EggsSection", "OpenEgg");
  service.AddErrorEvent(analytics::ErrorSeverity::Error, "[Store] Purchase error: x");
  std::ifstream in(service.eventsFile());
  std::vector<nlohmann::json> events;
  // parse() throws on malformed text, so a line that isn't a complete JSON value fails the test.
  for (std::string line; std::getline(in, line);) events.push_back(nlohmann::json::parse(line));
  // Four events are added above and Initialize() accounts for the first line, so the added ones
  // start at index 1.
  ASSERT_EQ(events.size(), 5u);
  EXPECT_FALSE(events[1].contains("value"));
  EXPECT_EQ(events[2].at("value"), 1.0f);
  EXPECT_EQ(events[3].at("flow"), "sink");
  EXPECT_EQ(events[3].at("amount"), 0.0f) << "a zero sink is still sent";
  EXPECT_EQ(events[4].at("severity"), 3);
}

TEST(RecordFile, AWholeDocumentThatCannotBeWrittenKeepsTheOldOne) {
  const auto dir = testing_support::TestDir();
  const auto file = dir / "sub" / "doc.json";
  ASSERT_TRUE(records::WriteWhole(file, "[1]")) << "the folder is made";
  ASSERT_TRUE(records::WriteWhole(file, "[2]"));
  // Blocks the temporary file beside the document (named after the writing process).
  std::filesystem::create_directories(dir / "sub" / ("doc.json.tmp" + std::to_string(::getpid())));
  // A directory already has the temporary file's name, so that file can't be opened and the
  // document isn't touched.
  EXPECT_FALSE(records::WriteWhole(file, "[3]"));
  std::ifstream in(file);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "[2]");
  EXPECT_FALSE(records::AppendJsonLine(dir / "sub", {{"a", 1}})) << "a folder is no log file";
}

}  // namespace
