#pragma once
// Formats log lines, keeps them for the run and writes the run's log file. The files rotate
// over `count` slots ("log.0.txt", "log.1.txt", "log.2.txt"), one slot per run, the slot of
// the previous run kept in "log.index". Every line is appended with its own open-write-close,
// so a crash loses nothing that was logged before it. A folder that cannot be written does
// not stop the game: the lines stay in memory and on the console, and one warning says why.
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "game/foundation/extensions/string_extensions.h"

namespace game {

class LogManager {
 public:
  enum class Level { Info = 1, Warning = 2, Error = 3 };
  using LogHandler = std::function<void(LogManager* sender, const std::string& source, Level level,
                                        const std::string& message)>;

  static constexpr const char* IndexFileName = "log.index";
  static constexpr int DefaultCount = 3;
  static constexpr const char* DefaultFileName = "log";
  static constexpr const char* DefaultDateFormat = "dd/MM/yyyy HH:mm:ss:ffff";
  static constexpr const char* DefaultLogFormat = "{0} / [{1} - {2}] - {3}";

  explicit LogManager(std::string rootPath);
  LogManager(std::string rootPath, std::string fileName);
  LogManager(std::string rootPath, std::string fileName, std::string logFormat);
  LogManager(std::string rootPath, std::string fileName, std::string logFormat,
             std::string dateFormat);
  LogManager(std::string rootPath, std::string fileName, std::string logFormat,
             std::string dateFormat, int count);

  void LogInfo(const std::string& tag, const std::string& source, const std::string& message) {
    Log(Level::Info, source, tag, message);
  }
  void LogWarning(const std::string& tag, const std::string& source, const std::string& message) {
    Log(Level::Warning, source, tag, message);
  }
  void LogError(const std::string& tag, const std::string& source, const std::string& message) {
    Log(Level::Error, source, tag, message);
  }
  template <class Arg, class... Args>
  void LogInfo(const std::string& tag, const std::string& source, const std::string& message,
               const Arg& arg, const Args&... args) {
    Log(Level::Info, source, tag, StringExtensions::FormatWith(message, arg, args...));
  }
  template <class Arg, class... Args>
  void LogWarning(const std::string& tag, const std::string& source, const std::string& message,
                  const Arg& arg, const Args&... args) {
    Log(Level::Warning, source, tag, StringExtensions::FormatWith(message, arg, args...));
  }
  template <class Arg, class... Args>
  void LogError(const std::string& tag, const std::string& source, const std::string& message,
                const Arg& arg, const Args&... args) {
    Log(Level::Error, source, tag, StringExtensions::FormatWith(message, arg, args...));
  }
  void Log(Level level, const std::string& source, const std::string& tag,
           const std::string& message);

  engine::Event<LogManager*, const std::string&, Level, const std::string&> OnMessageLogged;

  const std::vector<std::string>& entries() const { return entries_; }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }
  const std::string& currentFileName() const { return current_file_name_; }
  const std::string& rootPath() const { return root_path_; }
  // False once the log folder turned out not to be writable (lines stay in memory).
  bool writable() const { return writable_; }

  // The local time in a .NET-style pattern (dd, MM, yyyy, HH, mm, ss, f..ffff).
  static std::string FormatTime(const std::string& pattern);

 private:
  void Rotate();
  void Unwritable(const std::string& why);

  int count_;
  std::string root_path_;
  std::string file_name_;
  std::string log_format_;
  std::string date_format_;
  std::string current_file_name_;
  std::string current_path_;
  std::vector<std::string> entries_;
  bool writable_ = true;
};

}  // namespace game
