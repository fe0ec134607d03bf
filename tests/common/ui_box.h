#pragma once
// A plain UI rectangle placed by its centre, for the UI tests and benchmarks.
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace testing_support {

// A UI object under `parent` whose centre stands at `center` in pixels from the parent's
// bottom-left corner (both anchors there, the pivot in the middle).
inline engine::RectTransform* CentredBox(std::string_view name, engine::Transform* parent,
                                         glm::vec2 center, glm::vec2 size) {
  engine::GameObject* go = engine::CreateUIObject(name, parent);
  auto* rt = engine::AsRectTransform(go->transform());
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({0, 0});
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(center);
  return rt;
}

}  // namespace testing_support
