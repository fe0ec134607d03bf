#pragma once
// Writing a label that a template may lack or that may already be gone.
#include <string>

#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace game {

inline void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.Get()) t->SetText(text);
}

}  // namespace game
