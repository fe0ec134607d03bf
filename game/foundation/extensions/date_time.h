#pragma once
// A calendar date with a time of day to 100 ns and a kind (local, universal or unspecified).
// The value is the clock reading: two date-times compare and subtract by their readings, whatever
// their kinds. Durations (TimeSpan) are counts of 100 ns ticks.
#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>

namespace game {

using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
using TimeSpan = Ticks;

enum class DateTimeKind { Unspecified, Utc, Local };
enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class DateTime {
 public:
  using Reading = std::chrono::local_time<Ticks>;

  // 1970-01-01 00:00:00, unspecified.
  DateTime() = default;
  // Throws std::out_of_range when a part lies outside its range (month 1..12, day within the
  // month, hour 0..23, minute and second 0..59, millisecond 0..999, year 1..9999).
  DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
           int millisecond = 0, DateTimeKind kind = DateTimeKind::Unspecified);
  explicit DateTime(Reading reading, DateTimeKind kind = DateTimeKind::Unspecified)
      : reading_(reading), kind_(kind) {}

  static DateTime Now();     // device local time, kind Local
  static DateTime UtcNow();  // kind Utc
  static DateTime Today();   // local midnight of today, kind Local
  static int DaysInMonth(int year, int month);

  Reading reading() const { return reading_; }
  DateTimeKind kind() const { return kind_; }
  std::chrono::year_month_day yearMonthDay() const;
  int year() const;
  int month() const;
  int day() const;
  int hour() const;
  int minute() const;
  int second() const;
  int millisecond() const;
  DayOfWeek dayOfWeek() const;
  int dayOfYear() const;  // 1 for 1 January
  TimeSpan timeOfDay() const;
  // Midnight of the same day, same kind.
  DateTime date() const;

  DateTime WithKind(DateTimeKind kind) const { return DateTime(reading_, kind); }
  DateTime AddDays(int days) const { return *this + std::chrono::days(days); }

  DateTime operator+(TimeSpan span) const { return DateTime(reading_ + span, kind_); }
  DateTime operator-(TimeSpan span) const { return DateTime(reading_ - span, kind_); }
  TimeSpan operator-(const DateTime& other) const { return reading_ - other.reading_; }
  bool operator==(const DateTime& other) const { return reading_ == other.reading_; }
  auto operator<=>(const DateTime& other) const { return reading_ <=> other.reading_; }

  // "yyyy-MM-dd HH:mm:ss.fffffff" (for logs and test failures).
  std::string ToIsoString() const;

 private:
  Reading reading_{};
  DateTimeKind kind_ = DateTimeKind::Unspecified;
};

inline std::ostream& operator<<(std::ostream& out, const DateTime& value) {
  return out << value.ToIsoString();
}

}  // namespace game
