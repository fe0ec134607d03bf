/*
 * Parses a text script into commands and plays them back as injected mouse, touch, key and text
 * input. ParseScript checks the whole text first and links each until with its end by index.
 * OnFrameBegin then drives the list: it stamps a command's start, calls Run once a frame until
 * that reports completion, and moves on. Run keeps its progress within a command in stage_ and
 * since_, and sends pointer input through Press, MoveTo and Release, which share the pointer's
 * position and pressed state. An error goes through Fail, which also lets the pointer go.
 */
#include "engine/window/script_player.h"

#include <charconv>
#include <sstream>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

// Seconds that wait-for, wait-gone and until allow when the script gives no time-out.
constexpr double kDefaultWaitFor = 30.0;

// The whole text has to be used up, so "12px" is refused and not read as 12.
bool ParseNumber(std::string_view s, double& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// "X,Y" with optional '%' on either part; anything else is an object name.
ScriptTarget ParseTarget(std::string_view token) {
  // "50%,20" gives the point (0.5, 20) with percent (true, false); Resolve multiplies the first
  // part by the screen's width. A comma alone does not make a point: "Shop,1" has no number before
  // it and stays a name.
  ScriptTarget t;
  auto comma = token.find(',');
  if (comma != std::string_view::npos) {
    std::string_view xs = token.substr(0, comma), ys = token.substr(comma + 1);
    bool px = !xs.empty() && xs.back() == '%', py = !ys.empty() && ys.back() == '%';
    if (px) xs.remove_suffix(1);
    if (py) ys.remove_suffix(1);
    double x = 0, y = 0;
    if (ParseNumber(xs, x) && ParseNumber(ys, y)) {
      t.point = {static_cast<float>(px ? x / 100.0 : x), static_cast<float>(py ? y / 100.0 : y)};
      t.percent = {px, py};
      return t;
    }
  }
  t.name = std::string(token);
  return t;
}

KeyCode ParseKey(std::string_view name) {
  if (name == "escape" || name == "back") return KeyCode::Escape;
  if (name == "return" || name == "enter") return KeyCode::Return;
  if (name == "space") return KeyCode::Space;
  if (name == "backspace") return KeyCode::Backspace;
  if (name == "tab") return KeyCode::Tab;
  // Relies on the key codes for letters, digits and keypad digits each being consecutive: "c" is A
  // + 2 and "kp7" is Keypad0 + 7.
  if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z')
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (name[0] - 'a'));
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (name[0] - '0'));
  if (name.size() == 3 && name.starts_with("kp") && name[2] >= '0' && name[2] <= '9')
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad0) + (name[2] - '0'));
  return KeyCode::None;
}

// An object by name or path; a path whose first name is not a root starts at the first active
// object of that name anywhere (popups live under canvases).
GameObject* FindTarget(std::string_view nameOrPath) {
  if (GameObject* go = GameObject::Find(nameOrPath)) return go;
  auto slash = nameOrPath.find('/');
  // Without a slash there is no path to split, and with one at the very front there is no first
  // name to start from.
  if (slash == std::string_view::npos || slash == 0) return nullptr;
  GameObject* start = GameObject::Find(nameOrPath.substr(0, slash));
  if (!start) return nullptr;
  Transform* t = start->transform()->Find(nameOrPath.substr(slash + 1));
  // The search below the start may reach an inactive object. It counts as not found, so wait-gone
  // is satisfied once a popup is merely switched off.
  return t && t->gameObject()->activeInHierarchy() ? t->gameObject() : nullptr;
}

}  // namespace

