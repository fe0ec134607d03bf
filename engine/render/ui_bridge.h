#pragma once
// Connects the render layer to the UI canvas of an engine: images find their sprites in the
// sprite library, and the canvases follow the screen's size. Call once per engine at
// start-up (the game's start-up and UI tests do); calling again does nothing.
namespace engine {

class Engine;

void ConnectRenderToUI(Engine& engine);

}  // namespace engine
