#pragma once
// Calendar shorthands on date-times: elapsed time, week numbers, days of the week, month
// boundaries, fixed times of day, past and future tests and Unix time. "Now" is the device's
// local date-time. Days of the week are numbered Sunday 0 to Saturday 6.
#include <optional>
#include <string>
#include <string_view>

#include "game/foundation/extensions/date_time.h"

namespace game {

// Which week is the first of a year: the one holding 1 January, the first that lies wholly in
// the year, or the first with at least four days in the year. Days before it count in the last
// week of the year before.
enum class CalendarWeekRule { FirstDay, FirstFullWeek, FirstFourDayWeek };

class DateTimeExtensions {
 public:
  static TimeSpan Elapsed(const DateTime& datetime);

  static int WeekOfYear(const DateTime& datetime, CalendarWeekRule weekrule,
                        DayOfWeek firstDayOfWeek);
  // Missing parts come from the invariant culture: first week holds 1 January, weeks start on
  // Sunday.
  static int WeekOfYear(const DateTime& datetime, DayOfWeek firstDayOfWeek);
  static int WeekOfYear(const DateTime& datetime, CalendarWeekRule weekrule);
  static int WeekOfYear(const DateTime& datetime);

  // (current - firstDayOfWeek), plus 7 when negative: 0 to 6.
  static int DaysFromFirstDayOfWeek(DayOfWeek current, DayOfWeek firstDayOfWeek);
  static DateTime GetDateTimeForDayOfWeek(const DateTime& datetime, DayOfWeek day,
                                          DayOfWeek firstDayOfWeek = DayOfWeek::Sunday);
  static DateTime FirstDateTimeOfWeek(const DateTime& datetime,
                                      DayOfWeek firstDayOfWeek = DayOfWeek::Sunday);

  // The culture's general text (current culture), or the default when there is no value.
  static std::string GetValueOrDefaultToString(const std::optional<DateTime>& datetime,
                                               std::string_view defaultvalue);
  static std::string GetValueOrDefaultToString(const std::optional<DateTime>& datetime,
                                               std::string_view format,
                                               std::string_view defaultvalue);

  // |years * 12 + months| between the two; days are ignored.
  static int MonthDifference(const DateTime& lValue, const DateTime& rValue);

  // Fixed times of the same date, kind unspecified. SetTime throws std::out_of_range for a part
  // outside its range.
  static DateTime Midnight(const DateTime& current);
  static DateTime Noon(const DateTime& current);
  static DateTime SetTime(const DateTime& current, int hour, int minute, int second = 0,
                          int millisecond = 0);

  // Month boundaries; time of day (and kind) kept.
  static DateTime First(const DateTime& current);
  static DateTime First(const DateTime& current, DayOfWeek dayOfWeek);
  // Strictly after `current`: 1 to 7 days later.
  static DateTime Next(const DateTime& current, DayOfWeek dayOfWeek);
  static DateTime Last(const DateTime& current);
  // Last(current) moved back by |dayOfWeek - weekday of that last day| days: the asked weekday
  // only when it is not later in the week than the last day's.
  static DateTime Last(const DateTime& current, DayOfWeek dayOfWeek);

  static bool IsFuture(const DateTime& date, const DateTime& from);
  static bool IsFuture(const DateTime& date);
  static bool IsPast(const DateTime& date, const DateTime& from);
  static bool IsPast(const DateTime& date);
  static bool IsYesterday(const DateTime& date);
  static bool IsToday(const DateTime& date);
  static bool IsTomorrow(const DateTime& date);

  // Seconds with fraction since 1970-01-01 00:00:00, reading the clock of `time` as universal
  // time whatever its kind.
  static double ToUnixDateTime(const DateTime& time);
};

class TimeSpanExtensions {
 public:
  static TimeSpan Seconds(int seconds) { return std::chrono::seconds(seconds); }
  static TimeSpan Minutes(int minutes) { return std::chrono::minutes(minutes); }
  static TimeSpan Hours(int hours) { return std::chrono::hours(hours); }
  static TimeSpan Days(int days) { return std::chrono::days(days); }
};

}  // namespace game
