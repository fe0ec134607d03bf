#pragma once
// Makes the render components loadable by name from templates and scenes.
namespace engine {
void RegisterRenderComponents();
}
