#pragma once
// An egg in an incubator: its rank, its hatch moment (Unix seconds, server clock) and its own
// timer, which reports the remaining time every 59 s and the egg's readiness once.
#include <memory>
#include <string>

#include "engine/core/event.h"
#include "engine/routine/routine.h"
#include "game/foundation/extensions/date_time.h"
#include "game/services/json_record.h"

namespace game {

class EggData : public std::enable_shared_from_this<EggData> {
 public:
  struct CustomData {
    int Rank = 0;           // "rank"
    double Hatching = 0.0;  // "hatching": Unix seconds
    int Incubator = 0;      // "incubator"
  };
  using TimeUpdateEvent = std::function<void(const TimeSpan& remaining)>;
  using ReadyToHatchEvent = std::function<void(EggData* egg)>;
  static constexpr float TimerStepSeconds = 59.0f;

  // Use Make: the timer holds the egg only weakly, so it stops once nothing else holds it.
  static std::shared_ptr<EggData> Make(int incubator, int rank, double hatching);
  ~EggData();

  CustomData Data;
  engine::Event<const TimeSpan&> OnTimeUpdate;
  engine::Event<EggData*> OnReadyToHatch;

  TimeSpan RemainingIncubationTime() const;
  TimeSpan TotalIncubationTime() const;
  float IncubationProgress() const;
  bool IsReadyToHatch() const;
  std::string ToString() const;

 private:
  struct Token {};

 public:
  EggData(Token, int incubator, int rank, double hatching);

 private:
  static engine::Routine UpdateTimer(std::weak_ptr<EggData> egg);
  // The first step of the timer, inside construction: true when the egg is ready already.
  bool FirstStep();
};

void from_json(const Json& j, EggData::CustomData& v);
void to_json(Json& j, const EggData::CustomData& v);

}  // namespace game
