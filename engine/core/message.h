/*
 * Holds one loosely typed message argument as a variant. Implicit constructors wrap the sender's
 * value, and the As readers convert between int and float but otherwise return a zero, empty or
 * null default on a type mismatch.
 */
#pragma once
// Argument of a message sent by name (SendMessage, animation events).
#include <string>
#include <variant>

namespace engine {

class Object;

struct MessageArg {
  std::variant<std::monostate, int, float, std::string, Object*> value;

  MessageArg() = default;
  MessageArg(int v) : value(v) {}
  MessageArg(float v) : value(v) {}
  MessageArg(std::string v) : value(std::move(v)) {}
  // Lets a string literal convert implicitly, which through std::string alone would take two
  // user-defined conversions.
  MessageArg(const char* v) : value(std::string(v)) {}
  MessageArg(Object* v) : value(v) {}

  bool empty() const { return std::holds_alternative<std::monostate>(value); }
  int AsInt() const {
    if (auto* i = std::get_if<int>(&value)) return *i;
    // Truncates toward zero: 2.9 gives 2.
    if (auto* f = std::get_if<float>(&value)) return static_cast<int>(*f);
    return 0;
  }
  float AsFloat() const {
    if (auto* f = std::get_if<float>(&value)) return *f;
    if (auto* i = std::get_if<int>(&value)) return static_cast<float>(*i);
    return 0.0f;
  }
  std::string AsString() const {
    if (auto* s = std::get_if<std::string>(&value)) return *s;
    return {};
  }
  Object* AsObject() const {
    if (auto* o = std::get_if<Object*>(&value)) return *o;
    return nullptr;
  }
};

}  // namespace engine
