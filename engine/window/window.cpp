/*
 * Wraps an SDL window and its OpenGL context in one owning object. Open is the only way to make
 * one; the destructor undoes its work, also when Open gives up halfway. While it is open,
 * PollEvents feeds input to the mapper and Swap shows the drawn frame.
 */
#include "engine/window/window.h"

#include <GL/gl.h>
#include <SDL.h>

#include "engine/window/input_mapper.h"

namespace engine {

WindowDef DefaultWindowDef() {
  return WindowDef{};
}

std::unique_ptr<Window> Window::Open(const WindowDef& def, std::string* error) {
  auto fail = [&](const std::string& what) -> std::unique_ptr<Window> {
    if (error) *error = what + ": " + SDL_GetError();
    return nullptr;
  };
  // Touches and the mouse stay apart: neither is made up from the other.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail("no display");
  // From here on an early return runs the destructor, which frees what exists so far; fail reads
  // SDL's error text before that happens.
  std::unique_ptr<Window> w(new Window());
  // The GL attributes must be set before the window is created, as SDL chooses its pixel format
  // from them.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (def.resizable) flags |= SDL_WINDOW_RESIZABLE;
  w->window_ = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                def.width, def.height, flags);
  if (!w->window_) return fail("the window could not be made");
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) return fail("no OpenGL 3.3 context");
  SDL_GL_SetSwapInterval(def.vsync ? 1 : 0);
  SDL_StartTextInput();
  return w;
}

Window::~Window() {
  // The context goes before its window; either is null when opening failed.
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::PollEvents(InputMapper& mapper) {
  int pointsW = 0, pointsH = 0;
  SDL_GetWindowSize(window_, &pointsW, &pointsH);
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    int w = width(), h = height();
    // Converts window points to drawable pixels: 540 points drawn with 1080 pixels gives 2. A zero
    // width falls back to 1.
    float scale = pointsW > 0 ? static_cast<float>(w) / static_cast<float>(pointsW) : 1.0f;
    mapper.Handle(e, w, h, scale);
  }
}

void Window::Swap() {
  SDL_GL_SwapWindow(window_);
}

int Window::width() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}

int Window::height() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

std::string Window::renderer() const {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  // glGetString returns null when no context is current.
  return name ? name : "?";
}

}  // namespace engine
