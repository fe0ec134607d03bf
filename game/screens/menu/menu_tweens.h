#pragma once
// Helpers the menu's screens share: a float property tweened on unscaled time (menu
// animations keep their pace whatever the game's time scale) and bound to its owner, so the
// tween dies with the owner; and a subscription to a loader-style event that runs once, also
// when the event replays at once to a late subscriber.
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/tween/ease.h"
#include "engine/tween/tweens.h"

namespace game {

inline engine::Tween TweenFloat(const engine::Object* owner, std::function<float()> get,
                                std::function<void(float)> set, float to, float duration,
                                engine::Ease ease = engine::Ease::OutExpo) {
  return engine::Tweens::To<float>(std::move(get), std::move(set), to, duration)
      .SetEase(ease)
      .SetUnscaledTime(true)
      .SetTarget(owner);
}

// Subscribes `handler` to `event` for one raise; the subscription ends with `owner`.
template <class Event, class... Args>
void SubscribeOnce(Event& event, const engine::Object* owner,
                   std::type_identity_t<std::function<void(Args...)>> handler) {
  auto state = std::make_shared<std::pair<bool, engine::EventToken>>(false, 0);
  Event* source = &event;
  state->second = event.Add(owner, [state, source, handler](Args... args) {
    if (state->first) return;
    state->first = true;
    if (state->second) source->Remove(state->second);
    handler(args...);
  });
  if (state->first) event.Remove(state->second);
}

}  // namespace game
