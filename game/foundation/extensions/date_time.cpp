/*
 * Builds date-times from parts or from the system clock and takes them apart again. A value is one
 * count of 100 ns ticks since 1970-01-01 00:00 on its own clock, and its kind is a label that no
 * calculation here reads. The year, month and day getters go through yearMonthDay() and the clock
 * getters through timeOfDay(); both split the count at midnight with floor. The parts constructor
 * checks its ranges, while a value built from a reading is stored as it is.
 */
#include "game/foundation/extensions/date_time.h"

#include <fmt/format.h>
#include <unicode/timezone.h>

#include <memory>
#include <stdexcept>

namespace game {
namespace {

using std::chrono::days;
using std::chrono::floor;

// Asks ICU for the offset at this very instant, so daylight saving counts: a zone one hour ahead
// gives 3600000 + 3600000 ms in summer. If ICU fails the offset is 0 and local time reads the same
// as universal time.
std::chrono::milliseconds LocalOffset(std::chrono::system_clock::time_point utc) {
  // The device's zone, read once per run (the zone does not change under a running game).
  static const std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createDefault());
  int32_t raw = 0, dst = 0;
  UErrorCode status = U_ZERO_ERROR;
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(utc.time_since_epoch());
  zone->getOffset(static_cast<UDate>(ms.count()), false, raw, dst, status);
  if (U_FAILURE(status)) return std::chrono::milliseconds(0);
  return std::chrono::milliseconds(raw + dst);
}

}  // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : kind_(kind) {
  // The month is tested before DaysInMonth is called and || stops at the first failure, so a month
  // such as 13 does not reach the calendar code.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
      second < 0 || second > 59 || millisecond < 0 || millisecond > 999) {
    throw std::out_of_range(
        "Year, Month, and Day parameters describe an un-representable DateTime.");
  }
  const std::chrono::year_month_day ymd{std::chrono::year(year),
                                        std::chrono::month(static_cast<unsigned>(month)),
                                        std::chrono::day(static_cast<unsigned>(day))};
  reading_ = Reading(std::chrono::local_days(ymd).time_since_epoch()) + std::chrono::hours(hour) +
             std::chrono::minutes(minute) + std::chrono::seconds(second) +
             std::chrono::milliseconds(millisecond);
}

DateTime DateTime::UtcNow() {
  const auto now = std::chrono::system_clock::now();
  return DateTime(Reading(std::chrono::duration_cast<Ticks>(now.time_since_epoch())),
                  DateTimeKind::Utc);
}

DateTime DateTime::Now() {
  const auto now = std::chrono::system_clock::now();
  // The offset goes into the reading itself: at 12:00 universal time with an offset of two hours
  // the reading is 14:00.
  return DateTime(
      Reading(std::chrono::duration_cast<Ticks>(now.time_since_epoch() + LocalOffset(now))),
      DateTimeKind::Local);
}

DateTime DateTime::Today() {
  return Now().date();
}

int DateTime::DaysInMonth(int year, int month) {
  const std::chrono::year_month_day_last last{std::chrono::year(year) /
                                              std::chrono::month(static_cast<unsigned>(month)) /
                                              std::chrono::last};
  return static_cast<int>(static_cast<unsigned>(last.day()));
}

std::chrono::year_month_day DateTime::yearMonthDay() const {
  // A plain cast would round towards zero; with floor, one tick before 1970 falls on 1969-12-31
  // and not on 1970-01-01.
  return std::chrono::year_month_day(floor<days>(reading_));
}
int DateTime::year() const {
  return static_cast<int>(yearMonthDay().year());
}
int DateTime::month() const {
  return static_cast<int>(static_cast<unsigned>(yearMonthDay().month()));
}
int DateTime::day() const {
  return static_cast<int>(static_cast<unsigned>(yearMonthDay().day()));
}

TimeSpan DateTime::timeOfDay() const {
  return reading_ - floor<days>(reading_);
}
int DateTime::hour() const {
  return static_cast<int>(std::chrono::duration_cast<std::chrono::hours>(timeOfDay()).count());
}
int DateTime::minute() const {
  // 13:45 is 825 whole minutes after midnight, and 825 % 60 leaves 45.
  return static_cast<int>(std::chrono::duration_cast<std::chrono::minutes>(timeOfDay()).count() %
                          60);
}
int DateTime::second() const {
  return static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(timeOfDay()).count() %
                          60);
}
int DateTime::millisecond() const {
  return static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(timeOfDay()).count() % 1000);
}

DayOfWeek DateTime::dayOfWeek() const {
  // c_encoding() counts from Sunday 0 to Saturday 6, so the cast holds only while DayOfWeek keeps
  // that order.
  return static_cast<DayOfWeek>(std::chrono::weekday(floor<days>(reading_)).c_encoding());
}

int DateTime::dayOfYear() const {
  const auto ymd = yearMonthDay();
  const std::chrono::local_days jan1{ymd.year() / std::chrono::January / 1};
  return static_cast<int>((floor<days>(reading_) - jan1).count()) + 1;
}

DateTime DateTime::date() const {
  return DateTime(floor<days>(reading_), kind_);
}

std::string DateTime::ToIsoString() const {
  // The ticks within the second need all seven digits: 5 ms is 50000 ticks and must print as
  // .0050000.
  const auto ticks = (reading_ - floor<std::chrono::seconds>(reading_)).count();
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}.{:07}", year(), month(), day(), hour(),
                     minute(), second(), ticks);
}

}  // namespace game
