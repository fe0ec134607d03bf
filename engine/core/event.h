#pragma once
// Multicast events.
//
// Handlers are called synchronously in subscription order over a snapshot of the list, so a
// handler may remove itself or others, add handlers (called from the next raise on) or raise the
// event again. A handler bound to an object (a component) ends when that object is destroyed:
// it is skipped and dropped, never called into a destroyed object. Copying an event yields an
// empty one: subscriptions belong to the instance, not to copies made by Instantiate.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/ref.h"

namespace engine {

using EventToken = std::uint64_t;

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) : Event() {}
  Event& operator=(const Event&) {
    Clear();
    return *this;
  }
  Event(Event&&) noexcept = default;
  Event& operator=(Event&&) noexcept = default;

  // Adds a handler; the token removes it again.
  EventToken Add(Handler handler) {
    return AddEntry(std::move(handler), RefBase(), nullptr, MethodBytes{});
  }

  // Adds a handler that lives as long as `owner` (usually the subscribing component).
  EventToken Add(const Object* owner, Handler handler) {
    return AddEntry(std::move(handler), RefBase(owner), nullptr, MethodBytes{});
  }

  // Adds a bound member function; Remove(object, method) removes it.
  template <class C>
  EventToken Add(C* object, void (C::*method)(Args...)) {
    Handler h = [object, method](Args... args) { (object->*method)(args...); };
    RefBase owner;
    if constexpr (std::is_base_of_v<Object, C>) owner = RefBase(object);
    return AddEntry(std::move(h), owner, object, MethodKey(method));
  }

  bool Remove(EventToken token) {
    if (!list_) return false;
    auto& v = *list_;
    auto it = std::find_if(v.begin(), v.end(), [&](const auto& e) { return e->token == token; });
    if (it == v.end()) return false;
    (*it)->removed = true;
    Detach(it);
    return true;
  }

  template <class C>
  bool Remove(C* object, void (C::*method)(Args...)) {
    if (!list_) return false;
    auto key = MethodKey(method);
    auto& v = *list_;
    auto it = std::find_if(v.begin(), v.end(), [&](const auto& e) {
      return e->self == static_cast<const void*>(object) && e->method == key;
    });
    if (it == v.end()) return false;
    (*it)->removed = true;
    Detach(it);
    return true;
  }

  void Clear() {
    if (!list_) return;
    for (auto& e : *list_) e->removed = true;
    list_.reset();
  }

  std::size_t Count() const { return list_ ? list_->size() : 0; }
  bool Empty() const { return Count() == 0; }

  void Raise(Args... args) const {
    if (!list_ || list_->empty()) return;
    auto snapshot = list_;  // shared: adding or removing during the raise copies the list
    snapshot_depth_++;
    bool dead = false;
    for (const auto& e : *snapshot) {
      if (e->removed) continue;
      if (e->bound && !e->owner) {
        dead = true;
        continue;
      }
      e->handler(args...);
    }
    snapshot_depth_--;
    if (dead) const_cast<Event*>(this)->DropDead();
  }
  void operator()(Args... args) const { Raise(args...); }
  EventToken operator+=(Handler h) { return Add(std::move(h)); }

 private:
  using MethodBytes = std::array<unsigned char, 2 * sizeof(void*)>;
  struct Entry {
    EventToken token;
    Handler handler;
    RefBase owner;
    bool bound = false;
    bool removed = false;
    const void* self = nullptr;
    MethodBytes method{};
  };
  using List = std::vector<std::shared_ptr<Entry>>;

  template <class M>
  static MethodBytes MethodKey(M method) {
    // Member pointers compare by value; their bytes identify them within one class.
    static_assert(sizeof(M) <= sizeof(MethodBytes));
    MethodBytes bytes{};
    std::memcpy(bytes.data(), &method, sizeof(M));
    return bytes;
  }

  EventToken AddEntry(Handler h, RefBase owner, const void* self, MethodBytes method) {
    auto e = std::make_shared<Entry>();
    e->token = ++next_token_;
    e->handler = std::move(h);
    e->bound = !owner.IsNull();
    e->owner = owner;
    e->self = self;
    e->method = method;
    Mutable().push_back(std::move(e));
    return next_token_;
  }
  List& Mutable() {
    if (!list_)
      list_ = std::make_shared<List>();
    else if (snapshot_depth_ > 0 || list_.use_count() > 1)
      list_ = std::make_shared<List>(*list_);
    return *list_;
  }
  void Detach(typename List::iterator it) {
    auto idx = it - list_->begin();
    auto& v = Mutable();
    v.erase(v.begin() + idx);
  }
  void DropDead() {
    if (!list_) return;
    auto& v = Mutable();
    v.erase(std::remove_if(v.begin(), v.end(), [](const auto& e) { return e->bound && !e->owner; }),
            v.end());
  }

  std::shared_ptr<List> list_;
  mutable int snapshot_depth_ = 0;
  EventToken next_token_ = 0;
};

}  // namespace engine
