#pragma once
// The game's window: SDL2 with an OpenGL 3.3 core context. Opening fails (null, with the reason)
// where there is no display, so callers can stay headless.
#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

class InputMapper;

struct WindowDef {
  std::string title = "Monster Arena";
  int width = 540;
  int height = 960;
  bool vsync = true;
  bool resizable = true;
};
WindowDef DefaultWindowDef();

class Window {
 public:
  static std::unique_ptr<Window> Open(const WindowDef& def, std::string* error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Hands every pending platform event to the mapper.
  void PollEvents(InputMapper& mapper);
  void Swap();
  int width() const;  // drawable pixels
  int height() const;
  std::string renderer() const;  // the GL renderer's name

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace engine
