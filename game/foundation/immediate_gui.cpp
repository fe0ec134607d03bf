/*
 * Turns a frame's input into GUI events and runs the registered handlers once per event, then once
 * more to fill the draw list. RunFrame drives CollectInput and RunPass; the controls that handlers
 * call take their place from the top entry of the groups_ stack and react to event_, the pass's
 * own copy of the event. Scroll views push and pop entries on that stack. Scroll sizes and the
 * pressed button carry over between passes by control id, so ids must come out alike in each pass.
 */
#include "game/foundation/immediate_gui.h"

#include <algorithm>

#include "engine/render/screen.h"

namespace game {

// Empty text still counts as one line. With the default style, "Hi\nyou" is 3 characters wide and
// 2 lines high: 3 * 14 * 0.5 + 8 = 29 by 2 * 17.5 + 4 = 39.
glm::vec2 GUIStyle::CalcSize(std::string_view text) const {
  std::size_t lines = 1, column = 0, widest = 0;
  for (char c : text) {
    if (c == '\n') {
      ++lines;
      column = 0;
      continue;
    }
    // Count characters, not bytes: continuation bytes of UTF-8 add no width.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) widest = std::max(widest, ++column);
  }
  return {widest * fontSize * 0.5f + padding.horizontal(),
          lines * lineHeight() + padding.vertical()};
}

ImmediateGui::ImmediateGui(engine::Engine& engine) : engine_(engine) {
  skin.box.normal.textColor = engine::colors::white;
  skin.label.normal.textColor = engine::colors::white;
  skin.button.normal.textColor = engine::colors::white;
  skin.button.padding = {8.0f, 8.0f, 4.0f, 4.0f};
}

ImmediateGui& ImmediateGui::Get() {
  return engine::Engine::Require().Service<ImmediateGui>();
}

// The list holds plain pointers and owns nothing, so a handler must be removed before it is
// destroyed.
void ImmediateGui::Add(IGUIHandler* handler) {
  if (std::find(handlers_.begin(), handlers_.end(), handler) == handlers_.end())
    handlers_.push_back(handler);
}

void ImmediateGui::Remove(IGUIHandler* handler) {
  // Entries are only cleared here: a handler may go while a pass walks the list.
  std::replace(handlers_.begin(), handlers_.end(), handler, static_cast<IGUIHandler*>(nullptr));
}

void ImmediateGui::InjectEvent(const GUIEvent& event) {
  injected_.push_back(event);
}

void ImmediateGui::CollectInput() {
  frame_events_.clear();
  const engine::InputState& input = engine_.input();
  glm::vec2 p = input.mousePosition();
  p.y = static_cast<float>(engine::Screen::height()) - p.y;
  // A press takes precedence over a drag, so movement in the frame of the press is not reported.
  // Press and release in one frame give both events, down first.
  if (input.GetMouseButtonDown(0))
    frame_events_.push_back({GUIEventType::MouseDown, p, {0.0f, 0.0f}, 0});
  else if (input.GetMouseButton(0) && p != last_mouse_)
    frame_events_.push_back({GUIEventType::MouseDrag, p, p - last_mouse_, 0});
  if (input.GetMouseButtonUp(0))
    frame_events_.push_back({GUIEventType::MouseUp, p, {0.0f, 0.0f}, 0});
  glm::vec2 wheel = input.mouseScrollDelta();
  if (wheel != glm::vec2(0.0f))
    frame_events_.push_back({GUIEventType::ScrollWheel, p, {wheel.x, -wheel.y}, 0});
  last_mouse_ = p;
  frame_events_.insert(frame_events_.end(), injected_.begin(), injected_.end());
  injected_.clear();
}

void ImmediateGui::RunFrame() {
  // Entries nulled by Remove are dropped here and after the repaint, when no loop is walking the
  // list.
  std::erase(handlers_, nullptr);
  CollectInput();
  draw_list_.clear();
  if (handlers_.empty()) {
    hot_control_ = 0;
    return;
  }
  for (const GUIEvent& e : frame_events_) RunPass(e);
  GUIEvent repaint;
  repaint.mousePosition = last_mouse_;
  RunPass(repaint);
  std::erase(handlers_, nullptr);
}

void ImmediateGui::RunPass(const GUIEvent& event) {
  event_ = event;
  // Ids run on across handlers: if the first uses 1 and 2, the next starts at 3.
  next_id_ = 0;
  // Indexing keeps the walk valid when OnGUI adds a handler and the vector reallocates; the
  // newcomer joins the same pass.
  for (std::size_t i = 0; i < handlers_.size(); ++i) {
    if (!handlers_[i]) continue;
    groups_.clear();
    groups_.push_back(Group{});
    handlers_[i]->OnGUI(*this);
    // A handler that forgot an EndScrollView must not leak its clip into the next one.
    while (groups_.size() > 1) EndScrollView();
  }
  // Tests the parameter, since event_ may already read Used; a release that no button took still
  // ends the press.
  if (event.type == GUIEventType::MouseUp) hot_control_ = 0;
}

engine::Rect ImmediateGui::Place(glm::vec2 size) {
  Group& g = groups_.back();
  engine::Rect r(g.origin, size);
  g.origin.y += size.y;
  g.width = std::max(g.width, size.x);
  return r;
}

bool ImmediateGui::Visible(const engine::Rect& rect) const {
  const Group& g = groups_.back();
  return !g.clipped || rect.Overlaps(g.clip);
}

void ImmediateGui::Record(GUIDrawCommand::Kind kind, const engine::Rect& rect,
                          std::string_view text, const GUIStyle& style) {
  const Group& g = groups_.back();
  GUIDrawCommand c;
  c.kind = kind;
  c.rect = rect;
  c.clip = g.clipped ? g.clip : rect;
  c.text = std::string(text);
  c.background = style.normal.background;
  c.textColor = style.normal.textColor;
  draw_list_.push_back(std::move(c));
}

glm::vec2 ImmediateGui::BeginScrollView(glm::vec2 scrollPosition, const GUIStyle& style,
                                        float maxWidth, float maxHeight) {
  int id = ++next_id_;
  const ScrollState* last = nullptr;
  if (auto it = scroll_states_.find(id); it != scroll_states_.end()) last = &it->second;
  // The hit test uses the view stored by the last EndScrollView with this id, because this pass
  // has not measured the content yet. A view met for the first time cannot scroll.
  if (last && last->view.Contains(event_.mousePosition)) {
    if (event_.type == GUIEventType::ScrollWheel) {
      scrollPosition += event_.delta * ScrollLinePixels;
      event_.Use();
    } else if (event_.type == GUIEventType::MouseDrag && hot_control_ == 0) {
      // The content follows the pointer, hence the minus; a drag that began on a button has
      // hot_control_ set and does not scroll.
      scrollPosition -= event_.delta;
      event_.Use();
    }
  }
  if (last) {
    const glm::vec2 inner =
        last->view.size() - glm::vec2(style.padding.horizontal(), style.padding.vertical());
    // Content 300 high in a 100-pixel view with 2 + 2 padding has 96 inside, so y runs from 0 to
    // 204. Content that fits leaves a range of 0.
    const glm::vec2 range = glm::max(last->content - inner, glm::vec2(0.0f));
    scrollPosition = glm::clamp(scrollPosition, glm::vec2(0.0f), range);
  } else {
    scrollPosition = glm::max(scrollPosition, glm::vec2(0.0f));
  }

  Group& parent = groups_.back();
  Group g;
  g.id = id;
  // Kept by address until EndScrollView, so the style must live that long.
  g.style = &style;
  g.scroll = scrollPosition;
  g.viewPosition = parent.origin;
  g.maxSize = {maxWidth, maxHeight};
  g.start = parent.origin + glm::vec2(style.padding.left, style.padding.top) - scrollPosition;
  g.origin = g.start;
  // Until the view's size is known, the largest it may be bounds what can show.
  g.clip = engine::Rect(parent.origin, g.maxSize);
  if (parent.clipped)
    g.clip = engine::Rect::MinMax(glm::max(g.clip.min(), parent.clip.min()),
                                  glm::min(g.clip.max(), parent.clip.max()));
  g.clipped = true;
  g.firstCommand = draw_list_.size();
  // The push may reallocate groups_, so parent must not be used after it.
  groups_.push_back(g);
  return scrollPosition;
}

void ImmediateGui::EndScrollView() {
  if (groups_.size() < 2) return;  // no open scroll view
  Group g = groups_.back();
  groups_.pop_back();
  const GUIStyle& style = *g.style;
  glm::vec2 content{g.width, g.origin.y - g.start.y};
  glm::vec2 padding{style.padding.horizontal(), style.padding.vertical()};
  // Content 300 high plus 4 padding under a limit of 100 gives 100; content of 50 gives 54.
  glm::vec2 size = glm::min(content + padding, g.maxSize);
  engine::Rect view(g.viewPosition, size);
  scroll_states_[g.id] = ScrollState{view, content};

  if (repainting()) {
    // Children were culled against the largest view; now the real one is known.
    auto first = draw_list_.begin() + static_cast<std::ptrdiff_t>(g.firstCommand);
    auto end = std::remove_if(first, draw_list_.end(),
                              [&](const GUIDrawCommand& c) { return !c.rect.Overlaps(view); });
    draw_list_.erase(end, draw_list_.end());
    for (auto it = draw_list_.begin() + static_cast<std::ptrdiff_t>(g.firstCommand);
         it != draw_list_.end(); ++it)
      it->clip = engine::Rect::MinMax(glm::max(it->clip.min(), view.min()),
                                      glm::min(it->clip.max(), view.max()));
    // The box goes in ahead of the children's commands, so it is drawn behind them.
    GUIDrawCommand box;
    box.kind = GUIDrawCommand::Kind::Box;
    box.rect = view;
    box.clip = groups_.back().clipped ? groups_.back().clip : view;
    box.background = style.normal.background;
    box.textColor = style.normal.textColor;
    draw_list_.insert(draw_list_.begin() + static_cast<std::ptrdiff_t>(g.firstCommand),
                      std::move(box));
  }
  // With the view's own group popped, this advances the parent by the visible size, not by the
  // content's.
  Place(size);
}

// Space is taken in every pass, drawn or not, so the controls below keep their places. Labels use
// no id and do not shift those of buttons and scroll views.
void ImmediateGui::Label(std::string_view text, const GUIStyle& style) {
  engine::Rect r = Place(style.CalcSize(text));
  if (repainting() && Visible(r)) Record(GUIDrawCommand::Kind::Label, r, text, style);
}

bool ImmediateGui::Button(std::string_view text, const GUIStyle& style) {
  int id = ++next_id_;
  engine::Rect r = Place(style.CalcSize(text));
  bool over = Visible(r) && r.Contains(event_.mousePosition);
  switch (event_.type) {
    case GUIEventType::MouseDown:
      if (over) {
        hot_control_ = id;
        event_.Use();
      }
      return false;
    case GUIEventType::MouseUp:
      // The pressed button takes the release even when the pointer has left it, but then returns
      // false.
      if (hot_control_ == id) {
        hot_control_ = 0;
        event_.Use();
        return over;
      }
      return false;
    case GUIEventType::Repaint:
      if (Visible(r)) Record(GUIDrawCommand::Kind::Button, r, text, style);
      return false;
    default:
      return false;
  }
}

}  // namespace game
