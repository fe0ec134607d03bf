// The string helpers labels call every time their text changes: mark-up stripping and number
// texts (the goal: at most 1 us for a 100-character text).
#include <benchmark/benchmark.h>

#include <string>

#include "game/foundation/extensions/number_extensions.h"
#include "game/foundation/extensions/string_extensions.h"

namespace {

// 100 characters of label mark-up.
const std::string kMarkup =
    "<b>Level 12</b> <color=#FFCC00>Forest</color> titan: <i>12,500</i> hp, <size=20>+35%</size> "
    "ok";

// The label takes the length from the string itself, so it stays right when the text is edited.
void BM_StripHtml(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(game::StringExtensions::StripHtml(kMarkup));
  state.SetLabel(std::to_string(kMarkup.size()) + " chars");
}
BENCHMARK(BM_StripHtml);

// The first number grows with each call, so the arguments are never the same twice in a row.
void BM_FormatWithNumbers(benchmark::State& state) {
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        game::StringExtensions::FormatWith("{0} / {1} ({2:.1f}%)", ++i, 500, 37.25));
  }
}
BENCHMARK(BM_FormatWithNumbers);

// The increment comes before the remainder, so inputs run 1 to 4999, then 0. The largest is 83
// minutes 19 seconds, so values past the hour are measured too.
void BM_SecondsToMMSS(benchmark::State& state) {
  int s = 0;
  for (auto _ : state) benchmark::DoNotOptimize(game::IntExtensions::SecondsToMMSS(++s % 5000));
}
BENCHMARK(BM_SecondsToMMSS);

void BM_ToHex(benchmark::State& state) {
  float v = 0;
  for (auto _ : state) benchmark::DoNotOptimize(game::FloatExtensions::ToHex(v += 0.5f));
}
BENCHMARK(BM_ToHex);

// The price is parsed once, outside the loop, so only the formatting is timed.
void BM_ToCurrency(benchmark::State& state) {
  const game::Decimal price = game::Decimal::Parse("1234.5").value();
  for (auto _ : state)
    benchmark::DoNotOptimize(game::DecimalExtensions::ToCurrency(price, "es-ES"));
}
BENCHMARK(BM_ToCurrency);

// The text is longer than 40 characters, so the limit takes effect; position 40 falls inside the
// closing colour tag.
void BM_Truncate(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(game::StringExtensions::Truncate(kMarkup, 40));
}
BENCHMARK(BM_Truncate);

}  // namespace
