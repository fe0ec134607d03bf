#pragma once
// Cross-fades one text label to a new text: fade out, swap the text at the midpoint, fade in.
//
// The fade is one paused sequence of two linear fades, built once and kept after it completes: the
// label's alpha to 0 over animTime, then the target text through the callback (and OnTextChanged),
// then the alpha back to 1 over animTime. Setting Text:
//   - with no target yet: shown at once, no fade and no event;
//   - the current target again: nothing;
//   - while fading out (at most half way): only the target changes; the midpoint shows it;
//   - while fading in (past half): the sequence jumps to the mirrored point of the fade-out,
//     where the label has the same alpha, and plays on;
//   - while idle: the fade plays from its start.
// The fader is a plain object owned by the component that uses it; it must not outlive its
// label's engine (its sequence dies with the label, and it kills its sequence when destroyed).
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "engine/tween/tween.h"

namespace engine {
class Text;
}

namespace game {

class UITextFader {
 public:
  using TextCallback = std::function<void(const std::string& text)>;
  using TextHandler = std::function<void(UITextFader* sender)>;
  static constexpr float defaultAnimTime = 0.75f;

  // The callback writes the label.
  explicit UITextFader(engine::Text* label);
  // The callback receives the text; the fader does not write the label itself.
  UITextFader(engine::Text* label, TextCallback callback);
  UITextFader(engine::Text* label, float animTime, TextCallback callback);
  ~UITextFader();
  UITextFader(const UITextFader&) = delete;
  UITextFader& operator=(const UITextFader&) = delete;

  void SetText(std::string_view value);
  const std::string& Text() const { return targetText_; }
  // Makes `text` the target and shows it at once (no fade, no event).
  void Init(std::string_view text);
  // What is left of the fade: (1 - elapsed fraction) x its length.
  float RemainingTime() const;
  bool IsPlaying() const { return sequence_.IsPlaying(); }
  float Duration() const { return sequence_.Duration(); }

  engine::Event<UITextFader*> OnTextChanged;

 private:
  engine::Sequence sequence_;
  std::string targetText_;
  TextCallback callback_;
};

}  // namespace game
