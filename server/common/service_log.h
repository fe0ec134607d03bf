#pragma once
// The one log line format of the services: UTC time with milliseconds, the level's initial,
// the service's tag and the message, e.g.
//   2026-05-01T12:00:00.125Z I [backendd] listening on 127.0.0.1:8420
// Lines go to standard error, whole lines at a time from any thread.
#include <chrono>
#include <functional>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace services {

enum class LogLevel : int { Debug = 0, Info = 1, Warning = 2, Error = 3 };

// "debug", "info", "warning" or "error"; nothing for anything else.
std::optional<LogLevel> ParseLogLevel(std::string_view name);

std::string FormatLogLine(LogLevel level, std::string_view tag, std::string_view message,
                          std::chrono::system_clock::time_point when);

class ServiceLog {
 public:
  ServiceLog(std::string tag, LogLevel minLevel);
  ServiceLog(std::string tag, LogLevel minLevel, std::ostream& out);

  bool Enabled(LogLevel level) const { return level >= minLevel_; }
  void Write(LogLevel level, std::string_view message) const;
  // A callable for code that takes a log function; it shares this log's output and lock.
  std::function<void(LogLevel, const std::string&)> Sink() const;

 private:
  struct Output;
  std::string tag_;
  LogLevel minLevel_;
  std::shared_ptr<Output> out_;
};

}  // namespace services
