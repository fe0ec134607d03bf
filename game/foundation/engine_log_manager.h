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

  static void LogInfo(const std::string& message) { LogInfo(DefaultTag, message); }
  static void LogWarning(const std::string& message) { LogWarning(DefaultTag, message); }
  static void LogError(const std::string& message) { LogError(DefaultTag, message); }
  static void LogInfo(const std::string& tag, const std::string& message) {
    Write(LogManager::Level::Info, tag, CodeTriggeredTag, message);
  }
  static void LogWarning(const std::string& tag, const std::string& message) {
    Write(LogManager::Level::Warning, tag, CodeTriggeredTag, message);
  }
  static void LogError(const std::string& tag, const std::string& message) {
    Write(LogManager::Level::Error, tag, CodeTriggeredTag, message);
  }
  template <class Arg, class... Args>
  static void LogInfo(const std::string& tag, const std::string& message, const Arg& a,
                      const Args&... r) {
    LogInfo(tag, StringExtensions::FormatWith(message, a, r...));
  }
  template <class Arg, class... Args>
  static void LogWarning(const std::string& tag, const std::string& message, const Arg& a,
                         const Args&... r) {
    LogWarning(tag, StringExtensions::FormatWith(message, a, r...));
  }
  template <class Arg, class... Args>
  static void LogError(const std::string& tag, const std::string& message, const Arg& a,
                       const Args&... r) {
    LogError(tag, StringExtensions::FormatWith(message, a, r...));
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
