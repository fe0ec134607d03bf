#pragma once
// The engine console. Every line goes to standard error and to the OnMessage event, which game
// logging subscribes to in order to capture engine messages.
#include <string>
#include <string_view>

#include "engine/core/event.h"

namespace engine {

enum class LogType { Log, Warning, Error, Exception, Assert };

class Debug {
 public:
  static void Log(std::string_view message, const Object* context = nullptr);
  static void LogWarning(std::string_view message, const Object* context = nullptr);
  static void LogError(std::string_view message, const Object* context = nullptr);
  // An exception: the console line is the text, a line feed and the stack trace.
  static void LogException(std::string_view text, std::string_view stackTrace,
                           const Object* context = nullptr);
  static void LogAssertion(std::string_view message, const Object* context = nullptr);
  static void Write(LogType type, std::string_view message, const Object* context = nullptr);

  // Raised for every console line: (message, type, context).
  static Event<const std::string&, LogType, const Object*>& OnMessage();
  // Console echo to standard error (on by default; tests may silence it).
  static void SetEcho(bool echo);
  static bool echo();
};

}  // namespace engine
