#pragma once
// Scripted play: a text file of timed pointer actions aimed at named objects or screen
// positions, key presses, typed text and screenshot steps, run frame by frame through the
// engine's input (so a script plays exactly as a person would). Headless runs and tests use it
// too; there a screenshot step is reported and skipped.
//
// One command a line; '#' starts a comment. TARGET is an object's name or path ("UI/UI
// Canvas/Play"; a path may also start at any object's name, "Popup(Clone)/Panel/Ok") -- the centre
// of its rectangle on screen for UI objects, else where the main camera sees its position -- or a
// screen point "X,Y" in pixels from the bottom left, either number may be a percentage of the
// screen ("50%,10%").
//   wait SECONDS                 lets that much game time pass (unscaled)
//   wait-for NAME [SECONDS]      until an active object of that name or path exists (default 30 s;
//                                the script fails when it does not come in time)
//   wait-gone NAME [SECONDS]     until no active object of that name or path is left
// A word in double quotes may hold spaces ("UI/UI Canvas/LoadScreen").
//   click TARGET                 press, then release a frame later
//   down TARGET / up [TARGET]    press / release (at the target, or where the pointer is)
//   move TARGET [SECONDS]        moves the pressed pointer there over that time (default a frame)
//   drag FROM TO [SECONDS]       down, move, up
//   key NAME                     press and release: escape, return, space, backspace, tab, a-z,
//   0-9,
//                                kp0-kp9 (the numeric keypad)
//   type TEXT                    the rest of the line, as typed into the field being edited
//   pointer mouse|touch          what the pointer commands drive (default: the mouse)
//   screenshot NAME              the frame as NAME.png
//   draw off|on                  stops / resumes drawing the frames in a window (a long wait
//                                then runs at the speed of the game alone); screenshots are
//                                drawn all the same
//   quit                         asks the game to quit
//   until NAME [SECONDS] ... end  plays the lines up to `end` again and again until an active
//                                object of that name or path exists (looked for before each of
//                                them; the script fails when it has not come in SECONDS,
//                                default 30). Inside, a command aimed at an object that is not
//                                there is left out instead of failing (the game has moved on).
//                                Blocks do not nest.
// Waits that are over go straight on to the next command; any other command ends its frame, so
// the next one starts a frame later and sees what it did.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/runtime/engine.h"
#include "engine/runtime/input.h"

namespace engine {

struct ScriptTarget {
  std::string name;       // empty: a screen point
  glm::vec2 point{0.0f};  // pixels, or fractions when percent is set
  glm::bvec2 percent{false, false};
};

struct ScriptCommand {
  enum class Kind {
    Wait,
    WaitFor,
    WaitGone,
    Click,
    Down,
    Up,
    Move,
    Drag,
    Key,
    Type,
    Pointer,
    Screenshot,
    Draw,
    Quit,
    Until,
    End
  };
  Kind kind = Kind::Wait;
  int line = 0;
  double seconds = 0.0;
  std::vector<ScriptTarget> targets;
  std::string text;  // key name, typed text, screenshot name
  KeyCode key = KeyCode::None;
  bool touch = false;
  std::size_t pair = 0;  // until: the index of its end; end: the index of its until
};

// Parses a script; nullopt with `error` naming the line when it is broken.
std::optional<std::vector<ScriptCommand>> ParseScript(std::string_view text, std::string* error);

class ScriptPlayer final : public EngineService {
 public:
  explicit ScriptPlayer(Engine& engine) : engine_(engine) {}

  void Load(std::vector<ScriptCommand> commands);
  // Called for each screenshot step after the frame it asked for is drawn; none: skipped.
  std::function<void(const std::string& name)> onScreenshot;

  bool running() const { return !commands_.empty() && index_ < commands_.size() && !failed_; }
  bool finished() const { return !commands_.empty() && index_ >= commands_.size(); }
  bool failed() const { return failed_; }
  // Whether the frames should be drawn (a window draws a frame with a screenshot anyway).
  bool drawing() const { return drawing_; }
  const std::string& error() const { return error_; }

  // Where a target is on screen now; nullopt when a named object is not there.
  std::optional<glm::vec2> Resolve(const ScriptTarget& target) const;

  void OnFrameBegin() override;

 private:
  bool Run(const ScriptCommand& c);  // true: the command is done
  void Press(glm::vec2 at);
  void MoveTo(glm::vec2 at);
  void Release();
  void Fail(const ScriptCommand& c, const std::string& what);

  Engine& engine_;
  std::vector<ScriptCommand> commands_;
  std::size_t index_ = 0;
  bool started_ = false;  // the current command has begun
  double since_ = 0.0;    // unscaled time the current command began
  int stage_ = 0;
  glm::vec2 from_{0.0f}, pointer_{0.0f};
  bool touch_ = false;
  bool pressed_ = false;
  KeyCode held_key_ = KeyCode::None;
  bool failed_ = false;
  bool drawing_ = true;
  std::string error_;
  // The until block being played: its until's index and when it began; none outside.
  std::optional<std::size_t> loop_;
  double loop_since_ = 0.0;
};

}  // namespace engine
