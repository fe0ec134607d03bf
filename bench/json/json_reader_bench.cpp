// The bounded reader against the library's plain parse of the same text, which it replaces on
// every outside input (goal: at most 1.1x the plain parse):
//   a cloud-function request body (small, the backend's everyday input)
//   the title data (large, the biggest document the game downloads)
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/json/json_reader.h"

namespace {

const std::string& RequestBody() {
  static const std::string body =
      R"({"functionName": "HatchEgg", "functionParameter": {"incubatorId": "inc-2",)"
      R"( "eggInstanceId": "8F2A61C0", "boost": [1, 2, 3], "useCrystals": false},)"
      R"( "generateEvent": false, "specificRevision": 0})";
  return body;
}

const std::string& TitleData() {
  static const std::string text = [] {
    std::ifstream in(MONSTER_TITLE_DATA, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  return text;
}

void BM_PlainParse_Request(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(RequestBody()));
}
void BM_BoundedRead_Request(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(engine::ReadJson(RequestBody()));
}
void BM_PlainParse_TitleData(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(TitleData()));
  state.SetBytesProcessed(state.iterations() * static_cast<long>(TitleData().size()));
}
void BM_BoundedRead_TitleData(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(engine::ReadJson(TitleData()));
  state.SetBytesProcessed(state.iterations() * static_cast<long>(TitleData().size()));
}

BENCHMARK(BM_PlainParse_Request);
BENCHMARK(BM_BoundedRead_Request);
BENCHMARK(BM_PlainParse_TitleData);
BENCHMARK(BM_BoundedRead_TitleData);

}  // namespace

BENCHMARK_MAIN();
