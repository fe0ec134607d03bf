#pragma once
// A declarative marker for remote-call handlers: whether the handler is public and which set
// of devices its calls go to. Handlers keep one beside their registration as documentation;
// nothing reads it at run time.
#include "platform/relay/relay_types.h"

namespace game {

struct RPCParams {
  constexpr RPCParams(bool isPublic, relay::CallTarget target)
      : IsPublic(isPublic), Target(target) {}
  bool IsPublic;
  relay::CallTarget Target;
};

}  // namespace game