std::optional<std::vector<ScriptCommand>> ParseScript(std::string_view text, std::string* error) {
  using Kind = ScriptCommand::Kind;
  std::vector<ScriptCommand> out;
  std::istringstream in{std::string(text)};
  std::string raw;
  int number = 0;
  // The until waiting for its end (a plain index: GCC 12 sees an optional's value as unset).
  constexpr std::size_t kNoBlock = static_cast<std::size_t>(-1);
  // Index in `out` of the until whose end is still to come. Since there is one such slot, blocks
  // cannot nest.
  std::size_t open = kNoBlock;
  auto fail = [&](const std::string& what) {
    if (error) *error = "script line " + std::to_string(number) + ": " + what;
    return std::nullopt;
  };
  while (std::getline(in, raw)) {
    ++number;
    std::string_view line = raw;
    // The comment is cut off before quotes are looked at, so a # inside a quoted name also ends
    // the line.
    if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    std::vector<std::string_view> words;
    std::size_t restAfterFirst = std::string_view::npos;
    bool unclosed = false;
    for (std::size_t i = 0; i < line.size();) {
      while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
      if (i >= line.size()) break;
      // Where the second word begins, including its quote if it has one. The type command takes
      // its text from here, which keeps inner spaces and quotes that splitting into words would
      // lose.
      if (words.size() == 1 && restAfterFirst == std::string_view::npos) restAfterFirst = i;
      // "a name with spaces" is one word.
      if (line[i] == '"') {
        std::size_t close = line.find('"', i + 1);
        if (close == std::string_view::npos) {
          unclosed = true;
          break;
        }
        words.push_back(line.substr(i + 1, close - i - 1));
        i = close + 1;
        continue;
      }
      std::size_t j = i;
      while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
      words.push_back(line.substr(i, j - i));
      i = j;
    }
    if (unclosed) return fail("a quote is not closed");
    if (words.empty()) continue;
    ScriptCommand c;
    c.line = number;
    std::string_view verb = words[0];
    // A missing word gives the fallback, a malformed or negative one gives nullopt. Callers
    // therefore check the number of words as well, since a missing word alone is no error here.
    auto seconds = [&](std::size_t at, double fallback) -> std::optional<double> {
      if (words.size() <= at) return fallback;
      double s = 0;
      if (!ParseNumber(words[at], s) || s < 0) return std::nullopt;
      return s;
    };
    // Counts the words after the verb, hence the + 1 on both limits.
    auto arity = [&](std::size_t min, std::size_t max) {
      return words.size() >= min + 1 && words.size() <= max + 1;
    };
    if (verb == "wait") {
      if (!arity(1, 1)) return fail("wait takes a number of seconds");
      auto s = seconds(1, 0);
      if (!s) return fail("wait takes a number of seconds");
      c.kind = Kind::Wait;
      c.seconds = *s;
    } else if (verb == "wait-for" || verb == "wait-gone") {
      auto s = seconds(2, kDefaultWaitFor);
      if (!arity(1, 2) || !s)
        return fail(std::string(verb) + " takes a name and an optional time-out");
      c.kind = verb == "wait-for" ? Kind::WaitFor : Kind::WaitGone;
      c.text = std::string(words[1]);
      c.seconds = *s;
    } else if (verb == "click" || verb == "down") {
      if (!arity(1, 1)) return fail(std::string(verb) + " takes one target");
      c.kind = verb == "click" ? Kind::Click : Kind::Down;
      c.targets.push_back(ParseTarget(words[1]));
    } else if (verb == "up") {
      if (!arity(0, 1)) return fail("up takes at most one target");
      c.kind = Kind::Up;
      if (words.size() == 2) c.targets.push_back(ParseTarget(words[1]));
    } else if (verb == "move") {
      auto s = seconds(2, 0);
      if (!arity(1, 2) || !s) return fail("move takes a target and an optional time");
      c.kind = Kind::Move;
      c.targets.push_back(ParseTarget(words[1]));
      c.seconds = *s;
    } else if (verb == "drag") {
      auto s = seconds(3, 0.25);
      if (!arity(2, 3) || !s) return fail("drag takes two targets and an optional time");
      c.kind = Kind::Drag;
      c.targets.push_back(ParseTarget(words[1]));
      c.targets.push_back(ParseTarget(words[2]));
      c.seconds = *s;
    } else if (verb == "key") {
      // The key is stored while it is tested. The word count is checked first, so words[1] exists
      // by the time it is read.
      if (!arity(1, 1) || (c.key = ParseKey(words[1])) == KeyCode::None)
        return fail("key takes a key name (escape, return, space, backspace, tab, a-z, 0-9)");
      c.kind = Kind::Key;
      c.text = std::string(words[1]);
    } else if (verb == "type") {
      if (words.size() < 2) return fail("type takes the text to type");
      c.kind = Kind::Type;
      c.text = std::string(line.substr(restAfterFirst));
      while (!c.text.empty() && (c.text.back() == ' ' || c.text.back() == '\t')) c.text.pop_back();
    } else if (verb == "pointer") {
      if (!arity(1, 1) || (words[1] != "mouse" && words[1] != "touch"))
        return fail("pointer takes mouse or touch");
      c.kind = Kind::Pointer;
      c.touch = words[1] == "touch";
    } else if (verb == "screenshot") {
      if (!arity(1, 1)) return fail("screenshot takes a name");
      std::string_view name = words[1];
      // A plain file name: the screenshot folder is the caller's choice.
      if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos ||
          name == "." || name == "..")
        return fail("a screenshot name is a plain file name");
      c.kind = Kind::Screenshot;
      c.text = std::string(name);
    } else if (verb == "draw") {
      if (!arity(1, 1) || (words[1] != "on" && words[1] != "off"))
        return fail("draw takes on or off");
      c.kind = Kind::Draw;
      c.text = std::string(words[1]);
    } else if (verb == "quit") {
      if (!arity(0, 0)) return fail("quit takes nothing");
      c.kind = Kind::Quit;
    } else if (verb == "until") {
      auto s = seconds(2, kDefaultWaitFor);
      if (!arity(1, 2) || !s) return fail("until takes a name and an optional time-out");
      if (open != kNoBlock) return fail("until blocks do not nest");
      c.kind = Kind::Until;
      c.text = std::string(words[1]);
      c.seconds = *s;
      open = out.size();
    } else if (verb == "end") {
      if (!arity(0, 0)) return fail("end takes nothing");
      if (open == kNoBlock) return fail("end without until");
      c.kind = Kind::End;
      // The end is not in `out` yet, so out.size() is the index it is about to get. With until at
      // 0, one click at 1 and end at 2, the end's pair becomes 0 and the until's becomes 2.
      c.pair = open;
      out[open].pair = out.size();
      open = kNoBlock;
    } else {
      return fail("unknown command '" + std::string(verb) + "'");
    }
    out.push_back(std::move(c));
  }
  if (open != kNoBlock) {
    // Makes the message name the line of the open until and not the last line of the script.
    number = out[open].line;
    return fail("until has no end");
  }
  if (out.empty()) {
    if (error) *error = "the script has no commands";
    return std::nullopt;
  }
  return out;
}

