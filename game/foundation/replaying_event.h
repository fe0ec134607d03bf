#pragma once
// An event that can call a new subscriber at once with the state it missed: loaders replay
// their completion to late subscribers, and their progress event greets every new one.
#include <functional>

#include "engine/core/event.h"

namespace game {

template <class... Args>
class ReplayingEvent {
 public:
  using Handler = std::function<void(Args...)>;
  enum class Replay { AfterAdding, BeforeAdding };

  ReplayingEvent() = default;
  // `replay` is called with each new handler; it calls the handler when the state says so.
  ReplayingEvent(Replay when, std::function<void(const Handler&)> replay)
      : when_(when), replay_(std::move(replay)) {}
  ReplayingEvent(const ReplayingEvent&) = delete;
  ReplayingEvent& operator=(const ReplayingEvent&) = delete;

  engine::EventToken Add(Handler handler) { return Add(nullptr, std::move(handler)); }
  // Bound to `owner`: the subscription ends when the owner is destroyed.
  engine::EventToken Add(const engine::Object* owner, Handler handler) {
    engine::EventToken token = 0;
    if (when_ == Replay::BeforeAdding && replay_) replay_(handler);
    Handler copy = handler;
    token = owner ? event_.Add(owner, std::move(handler)) : event_.Add(std::move(handler));
    if (when_ == Replay::AfterAdding && replay_) replay_(copy);
    return token;
  }
  engine::EventToken operator+=(Handler handler) { return Add(std::move(handler)); }
  bool Remove(engine::EventToken token) { return event_.Remove(token); }
  void Raise(Args... args) const { event_.Raise(args...); }
  bool HasHandlers() const { return !event_.Empty(); }
  void Clear() { event_.Clear(); }

 private:
  Replay when_ = Replay::AfterAdding;
  std::function<void(const Handler&)> replay_;
  engine::Event<Args...> event_;
};

}  // namespace game
