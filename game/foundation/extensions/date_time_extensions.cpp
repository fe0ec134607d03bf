/*
 * Answers calendar questions by moving a date-time whole days with AddDays and comparing readings.
 * The weekday helpers rest on the Sunday 0 to Saturday 6 numbering, and the week helpers first
 * turn a weekday into its distance from the chosen first day. Day moves keep the time of day and
 * the kind, while SetTime builds a new value from parts. Tests against the present read the
 * device's local clock on each call and do not look at the kind, so their arguments should be
 * local readings.
 */
#include "game/foundation/extensions/date_time_extensions.h"

#include <cstdlib>

#include "game/foundation/extensions/culture_info.h"
#include "game/foundation/extensions/date_time_format.h"

namespace game {
namespace {

int Weekday(const DateTime& value) {
  return static_cast<int>(value.dayOfWeek());
}

// The week of a day, counting from the first week of its year under the rule; days before
// the first week belong to the last week of the year before.
int WeekOf(const DateTime& value, CalendarWeekRule rule, int firstDay) {
  // 1 January 2021 is a Friday. With Monday first and FirstFourDayWeek, intoWeek is 4 and leading
  // is 3, too few days, so week 1 starts at offset 3 and the day lands at -3. The call for 31
  // December 2020 then finds week1Start -2 and day 367, which is week 53.
  const int dayIndex = value.dayOfYear() - 1;                  // 0 for 1 January
  const int jan1 = ((Weekday(value) - dayIndex) % 7 + 7) % 7;  // weekday of 1 January
  const int intoWeek = (jan1 - firstDay + 7) % 7;              // days of its week before it
  if (rule == CalendarWeekRule::FirstDay) return (dayIndex + intoWeek) / 7 + 1;
  // Days of the partial week that starts the year (0 when the year starts on firstDay).
  const int leading = (7 - intoWeek) % 7;
  // The leading part has at most 6 days, so under FirstFullWeek it cannot become week 1.
  const int minDays = rule == CalendarWeekRule::FirstFullWeek ? 7 : 4;
  // Offset of the start of week 1 from 1 January.
  const int week1Start = leading != 0 && leading >= minDays ? leading - 7 : leading;
  const int day = dayIndex - week1Start;
  // Days at the end of December are not moved into week 1 of the next year: 31 December 2024 with
  // Monday first gives 365 / 7 + 1 = 53.
  if (day >= 0) return day / 7 + 1;
  return WeekOf(value.AddDays(-(dayIndex + 1)), rule, firstDay);  // 31 December before
}

}  // namespace

TimeSpan DateTimeExtensions::Elapsed(const DateTime& datetime) {
  // Negative when the given date-time is still to come.
  return DateTime::Now() - datetime;
}

int DateTimeExtensions::WeekOfYear(const DateTime& datetime, CalendarWeekRule weekrule,
                                   DayOfWeek firstDayOfWeek) {
  return WeekOf(datetime, weekrule, static_cast<int>(firstDayOfWeek));
}
int DateTimeExtensions::WeekOfYear(const DateTime& datetime, DayOfWeek firstDayOfWeek) {
  return WeekOfYear(datetime, CalendarWeekRule::FirstDay, firstDayOfWeek);
}
int DateTimeExtensions::WeekOfYear(const DateTime& datetime, CalendarWeekRule weekrule) {
  return WeekOfYear(datetime, weekrule, DayOfWeek::Sunday);
}
int DateTimeExtensions::WeekOfYear(const DateTime& datetime) {
  return WeekOfYear(datetime, CalendarWeekRule::FirstDay, DayOfWeek::Sunday);
}

int DateTimeExtensions::DaysFromFirstDayOfWeek(DayOfWeek current, DayOfWeek firstDayOfWeek) {
  // The difference lies between -6 and 6, so adding 7 once is enough: Sunday in a week from Monday
  // is 0 - 1 + 7 = 6.
  const int days = static_cast<int>(current) - static_cast<int>(firstDayOfWeek);
  return days < 0 ? days + 7 : days;
}

DateTime DateTimeExtensions::GetDateTimeForDayOfWeek(const DateTime& datetime, DayOfWeek day,
                                                     DayOfWeek firstDayOfWeek) {
  // Both days are measured from the same week start, so the result stays in the week of the given
  // date. From a Wednesday, Sunday is 0 - 3 = 3 days back when weeks start on Sunday, but 6 - 2 =
  // 4 days ahead when they start on Monday.
  return datetime.AddDays(DaysFromFirstDayOfWeek(day, firstDayOfWeek) -
                          DaysFromFirstDayOfWeek(datetime.dayOfWeek(), firstDayOfWeek));
}

DateTime DateTimeExtensions::FirstDateTimeOfWeek(const DateTime& datetime,
                                                 DayOfWeek firstDayOfWeek) {
  return datetime.AddDays(-DaysFromFirstDayOfWeek(datetime.dayOfWeek(), firstDayOfWeek));
}

std::string DateTimeExtensions::GetValueOrDefaultToString(const std::optional<DateTime>& datetime,
                                                          std::string_view defaultvalue) {
  return datetime ? DateTimeFormat::ToString(*datetime, CultureInfo::CurrentCulture())
                  : std::string(defaultvalue);
}

std::string DateTimeExtensions::GetValueOrDefaultToString(const std::optional<DateTime>& datetime,
                                                          std::string_view format,
                                                          std::string_view defaultvalue) {
  return datetime ? DateTimeFormat::ToString(*datetime, format, CultureInfo::CurrentCulture())
                  : std::string(defaultvalue);
}

int DateTimeExtensions::MonthDifference(const DateTime& lValue, const DateTime& rValue) {
  // January 2024 against November 2023 gives 12 + 1 - 11 = 2; 31 January against 1 February
  // already counts as 1.
  return std::abs((lValue.year() - rValue.year()) * 12 + lValue.month() - rValue.month());
}

DateTime DateTimeExtensions::Midnight(const DateTime& current) {
  return SetTime(current, 0, 0);
}
DateTime DateTimeExtensions::Noon(const DateTime& current) {
  return SetTime(current, 12, 0);
}
DateTime DateTimeExtensions::SetTime(const DateTime& current, int hour, int minute, int second,
                                     int millisecond) {
  // Only whole parts are passed on, so ticks below a millisecond are dropped as well as the kind.
  return DateTime(current.year(), current.month(), current.day(), hour, minute, second, millisecond,
                  DateTimeKind::Unspecified);
}

DateTime DateTimeExtensions::First(const DateTime& current) {
  return current.AddDays(1 - current.day());
}
DateTime DateTimeExtensions::First(const DateTime& current, DayOfWeek dayOfWeek) {
  const DateTime first = First(current);
  // Next() goes at least one day forward, so a month that opens on the asked weekday has to be
  // caught here or the result would be a week late.
  return first.dayOfWeek() == dayOfWeek ? first : Next(first, dayOfWeek);
}

DateTime DateTimeExtensions::Next(const DateTime& current, DayOfWeek dayOfWeek) {
  int offset = static_cast<int>(dayOfWeek) - Weekday(current);
  // From Friday to Monday the offset is 1 - 5 + 7 = 3; the same weekday gives 0 and becomes 7.
  if (offset <= 0) offset += 7;
  return current.AddDays(offset);
}

DateTime DateTimeExtensions::Last(const DateTime& current) {
  return First(current).AddDays(DateTime::DaysInMonth(current.year(), current.month()) - 1);
}
DateTime DateTimeExtensions::Last(const DateTime& current, DayOfWeek dayOfWeek) {
  const DateTime last = Last(current);
  return last.AddDays(-std::abs(static_cast<int>(dayOfWeek) - Weekday(last)));
}

bool DateTimeExtensions::IsFuture(const DateTime& date, const DateTime& from) {
  // Equal readings are neither future nor past, since both tests are strict.
  return (date - from).count() > 0;
}
bool DateTimeExtensions::IsFuture(const DateTime& date) {
  return IsFuture(date, DateTime::Now());
}
bool DateTimeExtensions::IsPast(const DateTime& date, const DateTime& from) {
  return (date - from).count() < 0;
}
bool DateTimeExtensions::IsPast(const DateTime& date) {
  return IsPast(date, DateTime::Now());
}

bool DateTimeExtensions::IsYesterday(const DateTime& date) {
  // Both sides are cut to midnight, so the time of day plays no part.
  return date.date() == DateTime::Today().AddDays(-1);
}
bool DateTimeExtensions::IsToday(const DateTime& date) {
  return date.date() == DateTime::Today();
}
bool DateTimeExtensions::IsTomorrow(const DateTime& date) {
  return date.date() == DateTime::Today().AddDays(1);
}

double DateTimeExtensions::ToUnixDateTime(const DateTime& time) {
  // A double holds whole numbers exactly up to about 9.0e15, and present dates are near 1.7e16
  // ticks, so the last tick may be rounded.
  return static_cast<double>(time.reading().time_since_epoch().count()) / 1e7;
}

}  // namespace game
