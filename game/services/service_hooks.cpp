/*
 * Keeps one std::function per hook in a function-local static and hands it out by reference, so
 * the same accessor serves to install a hook and to call it. Calling an empty std::function throws
 * std::bad_function_call, so callers test it first.
 */
#include "game/services/service_hooks.h"

namespace game {

std::function<MonsterData*(const std::string&)>& ServiceHooks::MonsterByCode() {
  static std::function<MonsterData*(const std::string&)> hook;
  return hook;
}
std::function<TitanData*(const std::string&)>& ServiceHooks::TitanByCode() {
  static std::function<TitanData*(const std::string&)> hook;
  return hook;
}
std::function<TitanData*()>& ServiceHooks::CurrentTitan() {
  static std::function<TitanData*()> hook;
  return hook;
}
std::function<void(int)>& ServiceHooks::TutorialInit() {
  static std::function<void(int)> hook;
  return hook;
}
std::function<std::string(std::string_view, std::string_view)>& ServiceHooks::LocalisedText() {
  static std::function<std::string(std::string_view, std::string_view)> hook;
  return hook;
}
std::function<void(int, int, int)>& ServiceHooks::LevelUpScreen() {
  static std::function<void(int, int, int)> hook;
  return hook;
}

void ServiceHooks::Reset() {
  // The function objects stay and only their targets go, so references taken earlier remain valid.
  MonsterByCode() = nullptr;
  TitanByCode() = nullptr;
  CurrentTitan() = nullptr;
  TutorialInit() = nullptr;
  LocalisedText() = nullptr;
  LevelUpScreen() = nullptr;
}

}  // namespace game
