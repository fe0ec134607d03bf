#include "engine/core/debug.h"

#include <cstdio>

namespace engine {
namespace {
bool g_echo = true;
}

Event<const std::string&, LogType, const Object*>& Debug::OnMessage() {
  static Event<const std::string&, LogType, const Object*> event;
  return event;
}

void Debug::SetEcho(bool echo) {
  g_echo = echo;
}
bool Debug::echo() {
  return g_echo;
}

void Debug::Write(LogType type, std::string_view message, const Object* context) {
  std::string text(message);
  if (g_echo) {
    const char* prefix = type == LogType::Error     ? "error: "
                         : type == LogType::Warning ? "warning: "
                                                    : "";
    std::fprintf(stderr, "%s%s\n", prefix, text.c_str());
  }
  OnMessage().Raise(text, type, context);
}

void Debug::Log(std::string_view m, const Object* c) {
  Write(LogType::Log, m, c);
}
void Debug::LogWarning(std::string_view m, const Object* c) {
  Write(LogType::Warning, m, c);
}
void Debug::LogError(std::string_view m, const Object* c) {
  Write(LogType::Error, m, c);
}

}  // namespace engine
