#pragma once
// Listener lists of UI controls (Button.onClick, Toggle/Slider/ScrollRect.onValueChanged, ...).
//
// Built on engine::Event, so a listener may remove itself, rebind the control that raised it or
// add listeners during the call (they are called from the next raise on). Listeners bound to a
// component end when that component is destroyed.
#include "engine/core/event.h"

namespace engine {

template <class... Args>
class UIEvent {
 public:
  using Handler = typename Event<Args...>::Handler;

  EventToken AddListener(Handler handler) { return event_.Add(std::move(handler)); }
  EventToken AddListener(const Object* owner, Handler handler) {
    return event_.Add(owner, std::move(handler));
  }
  template <class C>
  EventToken AddListener(C* object, void (C::*method)(Args...)) {
    return event_.Add(object, method);
  }
  bool RemoveListener(EventToken token) { return event_.Remove(token); }
  template <class C>
  bool RemoveListener(C* object, void (C::*method)(Args...)) {
    return event_.Remove(object, method);
  }
  void RemoveAllListeners() { event_.Clear(); }
  std::size_t GetListenerCount() const { return event_.Count(); }
  void Invoke(Args... args) const { event_.Raise(args...); }

 private:
  Event<Args...> event_;
};

}  // namespace engine
