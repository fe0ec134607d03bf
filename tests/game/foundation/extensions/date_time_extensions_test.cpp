/*
 * Covers the date type, the calendar helpers built on it, and its formatting and parsing by
 * culture. Most tests use fixed dates whose weekdays are known, so the expected results can be
 * checked against a calendar; one group works relative to the current time. Comparing two dates
 * here ignores their kind: dates built without one equal both Utc and Unspecified results, so
 * kind() is checked separately where it matters.
 */
#include "game/foundation/extensions/date_time_extensions.h"

#include <gtest/gtest.h>

#include "game/foundation/extensions/culture_info.h"
#include "game/foundation/extensions/date_time_format.h"
#include "game/foundation/extensions/string_extensions.h"

namespace game {
namespace {

using DTE = DateTimeExtensions;
constexpr auto Sun = DayOfWeek::Sunday;
constexpr auto Mon = DayOfWeek::Monday;
constexpr auto Wed = DayOfWeek::Wednesday;
constexpr auto Fri = DayOfWeek::Friday;

TEST(DateTime, PartsAndValidation) {
  const DateTime t(2026, 12, 29, 7, 56, 29, 123, DateTimeKind::Utc);
  EXPECT_EQ(t.year(), 2026);
  EXPECT_EQ(t.month(), 12);
  EXPECT_EQ(t.day(), 29);
  EXPECT_EQ(t.hour(), 7);
  EXPECT_EQ(t.minute(), 56);
  EXPECT_EQ(t.second(), 29);
  EXPECT_EQ(t.millisecond(), 123);
  EXPECT_EQ(t.dayOfWeek(), DayOfWeek::Tuesday);
  // 2026 has 365 days and two of them follow 29 December, which gives 363.
  EXPECT_EQ(t.dayOfYear(), 363);
  // A date before 1970 must still give a proper weekday: 1 January 1970 was a Thursday, so the day
  // before is a Wednesday.
  EXPECT_EQ(DateTime(1969, 12, 31, 23).dayOfWeek(), Wed);
  // 2026 is not a leap year, so 29 February is refused, while the same day in 2024 is accepted
  // below.
  EXPECT_THROW(DateTime(2026, 2, 29), std::out_of_range);
  EXPECT_THROW(DateTime(2026, 1, 1, 24), std::out_of_range);
  EXPECT_NO_THROW(DateTime(2024, 2, 29));
}

TEST(DateTimeExtensions, WeeksAndWeekdays) {
  // Counted forward from Monday, Sunday is six days on and Friday four.
  EXPECT_EQ(DTE::DaysFromFirstDayOfWeek(Sun, Mon), 6);
  EXPECT_EQ(DTE::DaysFromFirstDayOfWeek(Fri, Mon), 4);
  const DateTime sunday(2026, 1, 4, 9, 30);
  // 4 January 2026 is a Sunday. With weeks starting on Monday, its week began six days earlier, in
  // the previous year; the time of day is kept.
  EXPECT_EQ(DTE::FirstDateTimeOfWeek(sunday, Mon), DateTime(2025, 12, 29, 9, 30));
  EXPECT_EQ(DTE::FirstDateTimeOfWeek(sunday), sunday);
  EXPECT_EQ(DTE::GetDateTimeForDayOfWeek(sunday, Wed), DateTime(2026, 1, 7, 9, 30));
  // The Monday week began on 29 December, so its Wednesday is the 31st, whereas the Sunday week
  // above gives 7 January.
  EXPECT_EQ(DTE::GetDateTimeForDayOfWeek(sunday, Wed, Mon), DateTime(2025, 12, 31, 9, 30));

  // FirstDay puts 1 January in week 1, so Sunday the 4th opens week 2. FirstFourDayWeek needs four
  // days in the new year: Thursday to Sunday in 2026 is enough, but Friday to Sunday in 2027 is
  // not, so that date stays in week 53. FirstFullWeek needs seven days, so 1 January 2026 still
  // counts as week 52 of the year before.
  struct Case {
    DateTime date;
    CalendarWeekRule rule;
    DayOfWeek first;
    int week;
  };
  // 1 January 2026 is a Thursday, 1 January 2027 a Friday.
  const Case weeks[] = {
      {DateTime(2026, 1, 1), CalendarWeekRule::FirstDay, Sun, 1},
      {DateTime(2026, 1, 4), CalendarWeekRule::FirstDay, Sun, 2},
      {DateTime(2026, 12, 31), CalendarWeekRule::FirstDay, Sun, 53},
      {DateTime(2026, 1, 1), CalendarWeekRule::FirstFourDayWeek, Mon, 1},
      {DateTime(2026, 1, 5), CalendarWeekRule::FirstFourDayWeek, Mon, 2},
      {DateTime(2027, 1, 1), CalendarWeekRule::FirstFourDayWeek, Mon, 53},
      {DateTime(2026, 1, 1), CalendarWeekRule::FirstFullWeek, Sun, 52},
      {DateTime(2026, 1, 4), CalendarWeekRule::FirstFullWeek, Sun, 1},
  };
  for (const auto& c : weeks) {
    EXPECT_EQ(DTE::WeekOfYear(c.date, c.rule, c.first), c.week)
        << c.date << " rule " << static_cast<int>(c.rule);
  }
  EXPECT_EQ(DTE::WeekOfYear(DateTime(2026, 1, 4)), 2);
}

TEST(DateTimeExtensions, MonthBoundaries) {
  // Month boundaries are counted, not days: one day apart gives 1 here. The order of the arguments
  // does not matter, and November to February counts 3 across the year end.
  EXPECT_EQ(DTE::MonthDifference(DateTime(2026, 1, 31), DateTime(2026, 2, 1)), 1);
  EXPECT_EQ(DTE::MonthDifference(DateTime(2026, 3, 1), DateTime(2026, 1, 1)), 2);
  EXPECT_EQ(DTE::MonthDifference(DateTime(2025, 11, 1), DateTime(2026, 2, 1)), 3);

  const DateTime mid(2026, 6, 17, 8, 15, 0, 0, DateTimeKind::Utc);  // a Wednesday
  EXPECT_EQ(DTE::First(mid), DateTime(2026, 6, 1, 8, 15));
  EXPECT_EQ(DTE::First(mid).kind(), DateTimeKind::Utc);
  EXPECT_EQ(DTE::First(mid, Mon), DateTime(2026, 6, 1, 8, 15));  // June 2026 starts on a Monday
  // The first Friday on or after 1 June, which is a Monday, is the 5th.
  EXPECT_EQ(DTE::First(mid, Fri), DateTime(2026, 6, 5, 8, 15));
  EXPECT_EQ(DTE::Next(mid, Wed), DateTime(2026, 6, 24, 8, 15));  // same weekday: a week later
  EXPECT_EQ(DTE::Next(mid, Fri), DateTime(2026, 6, 19, 8, 15));
  EXPECT_EQ(DTE::Last(mid), DateTime(2026, 6, 30, 8, 15));
  EXPECT_EQ(DTE::Last(DateTime(2024, 2, 10)), DateTime(2024, 2, 29));
  // June 2026 ends on a Tuesday: asked for Friday it goes back three days, to the Saturday.
  EXPECT_EQ(DTE::Last(mid, Fri), DateTime(2026, 6, 27, 8, 15));
  EXPECT_EQ(DTE::Last(mid, Mon), DateTime(2026, 6, 29, 8, 15));
}

TEST(DateTimeExtensions, FixedTimesAndUnixTime) {
  const DateTime utc(2026, 3, 4, 17, 45, 10, 0, DateTimeKind::Utc);
  EXPECT_EQ(DTE::Midnight(utc), DateTime(2026, 3, 4));
  // Midnight and Noon drop the Utc kind, whereas First above keeps it.
  EXPECT_EQ(DTE::Midnight(utc).kind(), DateTimeKind::Unspecified);
  EXPECT_EQ(DTE::Noon(utc), DateTime(2026, 3, 4, 12));
  EXPECT_EQ(DTE::Noon(utc).kind(), DateTimeKind::Unspecified);
  EXPECT_EQ(DTE::SetTime(utc, 1, 2, 3, 4), DateTime(2026, 3, 4, 1, 2, 3, 4));
  // An hour of 25 throws instead of rolling over into the next day.
  EXPECT_THROW(DTE::SetTime(utc, 25, 0), std::out_of_range);

  EXPECT_DOUBLE_EQ(DTE::ToUnixDateTime(DateTime(1970, 1, 2)), 86400.0);
  // The clock reading is used as it stands, with no shift for the Local kind, so the result is 1.5
  // in whatever time zone the test runs.
  EXPECT_DOUBLE_EQ(DTE::ToUnixDateTime(DateTime(1970, 1, 1, 0, 0, 1, 500, DateTimeKind::Local)),
                   1.5);
  EXPECT_EQ(TimeSpanExtensions::Minutes(2), TimeSpanExtensions::Seconds(120));
  EXPECT_EQ(TimeSpanExtensions::Days(1), TimeSpanExtensions::Hours(24));
}

TEST(DateTimeExtensions, RelativeToNow) {
  // Taken once and used with margins of an hour, so the time the test itself needs cannot change
  // the answers.
  const DateTime now = DateTime::Now();
  EXPECT_TRUE(DTE::IsFuture(now + TimeSpanExtensions::Hours(1)));
  EXPECT_TRUE(DTE::IsPast(now - TimeSpanExtensions::Hours(1)));
  // The second argument replaces the current time. The comparison is strict: a moment is neither
  // future nor past relative to itself.
  EXPECT_FALSE(DTE::IsFuture(now, now));
  EXPECT_FALSE(DTE::IsPast(now, now));
  EXPECT_TRUE(DTE::IsToday(DateTime::Today() + TimeSpanExtensions::Hours(23)));
  // One second before today's midnight is already yesterday, and exactly one day after that
  // midnight is already tomorrow.
  EXPECT_TRUE(DTE::IsYesterday(DateTime::Today() - TimeSpanExtensions::Seconds(1)));
  EXPECT_TRUE(DTE::IsTomorrow(DateTime::Today() + TimeSpanExtensions::Days(1)));
  EXPECT_GE(DTE::Elapsed(now).count(), 0);
  // Elapsed is the current time minus the argument, so a moment still to come gives a negative
  // span.
  EXPECT_LT(DTE::Elapsed(now + TimeSpanExtensions::Hours(1)).count(), 0);
}

TEST(DateTimeFormat, TextsInTheCultures) {
  const DateTime t(2026, 1, 2, 15, 4, 5, 678);
  const auto en = CultureInfo::GetCultureInfo("en-US");
  const auto es = CultureInfo::GetCultureInfo("es-ES");
  const auto& inv = CultureInfo::InvariantCulture();
  EXPECT_EQ(DateTimeFormat::ToString(t, inv), "01/02/2026 15:04:05");
  EXPECT_EQ(DateTimeFormat::ToString(t, es), "2/1/2026, 15:04:05");
  EXPECT_NE(DateTimeFormat::ToString(t, en).find("1/2/2026"), std::string::npos);
  // Four f's ask for four fraction digits, so 678 ms is written as 6780.
  EXPECT_EQ(DateTimeFormat::ToString(t, "dd/MM/yyyy HH:mm:ss:ffff", inv),
            "02/01/2026 15:04:05:6780");
  // The quotes make "de" plain text; unquoted, its d would be read as a day field.
  EXPECT_EQ(DateTimeFormat::ToString(t, "dddd d 'de' MMMM", es), "viernes 2 de enero");
  EXPECT_EQ(DateTimeFormat::ToString(t, "hh:mm tt", en), "03:04 PM");
  // The escaped T and the letters xx are joined in one quoted run, because ICU reads an unquoted x
  // as a time zone field.
  EXPECT_EQ(DateTimeFormat::ToIcuPattern("yyyy-MM-dd\\Txx"), "yyyy-MM-dd'Txx'");

  EXPECT_EQ(DTE::GetValueOrDefaultToString(std::nullopt, "never"), "never");
  EXPECT_EQ(DTE::GetValueOrDefaultToString(t, "yyyy", "never"), "2026");
}

TEST(DateTimeFormat, ParsesCultureAndIsoTexts) {
  struct Case {
    const char* culture;
    const char* text;
    // Text that cannot be read is expected to give an empty optional, not an exception.
    std::optional<DateTime> value;
  };
  const Case cases[] = {
      {"en-US", "1/2/2026", DateTime(2026, 1, 2)},
      {"es-ES", "2/1/2026", DateTime(2026, 1, 2)},
      {"es-ES", "2/1/2026 15:04:05", DateTime(2026, 1, 2, 15, 4, 5)},
      {"en-US", "1/2/2026, 3:04 PM", DateTime(2026, 1, 2, 15, 4)},
      {"en-US", "January 2, 2026", DateTime(2026, 1, 2)},
      {"", "2026-01-02T15:04:05", DateTime(2026, 1, 2, 15, 4, 5)},
      {"", " 2026-01-02 ", DateTime(2026, 1, 2)},
      {"", "01/02/2026 15:04:05", DateTime(2026, 1, 2, 15, 4, 5)},
      {"en-US", "13/45/2026", std::nullopt},
      {"en-US", "tomorrow", std::nullopt},
      {"en-US", "", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DateTimeFormat::Parse(c.text, CultureInfo::GetCultureInfo(c.culture)), c.value)
        << c.culture << " \"" << c.text << "\"";
  }
  // StringExtensions reads the current culture and falls back to the default.
  EXPECT_EQ(StringExtensions::ToDateTime("nope", DateTime(2000, 1, 1)), DateTime(2000, 1, 1));
  EXPECT_EQ(StringExtensions::ToDateTime("2026-05-06"), DateTime(2026, 5, 6));
}

}  // namespace
}  // namespace game
