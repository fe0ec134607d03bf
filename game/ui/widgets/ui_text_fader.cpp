/*
 * Steers a single fade sequence for one label: the constructors build it paused, SetText starts,
 * rewinds or leaves it, and its midpoint callback reads targetText_ at that moment, so the newest
 * text wins.
 */
#include "game/ui/widgets/ui_text_fader.h"

#include "engine/tween/shortcuts.h"
#include "engine/tween/tweens.h"
#include "engine/ui/text.h"

namespace game {

UITextFader::UITextFader(engine::Text* label)
    : UITextFader(label, defaultAnimTime,
                  [ref = engine::Ref<engine::Text>(label)](const std::string& t) {
                    if (ref) ref->SetText(t);
                  }) {}

UITextFader::UITextFader(engine::Text* label, TextCallback callback)
    : UITextFader(label, defaultAnimTime, std::move(callback)) {}

UITextFader::UITextFader(engine::Text* label, float animTime, TextCallback callback)
    : callback_(std::move(callback)) {
  sequence_ = engine::Tweens::CreateSequence();
  // Linear fades: the mirrored point of the fade-out shows the same alpha as the fade-in.
  sequence_.Append(engine::DOFade(label, 0.0f, animTime).SetEase(engine::Ease::Linear));
  sequence_.AppendCallback([this] {
    if (callback_) callback_(targetText_);
    OnTextChanged.Raise(this);
  });
  sequence_.Append(engine::DOFade(label, 1.0f, animTime).SetEase(engine::Ease::Linear));
  sequence_.SetAutoKill(false);
  sequence_.Pause();
}

UITextFader::~UITextFader() {
  // The sequence's callback captures this, so it must not run after the fader is gone.
  sequence_.Kill();
}

void UITextFader::Init(std::string_view text) {
  targetText_ = std::string(text);
  if (callback_) callback_(targetText_);
}

void UITextFader::SetText(std::string_view value) {
  // An empty target counts as none, so the text that follows an empty one also appears without a
  // fade.
  if (targetText_.empty()) {
    Init(value);
    return;
  }
  if (value == targetText_) return;
  targetText_ = std::string(value);
  if (sequence_.IsPlaying()) {
    const float elapsed = sequence_.ElapsedPercentage();
    // With two 0.75 s fades, 80% elapsed is 1.2 s at alpha 0.6; the jump goes to 0.2 x 1.5 = 0.3
    // s, where the fade-out also has alpha 0.6.
    if (elapsed > 0.5f) sequence_.Goto((1.0f - elapsed) * sequence_.Duration(), true);
    return;
  }
  sequence_.Restart();
}

float UITextFader::RemainingTime() const {
  return (1.0f - sequence_.ElapsedPercentage()) * sequence_.Duration();
}

}  // namespace game
