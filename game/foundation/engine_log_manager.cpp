#include "game/foundation/engine_log_manager.h"

#include "engine/runtime/engine.h"
#include "game/foundation/game_debug.h"

namespace game {

namespace {
std::unique_ptr<LogManager>& TheLog() {
  static std::unique_ptr<LogManager> log;
  return log;
}
// False while the logging loader writes its own echo to the console.
bool& HandleLog() {
  static bool handle = true;
  return handle;
}
}  // namespace

const char* GameDebug::TagName(Tag tag) {
  switch (tag) {
    case Tag::General:
      return "General";
    case Tag::Playfab:
      return "Playfab";
    case Tag::Photon:
      return "Photon";
    case Tag::CloudScript:
      return "CloudScript";
    case Tag::UI:
      return "UI";
    case Tag::Content:
      return "Content";
    case Tag::Battle:
      return "Battle";
    case Tag::Audio:
      return "Audio";
  }
  return "General";
}

LogManager* EngineLogManager::logManager() {
  return TheLog().get();
}

EngineLogManager::~EngineLogManager() {
  engine::Debug::OnMessage().Remove(capture_token_);
  // The run's log ends with the logging loader that made it: nothing may call back into it.
  if (owned_ && TheLog().get() == owned_) TheLog().reset();
}

void EngineLogManager::Fields(engine::FieldVisitor& v) {
  Controller::Fields(v);
  v.Field("count", count);
}

void EngineLogManager::Init() {
  const std::string& folder = engine::Engine::Require().application().persistentDataPath;
  TheLog() = std::make_unique<LogManager>(folder, LogManager::DefaultFileName,
                                          LogManager::DefaultLogFormat,
                                          LogManager::DefaultDateFormat, count);
  owned_ = TheLog().get();
  relay_token_ = TheLog()->OnMessageLogged.Add(
      [this](LogManager* s, const std::string& src, LogManager::Level l, const std::string& line) {
        Relay(s, src, l, line);
      });
  capture_token_ =
      engine::Debug::OnMessage().Add([this](const std::string& text, engine::LogType type,
                                            const engine::Object*) { Capture(text, type); });
  InitCompleted();
}

void EngineLogManager::Write(LogManager::Level level, const std::string& tag,
                             const std::string& source, const std::string& message) {
  if (LogManager* log = TheLog().get()) {
    log->Log(level, source, tag, message);
    return;
  }
  engine::LogType type = level == LogManager::Level::Error     ? engine::LogType::Error
                         : level == LogManager::Level::Warning ? engine::LogType::Warning
                                                               : engine::LogType::Log;
  engine::Debug::Write(type, "[" + tag + "] " + message);
}

void EngineLogManager::Relay(LogManager* sender, const std::string& source, LogManager::Level level,
                             const std::string& line) {
  if (source != EngineTriggeredTag) {
    engine::LogType type = level == LogManager::Level::Error     ? engine::LogType::Error
                           : level == LogManager::Level::Warning ? engine::LogType::Warning
                                                                 : engine::LogType::Log;
    HandleLog() = false;
    engine::Debug::Write(type, line);
    HandleLog() = true;
  }
  OnMessageLogged.Raise(sender, source, level, line);
}

void EngineLogManager::Capture(const std::string& text, engine::LogType type) {
  if (!HandleLog() || !TheLog()) return;
  switch (type) {
    case engine::LogType::Warning:
      TheLog()->Log(LogManager::Level::Warning, EngineTriggeredTag, DefaultTag, text);
      break;
    case engine::LogType::Log:
      TheLog()->Log(LogManager::Level::Info, EngineTriggeredTag, DefaultTag, text);
      break;
    case engine::LogType::Error:
    case engine::LogType::Exception:
      TheLog()->Log(LogManager::Level::Error, EngineTriggeredTag, DefaultTag, text);
      break;
    case engine::LogType::Assert:
      break;
  }
}

}  // namespace game
