/*
 * Turns log calls into formatted lines and sends each to memory, to the run's file and to the
 * subscribers, in that order. The constructor picks the file through Rotate, so the path is fixed
 * before the first line is logged. The first file error goes through Unwritable, which clears
 * writable_ for the rest of the object's life; after that Log skips the file but still stores and
 * raises each line.
 */
#include "game/foundation/log_manager.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "engine/core/debug.h"
#include "engine/core/file_io.h"

namespace game {

namespace fs = std::filesystem;

LogManager::LogManager(std::string rootPath)
    : LogManager(std::move(rootPath), DefaultFileName, DefaultLogFormat, DefaultDateFormat,
                 DefaultCount) {}
LogManager::LogManager(std::string rootPath, std::string fileName)
    : LogManager(std::move(rootPath), std::move(fileName), DefaultLogFormat, DefaultDateFormat,
                 DefaultCount) {}
LogManager::LogManager(std::string rootPath, std::string fileName, std::string logFormat)
    : LogManager(std::move(rootPath), std::move(fileName), std::move(logFormat), DefaultDateFormat,
                 DefaultCount) {}
LogManager::LogManager(std::string rootPath, std::string fileName, std::string logFormat,
                       std::string dateFormat)
    : LogManager(std::move(rootPath), std::move(fileName), std::move(logFormat),
                 std::move(dateFormat), DefaultCount) {}
// The shorter constructors all end up here. A count below 1 becomes 1, which makes every run reuse
// slot 0. Rotate reads the members, so it runs in the body, after they are set.
LogManager::LogManager(std::string rootPath, std::string fileName, std::string logFormat,
                       std::string dateFormat, int count)
    : count_(count < 1 ? 1 : count),
      root_path_(std::move(rootPath)),
      file_name_(std::move(fileName)),
      log_format_(std::move(logFormat)),
      date_format_(std::move(dateFormat)) {
  Rotate();
}

void LogManager::Unwritable(const std::string& why) {
  // Only the first failure prints; later ones return here, so a bad folder does not produce a
  // warning per line.
  if (!writable_) return;
  writable_ = false;
  // Straight to the console: the log chain may be listening to it and would loop.
  std::fprintf(stderr, "warning: [Log] log files are off for this run: %s\n", why.c_str());
}

// With count 3, an index of "1" leads to slot 2, and "2" leads to 3, which wraps to 0. The file
// name and path are set even when writing is off.
void LogManager::Rotate() {
  std::error_code ec;
  // The error code overload does not throw; a folder that could not be made shows up as a failure
  // of the writes below.
  fs::create_directories(root_path_, ec);
  fs::path index = fs::path(root_path_) / IndexFileName;
  int previous = -1;
  std::string error;
  if (!fs::exists(index, ec)) {
    // A missing index counts as -1; it is written once, below, with the slot taken (each
    // crash-safe write waits for the disk, so the "-1" step is not written on its own).
  } else if (auto text = engine::ReadFile(index.string(), &error)) {
    // A damaged index (not a whole number, out of range) starts the rotation again at 0.
    int value = -1;
    // The number must use up the whole text, so "2" is accepted but "2" followed by a newline is
    // not. The upper bound also covers a count that was lowered between runs: index 4 with count 3
    // restarts at 0.
    auto [ptr, rc] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (rc == std::errc() && ptr == text->data() + text->size() && value >= -1 && value < count_)
      previous = value;
  } else {
    Unwritable(error);
  }
  int slot = previous + 1;
  if (slot == count_) slot = 0;
  if (writable_ && !engine::WriteFileAtomic(index.string(), std::to_string(slot), &error))
    Unwritable(error);
  // "{0}.txt" with the base name and ".{0}", then the slot: log.0.txt, log.1.txt, ...
  current_file_name_ = file_name_ + "." + std::to_string(slot) + ".txt";
  current_path_ = (fs::path(root_path_) / current_file_name_).string();
  if (writable_) {
    // O_TRUNC drops what an earlier run left in this slot. Creating the file now also reveals an
    // unwritable folder before the first line is logged.
    int fd = ::open(current_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
      Unwritable("cannot create " + current_path_ + ": " + std::strerror(errno));
    else
      ::close(fd);
  }
}

// Reads the pattern as runs of the same character. The run length matters for 'y', 'f' and copied
// characters; day, month, hour, minute and second come out as two digits whatever the length.
std::string LogManager::FormatTime(const std::string& pattern) {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t t = system_clock::to_time_t(now);
  std::tm tm{};
  localtime_r(&t, &tm);
  long long ticks = duration_cast<microseconds>(now.time_since_epoch()).count() % 1000000;  // us
  std::string out;
  for (std::size_t i = 0; i < pattern.size();) {
    char c = pattern[i];
    std::size_t n = 1;
    while (i + n < pattern.size() && pattern[i + n] == c) ++n;
    auto two = [&](int v) { out += fmt::format("{:02}", v); };
    switch (c) {
      case 'd':
        two(tm.tm_mday);
        break;
      case 'M':
        two(tm.tm_mon + 1);
        break;
      case 'y':
        out += n >= 4 ? fmt::format("{:04}", tm.tm_year + 1900)
                      : fmt::format("{:02}", tm.tm_year % 100);
        break;
      case 'H':
        two(tm.tm_hour);
        break;
      case 'm':
        two(tm.tm_min);
        break;
      case 's':
        two(tm.tm_sec);
        break;
      case 'f': {
        // Padding to six digits keeps the leading zeros: 4200 microseconds become "004200", and
        // "ffff" takes "0042". Runs longer than six still give six digits.
        std::string digits = fmt::format("{:06}", ticks);
        out += digits.substr(0, std::min<std::size_t>(n, 6));
        break;
      }
      default:
        out.append(n, c);
    }
    i += n;
  }
  return out;
}

void LogManager::Log(Level level, const std::string& source, const std::string& tag,
                     const std::string& message) {
  const char initial = level == Level::Info ? 'I' : level == Level::Warning ? 'W' : 'E';
  // The default format yields "I / [tag - time] - message". The source is not part of the line;
  // only the event carries it.
  std::string line = StringExtensions::FormatWith(log_format_, std::string(1, initial), tag,
                                                  FormatTime(date_format_), message);
  entries_.push_back(line);
  if (writable_) {
    int fd = ::open(current_path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    bool ok = fd >= 0;
    if (ok) {
      std::string withEnd = line + "\n";
      const char* p = withEnd.data();
      std::size_t left = withEnd.size();
      // write may take only part of the data, so the loop moves on by what was accepted. An
      // interrupted call is repeated from the same position.
      while (ok && left > 0) {
        ssize_t w = ::write(fd, p, left);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0)
          ok = false;
        else {
          p += w;
          left -= static_cast<std::size_t>(w);
        }
      }
      ::close(fd);
    }
    if (!ok) Unwritable("cannot append to " + current_path_ + ": " + std::strerror(errno));
  }
  // Raised even when the file write failed, and with the formatted line rather than the bare
  // message.
  OnMessageLogged.Raise(this, source, level, line);
}

}  // namespace game
