/*
 * Derives an egg's whole hatching state from one stored moment, Data.Hatching, compared with the
 * clock at each call, so no countdown is kept. Make builds the egg, checks at once whether it is
 * due and starts the timer coroutine only if it is not. Readiness and progress both rest on
 * RemainingIncubationTime, so a changed Data.Hatching takes effect at their next call.
 */
#include "game/services/egg_data.h"

#include <chrono>
#include <cmath>
#include <sstream>

#include <fmt/format.h>

#include "game/foundation/extensions/number_extensions.h"
#include "game/foundation/runtime_helpers.h"
#include "game/services/playfab_manager.h"
#include "game/services/title_manager.h"

namespace game {
namespace {
// The backend's clock decides; the device's UTC clock is used only when there is no backend
// manager.
DateTime ServerNow() {
  if (PlayFabManager* backend = PlayFabManager::GetInstance()) return backend->CurrentDateTime();
  return DateTime::UtcNow();
}
}  // namespace

std::shared_ptr<EggData> EggData::Make(int incubator, int rank, double hatching) {
  auto egg = std::make_shared<EggData>(Token{}, incubator, rank, hatching);
  if (!egg->FirstStep()) HostCoroutine::Start(UpdateTimer(egg));
  return egg;
}

EggData::EggData(Token, int incubator, int rank, double hatching) {
  Data.Incubator = incubator;
  Data.Rank = rank;
  Data.Hatching = hatching;
}

EggData::~EggData() = default;

bool EggData::FirstStep() {
  if (!IsReadyToHatch()) return false;
  OnReadyToHatch.Raise(this);
  return true;
}

engine::Routine EggData::UpdateTimer(std::weak_ptr<EggData> weak) {
  const engine::WaitForSeconds wait1Minute{TimerStepSeconds};
  while (true) {
    co_await wait1Minute;
    // The strong reference lives for one pass of the loop and is gone before the next wait. Held
    // across the wait, it would keep the egg alive for as long as the timer runs.
    auto egg = weak.lock();
    if (!egg) co_return;
    egg->OnTimeUpdate.Raise(egg->RemainingIncubationTime());
    if (egg->IsReadyToHatch()) {
      egg->OnReadyToHatch.Raise(egg.get());
      co_return;
    }
  }
}

TimeSpan EggData::RemainingIncubationTime() const {
  const DateTime hatch = DoubleExtensions::ToUnixDateTime(Data.Hatching);
  const TimeSpan left = hatch - ServerNow();
  // A moment in the past gives exactly zero, not a negative span: 30 s overdue gives 0.
  // IsReadyToHatch and IncubationProgress test for equality with zero and rely on this.
  return left < TimeSpan::zero() ? TimeSpan::zero() : left;
}

TimeSpan EggData::TotalIncubationTime() const {
  const TitleData* title = TitleManager::GetInstance().Data();
  const float* hours = title ? title->EggHatchingTime.Find(Data.Rank) : nullptr;
  if (!hours) return TimeSpan::zero();
  // Hours may be fractional: 1.5 becomes 5400 s.
  return std::chrono::duration_cast<TimeSpan>(
      std::chrono::duration<double>(static_cast<double>(*hours) * 3600.0));
}

float EggData::IncubationProgress() const {
  const TimeSpan remaining = RemainingIncubationTime();
  if (remaining == TimeSpan::zero()) return 1.0f;
  const TimeSpan total = TotalIncubationTime();
  // An egg whose rank has no hatching time counts as just started.
  if (total <= TimeSpan::zero()) return 0.0f;
  // With 30 minutes left of 2 hours the ratio is 0.25 and the progress 0.75.
  const double ratio = std::chrono::duration<double>(remaining).count() /
                       std::chrono::duration<double>(total).count();
  return 1.0f - static_cast<float>(ratio);
}

bool EggData::IsReadyToHatch() const {
  return RemainingIncubationTime() == TimeSpan::zero();
}

std::string EggData::ToString() const {
  std::ostringstream hatch;
  hatch << DoubleExtensions::ToUnixDateTime(Data.Hatching);
  return fmt::format("{0} Rank: {1}, Hatching: {2}", "EggData", Data.Rank, hatch.str());
}

void from_json(const Json& j, EggData::CustomData& v) {
  ReadKey(j, "rank", v.Rank);
  ReadKey(j, "hatching", v.Hatching);
  ReadKey(j, "incubator", v.Incubator);
}

void to_json(Json& j, const EggData::CustomData& v) {
  j = Json{{"rank", v.Rank}, {"hatching", v.Hatching}, {"incubator", v.Incubator}};
}

}  // namespace game
