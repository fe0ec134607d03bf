/*
 * Sends each console message down one path, Write, which first echoes it to standard error if the
 * echo flag is set and then raises the event before returning to the caller. The other logging
 * calls choose the type, and turning the echo off does not stop subscribers.
 */
#include "engine/core/debug.h"

#include <cstdio>

namespace engine {
namespace {
bool g_echo = true;
}

Event<const std::string&, LogType, const Object*>& Debug::OnMessage() {
  // Built on first use, so logging during static initialisation finds a live event.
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
  // The copy supplies the terminating null that %s needs and the std::string that handlers take.
  std::string text(message);
  if (g_echo) {
    const char* prefix = type == LogType::Error || type == LogType::Exception ? "error: "
                         : type == LogType::Warning                           ? "warning: "
                         : type == LogType::Assert                            ? "assertion: "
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
void Debug::LogException(std::string_view text, std::string_view stack, const Object* c) {
  Write(LogType::Exception, std::string(text) + "\n" + std::string(stack), c);
}
void Debug::LogAssertion(std::string_view m, const Object* c) {
  Write(LogType::Assert, m, c);
}

}  // namespace engine
