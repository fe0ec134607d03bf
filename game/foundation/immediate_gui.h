#pragma once
// A small immediate-mode GUI for diagnostic panels drawn over the game.
//
// Components that draw implement IGUIHandler and register with the engine's ImmediateGui
// while they are enabled. Once per frame, after LateUpdate, the service runs one pass of every
// handler's OnGUI per input event of the frame (mouse down, drag, up and wheel, taken from the
// engine's input, plus events injected with InjectEvent), then one repaint pass, whose draw
// commands are kept in drawList() until the next frame. Handlers run in registration order and
// lay out their controls top to bottom from the top-left corner of the screen.
//
// Coordinates are GUI space: pixels from the top-left corner of the screen, y down (the
// engine's mouse position, y up, is turned over at the screen's height).
//
// Controls keep what must survive a pass (a scroll view's last size, the pressed button) by
// control id: the n-th control a pass meets gets id n, so a handler lays out the same controls
// in every pass of a frame. Styles are plain values the handler owns and hands to each control.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/rect.h"
#include "engine/render/color.h"
#include "engine/render/texture.h"
#include "engine/runtime/engine.h"

namespace game {

struct GUIStyleState {
  std::shared_ptr<engine::Texture2D> background;  // none: nothing drawn behind the control
  engine::Color textColor{0.0f, 0.0f, 0.0f, 1.0f};
};

struct RectOffset {
  float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
  float horizontal() const { return left + right; }
  float vertical() const { return top + bottom; }
};

class GUIStyle {
 public:
  GUIStyleState normal;
  RectOffset padding{4.0f, 4.0f, 2.0f, 2.0f};
  int fontSize = 14;

  // Headless text metrics: each character is half the font size wide, each line 1.25 font
  // sizes high; the padding is added around the text.
  glm::vec2 CalcSize(std::string_view text) const;
  float lineHeight() const { return fontSize * 1.25f; }
};

struct GUISkin {
  GUIStyle box;
  GUIStyle label;
  GUIStyle button;
};

enum class GUIEventType { MouseDown, MouseUp, MouseDrag, ScrollWheel, Repaint, Used };

struct GUIEvent {
  GUIEventType type = GUIEventType::Repaint;
  glm::vec2 mousePosition{0.0f};  // GUI space
  glm::vec2 delta{0.0f};          // drag: mouse movement; wheel: lines, positive y scrolls down
  int button = 0;
  // Marks the event as handled: later controls of the pass ignore it.
  void Use() { type = GUIEventType::Used; }
};

struct GUIDrawCommand {
  enum class Kind { Box, Label, Button };
  Kind kind = Kind::Box;
  engine::Rect rect;  // GUI space
  engine::Rect clip;  // the part that may show (the enclosing scroll view); rect when none
  std::string text;
  std::shared_ptr<engine::Texture2D> background;
  engine::Color textColor{0.0f};
};

class ImmediateGui;

class IGUIHandler {
 public:
  virtual ~IGUIHandler() = default;
  virtual void OnGUI(ImmediateGui& gui) = 0;
};

class ImmediateGui : public engine::EngineService {
 public:
  static constexpr float ScrollLinePixels = 20.0f;

  explicit ImmediateGui(engine::Engine& engine);
  // The running engine's GUI.
  static ImmediateGui& Get();

  void Add(IGUIHandler* handler);
  void Remove(IGUIHandler* handler);
  // Delivered in the next frame's GUI passes, after the engine's own input events.
  void InjectEvent(const GUIEvent& event);

  // The commands of the last repaint pass, in drawing order.
  const std::vector<GUIDrawCommand>& drawList() const { return draw_list_; }
  GUISkin skin;

  // --- Inside OnGUI ---
  const GUIEvent& currentEvent() const { return event_; }
  GUIEvent& currentEvent() { return event_; }
  // A scroll view at most maxWidth x maxHeight, shrinking to its content; returns the scroll
  // position to keep for the next pass (moved by the wheel and by drags over the view, kept
  // within the content).
  glm::vec2 BeginScrollView(glm::vec2 scrollPosition, const GUIStyle& style, float maxWidth,
                            float maxHeight);
  void EndScrollView();
  void Label(std::string_view text, const GUIStyle& style);
  void Label(std::string_view text) { Label(text, skin.label); }
  // True in the pass of the mouse-up that ends a press which began on this button, with the
  // pointer still over it.
  bool Button(std::string_view text, const GUIStyle& style);
  bool Button(std::string_view text) { return Button(text, skin.button); }

  void OnAfterLateUpdate() override { RunFrame(); }
  // One frame of passes (the engine calls it; tools without frames may too).
  void RunFrame();

 private:
  struct Group {
    glm::vec2 origin{0.0f};  // where the next control goes
    glm::vec2 start{0.0f};
    float width = 0.0f;  // widest control so far
    engine::Rect clip;
    bool clipped = false;
    // Scroll views only.
    int id = 0;
    glm::vec2 viewPosition{0.0f};
    glm::vec2 scroll{0.0f};
    glm::vec2 maxSize{0.0f};
    const GUIStyle* style = nullptr;
    std::size_t firstCommand = 0;
  };
  struct ScrollState {
    engine::Rect view;
    glm::vec2 content{0.0f};
  };

  void RunPass(const GUIEvent& event);
  void CollectInput();
  engine::Rect Place(glm::vec2 size);
  bool Visible(const engine::Rect& rect) const;
  void Record(GUIDrawCommand::Kind kind, const engine::Rect& rect, std::string_view text,
              const GUIStyle& style);
  bool repainting() const { return event_.type == GUIEventType::Repaint; }

  engine::Engine& engine_;
  std::vector<IGUIHandler*> handlers_;
  std::vector<GUIEvent> injected_;
  std::vector<GUIEvent> frame_events_;
  std::vector<GUIDrawCommand> draw_list_;
  std::vector<Group> groups_;
  std::unordered_map<int, ScrollState> scroll_states_;
  GUIEvent event_;
  glm::vec2 last_mouse_{0.0f};
  int next_id_ = 0;
  int hot_control_ = 0;
};

}  // namespace game
