#pragma once
// Screen size changes and cameras for tests whose sources cannot include the render headers
// directly (the UI's own Rect clashes with the core one in a single source file).
namespace engine {
class CanvasCamera;
class GameObject;
}  // namespace engine

namespace render_testing {
void SetScreen(int width, int height);
// A new object with a default camera; `object` receives the object.
engine::CanvasCamera* MakeCamera(engine::GameObject*& object);
}  // namespace render_testing
