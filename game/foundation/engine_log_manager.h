#pragma once
// The logging loader: makes the run's LogManager when it initialises, echoes every line to the
// engine console and captures what others write to the console back into the log with the tag
// "Engine".
#include <memory>
#include <string>

#include "game/foundation/controller.h"
#include "game/foundation/log_manager.h"

namespace game {

class EngineLogManager : public Controller<EngineLogManager> {
 public:
  static constexpr const char* DefaultTag = "Engine";
  static constexpr const char* CodeTriggeredTag = "CustomTriggered";
  static constexpr const char* EngineTriggeredTag = "EngineTriggered";

  EngineLogManager() = default;
  EngineLogManager(const EngineLogManager& other) : Controller(other), count(other.count) {}
  ~EngineLogManager() override;

  int count = LogManager::DefaultCount;
  engine::Event<LogManager*, const std::string&, LogManager::Level, const std::string&>
      OnMessageLogged;

  // The area tag of a line. It is spelled out at the call (LogInfo(LogTag{"UI"}, ...)) so that a
  // message followed by text arguments is never taken for a tag and a message.
  struct LogTag {
    std::string name;
  };

  // (message), (message, args...), (tag, message), (tag, message, args...): the forms without a
  // tag use "Engine"; the forms with arguments fill the message's numbered placeholders, the
  // others keep it as it is, braces included.
  static void LogInfo(const std::string& message) { LogInfo(LogTag{DefaultTag}, message); }
  static void LogWarning(const std::string& message) { LogWarning(LogTag{DefaultTag}, message); }
  static void LogError(const std::string& message) { LogError(LogTag{DefaultTag}, message); }
  static void LogInfo(const LogTag& tag, const std::string& message) {
    Write(LogManager::Level::Info, tag.name, CodeTriggeredTag, message);
  }
  static void LogWarning(const LogTag& tag, const std::string& message) {
    Write(LogManager::Level::Warning, tag.name, CodeTriggeredTag, message);
  }
  static void LogError(const LogTag& tag, const std::string& message) {
    Write(LogManager::Level::Error, tag.name, CodeTriggeredTag, message);
  }
  template <class Arg, class... Args>
  static void LogInfo(const LogTag& tag, const std::string& message, const Arg& a,
                      const Args&... r) {
    LogInfo(tag, StringExtensions::FormatWith(message, a, r...));
  }
  template <class Arg, class... Args>
  static void LogWarning(const LogTag& tag, const std::string& message, const Arg& a,
                         const Args&... r) {
    LogWarning(tag, StringExtensions::FormatWith(message, a, r...));
  }
  template <class Arg, class... Args>
  static void LogError(const LogTag& tag, const std::string& message, const Arg& a,
                       const Args&... r) {
    LogError(tag, StringExtensions::FormatWith(message, a, r...));
  }
  template <class Arg, class... Args>
  requires(!std::is_same_v<Arg, LogTag>) static void LogInfo(const std::string& message,
                                                             const Arg& a, const Args&... r) {
    LogInfo(LogTag{DefaultTag}, message, a, r...);
  }
  template <class Arg, class... Args>
  requires(!std::is_same_v<Arg, LogTag>) static void LogWarning(const std::string& message,
                                                                const Arg& a, const Args&... r) {
    LogWarning(LogTag{DefaultTag}, message, a, r...);
  }
  template <class Arg, class... Args>
  requires(!std::is_same_v<Arg, LogTag>) static void LogError(const std::string& message,
                                                              const Arg& a, const Args&... r) {
    LogError(LogTag{DefaultTag}, message, a, r...);
  }

  // The run's log; null before the logging loader has initialised.
  static LogManager* logManager();
  auto begin() const { return logManager() ? logManager()->begin() : Empty().begin(); }
  auto end() const { return logManager() ? logManager()->end() : Empty().end(); }

  void Init() override;
  void Load() override { LoadCompleted(); }
  void Fields(engine::FieldVisitor& v) override;

 private:
  static const std::vector<std::string>& Empty() {
    static const std::vector<std::string> none;
    return none;
  }
  // Lines logged before the logging loader exists go to the console only.
  static void Write(LogManager::Level level, const std::string& tag, const std::string& source,
                    const std::string& message);
  void Relay(LogManager* sender, const std::string& source, LogManager::Level level,
             const std::string& line);
  void Capture(const std::string& text, engine::LogType type);

  LogManager* owned_ = nullptr;  // the run's log, when this loader made it
  engine::EventToken relay_token_ = 0;
  engine::EventToken capture_token_ = 0;
};

}  // namespace game
