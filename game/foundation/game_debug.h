/*
 * Turns log calls into tagged lines for EngineLogManager. A call without a tag is given General, a
 * call with format arguments is first made into finished text, and each then reaches the overload
 * that takes a tag and a message, where TagName supplies the label. GameController puts the same
 * calls on a manager and takes the tag from its virtual DebugTag.
 */
#pragma once
// The tag-aware logging facade: every line carries the area it comes from.
#include <string>

#include "game/foundation/engine_log_manager.h"

namespace game {

class GameDebug : public Controller<GameDebug> {
 public:
  // The values are written out, so a tag added in between does not shift the others. A new tag
  // also needs its label from TagName.
  enum class Tag {
    General = 0,
    Playfab = 1,
    Photon = 2,
    CloudScript = 3,
    UI = 4,
    Content = 5,
    Battle = 6,
    Audio = 7
  };
  static const char* TagName(Tag tag);

  static void LogInfo(const std::string& message) { LogInfo(Tag::General, message); }
  static void LogWarning(const std::string& message) { LogWarning(Tag::General, message); }
  static void LogError(const std::string& message) { LogError(Tag::General, message); }
  // The last stop for info lines. A message without arguments comes here directly and skips
  // FormatWith, so placeholder characters in it stay as they are.
  static void LogInfo(Tag tag, const std::string& message) {
    EngineLogManager::LogInfo(EngineLogManager::LogTag{TagName(tag)}, message);
  }
  static void LogWarning(Tag tag, const std::string& message) {
    EngineLogManager::LogWarning(EngineLogManager::LogTag{TagName(tag)}, message);
  }
  static void LogError(Tag tag, const std::string& message) {
    EngineLogManager::LogError(EngineLogManager::LogTag{TagName(tag)}, message);
  }
  template <class Arg, class... Args>
  static void LogInfo(Tag tag, const std::string& message, const Arg& arg, const Args&... args) {
    // The text is built before the log manager is called, so each call pays for the formatting.
    LogInfo(tag, StringExtensions::FormatWith(message, arg, args...));
  }
  template <class Arg, class... Args>
  static void LogWarning(Tag tag, const std::string& message, const Arg& arg, const Args&... args) {
    LogWarning(tag, StringExtensions::FormatWith(message, arg, args...));
  }
  template <class Arg, class... Args>
  static void LogError(Tag tag, const std::string& message, const Arg& arg, const Args&... args) {
    LogError(tag, StringExtensions::FormatWith(message, arg, args...));
  }
  // The constraint refuses a Tag as the first format argument. LogInfo("text", Tag::UI), with the
  // two swapped, therefore does not compile instead of logging the tag as data. Later arguments
  // are not checked.
  template <class Arg, class... Args>
  requires(!std::is_same_v<Arg, Tag>) static void LogInfo(const std::string& message,
                                                          const Arg& arg, const Args&... args) {
    LogInfo(Tag::General, message, arg, args...);
  }
  template <class Arg, class... Args>
  requires(!std::is_same_v<Arg, Tag>) static void LogWarning(const std::string& message,
                                                             const Arg& arg, const Args&... args) {
    LogWarning(Tag::General, message, arg, args...);
  }
  template <class Arg, class... Args>
  requires(!std::is_same_v<Arg, Tag>) static void LogError(const std::string& message,
                                                           const Arg& arg, const Args&... args) {
    LogError(Tag::General, message, arg, args...);
  }

  // There is nothing to set up, so both stages report completion at once.
  void Init() override { InitCompleted(); }
  void Load() override { LoadCompleted(); }
};

// GameController<T>: a manager that logs under its own area tag.
template <class T>
class GameController : public Controller<T> {
 public:
  // Asked on each log call, so one override retags all six methods below: returning Tag::Audio
  // sends LogError("x") out under the label for Audio.
  virtual GameDebug::Tag DebugTag() const { return GameDebug::Tag::General; }

  void LogInfo(const std::string& message) const { GameDebug::LogInfo(DebugTag(), message); }
  void LogWarning(const std::string& message) const { GameDebug::LogWarning(DebugTag(), message); }
  void LogError(const std::string& message) const { GameDebug::LogError(DebugTag(), message); }
  template <class Arg, class... Args>
  void LogInfo(const std::string& message, const Arg& arg, const Args&... args) const {
    GameDebug::LogInfo(DebugTag(), message, arg, args...);
  }
  template <class Arg, class... Args>
  void LogWarning(const std::string& message, const Arg& arg, const Args&... args) const {
    GameDebug::LogWarning(DebugTag(), message, arg, args...);
  }
  template <class Arg, class... Args>
  void LogError(const std::string& message, const Arg& arg, const Args&... args) const {
    GameDebug::LogError(DebugTag(), message, arg, args...);
  }
};

}  // namespace game
