/*
 * Formats log lines in UTC and writes them to a stream under a lock. Write drops messages below
 * the minimum level, builds the line and then locks. Copies of a log, including the one inside
 * Sink, share one Output and so one mutex.
 */
#include "server/common/service_log.h"

#include <ctime>
#include <iostream>

#include <fmt/format.h>

namespace services {

// Refers to the stream without owning it, so the stream must outlive the log, its copies and its
// sinks.
struct ServiceLog::Output {
  explicit Output(std::ostream& out) : stream(out) {}
  std::ostream& stream;
  std::mutex mutex;
};

std::optional<LogLevel> ParseLogLevel(std::string_view name) {
  if (name == "debug") return LogLevel::Debug;
  if (name == "info") return LogLevel::Info;
  if (name == "warning") return LogLevel::Warning;
  if (name == "error") return LogLevel::Error;
  return std::nullopt;
}

std::string FormatLogLine(LogLevel level, std::string_view tag, std::string_view message,
                          std::chrono::system_clock::time_point when) {
  static constexpr char kInitials[] = {'D', 'I', 'W', 'E'};
  const auto seconds = std::chrono::system_clock::to_time_t(when);
  // The part left after whole seconds: 12.005 s gives 5, which the format pads to "005".
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(
                          when.time_since_epoch() % std::chrono::seconds(1))
                          .count();
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &utc);
  return fmt::format("{}.{:03}Z {} [{}] {}", stamp, millis, kInitials[static_cast<int>(level)], tag,
                     message);
}

ServiceLog::ServiceLog(std::string tag, LogLevel minLevel)
    : ServiceLog(std::move(tag), minLevel, std::cerr) {}

ServiceLog::ServiceLog(std::string tag, LogLevel minLevel, std::ostream& out)
    : tag_(std::move(tag)), minLevel_(minLevel), out_(std::make_shared<Output>(out)) {}

void ServiceLog::Write(LogLevel level, std::string_view message) const {
  if (!Enabled(level)) return;
  // Built before locking, newline included, so that threads wait only for the output itself.
  const std::string line =
      FormatLogLine(level, tag_, message, std::chrono::system_clock::now()) + "\n";
  std::lock_guard lock(out_->mutex);
  out_->stream << line << std::flush;
}

std::function<void(LogLevel, const std::string&)> ServiceLog::Sink() const {
  // Captures a copy, so the callable stays usable after this log is destroyed.
  return [self = *this](LogLevel level, const std::string& message) { self.Write(level, message); };
}

}  // namespace services
