#include "tests/engine/render/screen_helper.h"

#include "engine/render/screen.h"

namespace render_testing {
void SetScreen(int width, int height) {
  engine::Screen::SetResolution(width, height, true);
}
}  // namespace render_testing
