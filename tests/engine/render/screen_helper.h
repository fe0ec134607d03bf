#pragma once
// Screen size changes for tests whose sources cannot include the render headers directly
// (the UI's own Rect clashes with the core one in a single source file).
namespace engine {
class Engine;
}

namespace render_testing {
void SetScreen(int width, int height);
}