// Takes over the commands and rewinds. With started_ false, the next OnFrameBegin stamps the first
// command's start time, so time spent before playing does not count.
void ScriptPlayer::Load(std::vector<ScriptCommand> commands) {
  commands_ = std::move(commands);
  index_ = 0;
  started_ = false;
  failed_ = false;
  drawing_ = true;
  error_.clear();
  loop_.reset();
}

std::optional<glm::vec2> ScriptPlayer::Resolve(const ScriptTarget& t) const {
  // An empty name marks a target given as a point. Its percent parts are fractions by now: 0.5 on
  // a screen 800 wide gives 400.
  if (t.name.empty()) {
    glm::vec2 size{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    return glm::vec2{t.percent.x ? t.point.x * size.x : t.point.x,
                     t.percent.y ? t.point.y * size.y : t.point.y};
  }
  GameObject* go = FindTarget(t.name);
  if (!go) return std::nullopt;
  if (auto* rt = AsRectTransform(go->transform())) {
    // Brings pending layout up to date first; otherwise the corners could be those from before a
    // change made this frame.
    Canvas::ForceUpdateCanvases();
    glm::vec3 corners[4];
    rt->GetWorldCorners(corners);
    // Corners 0 and 2 lie opposite each other, so their midpoint is the centre even of a rotated
    // rectangle.
    glm::vec3 centre = 0.5f * (corners[0] + corners[2]);
    Canvas* canvas = go->GetComponentInParent<Canvas>();
    const CanvasCamera* camera = canvas ? canvas->eventCamera() : nullptr;
    return RectTransformUtility::WorldToScreenPoint(camera, centre);
  }
  Camera* camera = Camera::main();
  if (!camera) return std::nullopt;
  glm::vec3 s = camera->WorldToScreenPoint(go->transform()->position());
  // A point behind the camera also projects to screen coordinates, but nothing is visible there,
  // so the object counts as missing.
  if (s.z <= 0.0f) return std::nullopt;
  return glm::vec2(s.x, s.y);
}

// The position is kept because ending a touch needs one, and because a later move starts from it.
void ScriptPlayer::Press(glm::vec2 at) {
  pointer_ = at;
  pressed_ = true;
  if (touch_) {
    engine_.input().InjectTouch(0, at, TouchPhase::Began);
  } else {
    engine_.input().InjectMousePosition(at);
    engine_.input().InjectMouseButton(0, true);
  }
}

void ScriptPlayer::MoveTo(glm::vec2 at) {
  pointer_ = at;
  if (touch_) {
    // A finger that is not down has no position to report. The new place is still remembered in
    // pointer_.
    if (pressed_) engine_.input().InjectTouch(0, at, TouchPhase::Moved);
  } else {
    engine_.input().InjectMousePosition(at);
  }
}

void ScriptPlayer::Release() {
  // Makes a second call harmless, so Fail, skipped commands and a change of pointer can call this
  // without checking.
  if (!pressed_) return;
  pressed_ = false;
  if (touch_)
    engine_.input().InjectTouch(0, pointer_, TouchPhase::Ended);
  else
    engine_.input().InjectMouseButton(0, false);
}

void ScriptPlayer::Fail(const ScriptCommand& c, const std::string& what) {
  failed_ = true;
  error_ = "script line " + std::to_string(c.line) + ": " + what;
  Debug::LogError(error_);
  Release();
}

namespace {
bool IsWait(ScriptCommand::Kind kind) {
  using Kind = ScriptCommand::Kind;
  return kind == Kind::Wait || kind == Kind::WaitFor || kind == Kind::WaitGone;
}
}  // namespace

void ScriptPlayer::OnFrameBegin() {
  // Commands that finish at once run back to back; the others take frames.
  while (running()) {
    // An until block ends as soon as what it waits for is there, before its next command.
    if (loop_ && !started_ && FindTarget(commands_[*loop_].text)) {
      index_ = commands_[*loop_].pair + 1;
      loop_.reset();
      continue;
    }
    const ScriptCommand& c = commands_[index_];
    if (!started_) {
      started_ = true;
      since_ = engine_.time().unscaledTime;
      stage_ = 0;
    }
    // Not finished: the same command runs again next frame, with its start time and stage kept.
    if (!Run(c)) return;
    ++index_;
    started_ = false;
    // Input put into this frame is handled this frame, and a picture is of this frame: what
    // follows acts from the next one. Typing right after the click that focuses a field
    // would otherwise reach the field in the frame before it is being edited.
    if (!IsWait(c.kind)) return;
  }
}

bool ScriptPlayer::Run(const ScriptCommand& c) {
  using Kind = ScriptCommand::Kind;
  // Unscaled time, so waits and drags keep their pace when the game is paused or slowed.
  double elapsed = engine_.time().unscaledTime - since_;
  // Inside an until block a missing object leaves the command out: `skipped` is set and the
  // pointer let go where it is.
  bool skipped = false;
  // On failure callers return `skipped`. Inside a block that is true, and the player goes on to
  // the next command; outside it is false, and the command stays where Fail stopped it.
  auto resolve = [&](const ScriptTarget& t) -> std::optional<glm::vec2> {
    auto p = Resolve(t);
    if (p) return p;
    if (loop_) {
      skipped = true;
      Release();
    } else {
      Fail(c, "no object '" + t.name + "' is on screen");
    }
    return p;
  };
  switch (c.kind) {
    case Kind::Wait:
      // The small allowance absorbs rounding: an elapsed time of 0.4999999999 still completes a
      // wait of 0.5 in this frame.
      return elapsed + 1e-9 >= c.seconds;
    case Kind::WaitFor:
    case Kind::WaitGone: {
      bool there = FindTarget(c.text) != nullptr;
      // One test for both kinds: wait-for is done when the object is there, wait-gone when it is
      // not. It comes before the time-out, so an object that turns up in a late frame still
      // counts.
      if (there == (c.kind == Kind::WaitFor)) return true;
      if (elapsed > c.seconds)
        Fail(c, "'" + c.text + (there ? "' did not go away" : "' did not appear"));
      return false;
    }
    case Kind::Click: {
      // Press and release fall in separate frames, so the game sees the button held for a frame.
      if (stage_ == 0) {
        auto p = resolve(c.targets[0]);
        if (!p) return skipped;
        Press(*p);
        stage_ = 1;
        return false;
      }
      Release();
      return true;
    }
    case Kind::Down: {
      auto p = resolve(c.targets[0]);
      if (!p) return skipped;
      Press(*p);
      return true;
    }
    case Kind::Up:
      if (!c.targets.empty()) {
        auto p = resolve(c.targets[0]);
        if (!p) return skipped;
        MoveTo(*p);
      }
      Release();
      return true;
    case Kind::Move:
    case Kind::Drag: {
      const ScriptTarget& to = c.targets.back();
      // A drag spends its first frame on the press. A move has nothing to press, so it falls
      // through to the first step in the same call.
      if (c.kind == Kind::Drag && stage_ == 0) {
        auto p = resolve(c.targets[0]);
        if (!p) return skipped;
        Press(*p);
        from_ = *p;
        stage_ = 1;
        return false;
      }
      if (c.kind == Kind::Move && stage_ == 0) {
        from_ = pointer_;
        stage_ = 1;
      }
      if (stage_ == 1) {
        // The target is looked up again each frame, so a moving object is followed and the path
        // ends where it is then.
        auto p = resolve(to);
        if (!p) return skipped;
        // Time runs from the start of the command, press included. A drag of 0.25 s at 0.05 s a
        // frame presses, then moves to 0.2, 0.4, 0.6, 0.8 and 1 of the way, and lets go a frame
        // later. Zero seconds jumps straight to the target and avoids the division.
        double t = c.seconds > 0 ? std::min(1.0, elapsed / c.seconds) : 1.0;
        MoveTo(from_ + (*p - from_) * static_cast<float>(t));
        if (t < 1.0) return false;
        if (c.kind == Kind::Move) return true;
        stage_ = 2;  // the drop comes a frame after the last move
        return false;
      }
      Release();
      return true;
    }
    case Kind::Key:
      if (stage_ == 0) {
        engine_.input().InjectKey(c.key, true);
        stage_ = 1;
        return false;
      }
      engine_.input().InjectKey(c.key, false);
      return true;
    case Kind::Type: {
      // Through the field being edited, as a platform's text input would deliver it.
      engine_.input().InjectText(c.text);
      return true;
    }
    case Kind::Pointer:
      // Must come before the switch: Release uses touch_ to choose the device, and the one that
      // was pressed has to get the release.
      Release();
      touch_ = c.touch;
      return true;
    case Kind::Screenshot:
      if (onScreenshot)
        onScreenshot(c.text);
      else
        Debug::Log("[Script] screenshot " + c.text + " skipped: there is no window");
      return true;
    case Kind::Draw:
      drawing_ = c.text == "on";
      return true;
    case Kind::Quit:
      engine_.Quit();
      return true;
    case Kind::Until:
      // The block's condition is looked at before each command (OnFrameBegin); here it only
      // starts the clock on the first pass and runs out.
      if (!loop_) {
        // The clock is started on the first pass and kept for later ones, so the time-out covers
        // the whole block. It is tested when a pass comes back here, so a long pass can overrun
        // it.
        loop_ = index_;
        loop_since_ = engine_.time().unscaledTime;
      } else if (engine_.time().unscaledTime - loop_since_ > c.seconds) {
        Fail(c, "'" + c.text + "' did not appear");
        return false;
      }
      return true;
    case Kind::End:
      // Back to the until (the increment after this command lands on it).
      index_ = c.pair - 1;
      return true;
  }
  return true;
}

}  // namespace engine
