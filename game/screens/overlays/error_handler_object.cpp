/*
 * Plays the toast as two tween sequences that follow each other. Activate blanks the label, shows
 * the strip and queues the fades in, and the last callback of that sequence calls Deactivate,
 * which queues the reading time, the fades out and the hiding. Both sequences go through
 * ReplaceSequence, so a new error during the cycle cancels what is left of the old one and starts
 * again.
 */
#include "game/screens/overlays/error_handler_object.h"

#include "engine/core/transform.h"
#include "engine/tween/shortcuts.h"
#include "game/data/i18n_string.h"
#include "game/data/locale_manager.h"
#include "game/foundation/resource_names.h"

namespace game {

ErrorHandlerObject::ErrorHandlerObject() : SystemOverlay(std::string(TemplateName)) {}

ErrorHandlerObject& ErrorHandlerObject::Instance() {
  ErrorHandlerObject& toast = OverlayInstance<ErrorHandlerObject>();
  toast.EnsureObject();
  return toast;
}

void ErrorHandlerObject::OnObjectCreated() {
  engine::Transform* root = object_->transform();
  engine::Transform* child = root->childCount() > 0 ? root->GetChild(0) : nullptr;
  text_ = child ? child->gameObject()->GetComponent<engine::Text>() : nullptr;
}

std::string_view ErrorHandlerObject::TextId(ErrorHandlerResult::ERROR error) {
  switch (error) {
    case ErrorHandlerResult::ERROR::NO_CRYSTALS:
      return R::Locale::errors_no_crystals;
    case ErrorHandlerResult::ERROR::NO_GOLD:
      return R::Locale::errors_no_gold;
    default:
      return {};
  }
}

std::string ErrorHandlerObject::LocalisedText(std::string_view textId) const {
  if (textSource) return textSource(textId);
  if (LocaleManager* locale = LocaleManager::GetInstance(); locale && locale->ContainsText(textId))
    if (auto text = locale->GetText(textId)) return text->ToString();
  return std::string(textId);
}

void ErrorHandlerObject::Activate(ErrorHandlerResult::ERROR error) {
  if (!EnsureObject()) return;
  // Blanked first, so a kind without a text id does not show the line left by the previous error.
  if (text_) text_->SetText("");
  SetShown(true);
  std::string_view id = TextId(error);
  if (text_ && !id.empty()) text_->SetText(LocalisedText(id));
  engine::Sequence sequence = engine::Tweens::CreateSequence();
  if (background_image_)
    sequence.Append(engine::DOFade(background_image_.Get(), BackgroundAlpha, BackgroundFadeIn));
  if (text_) sequence.Append(engine::DOFade(text_.Get(), 1.0f, TextFadeIn));
  // With strip and label both present this comes after 0.2 + 0.3 = 0.5 s, and the toast is hidden
  // 1.2 + 1.0 = 2.2 s later.
  sequence.AppendCallback([this] { Deactivate(); });
  ReplaceSequence(sequence);
}

void ErrorHandlerObject::Deactivate() {
  if (!object_) return;
  engine::Sequence sequence = engine::Tweens::CreateSequence();
  sequence.AppendInterval(ReadTime);
  if (text_) sequence.Append(engine::DOFade(text_.Get(), 0.0f, FadeOut));
  if (background_image_) {
    engine::Tween fade = engine::DOFade(background_image_.Get(), 0.0f, FadeOut);
    // Joined, the two fades share the same second; without a label there is no fade to join, so
    // the strip's own is appended after the reading time.
    if (text_)
      sequence.Join(fade);
    else
      sequence.Append(fade);
  }
  sequence.AppendCallback([this] { SetShown(false); });
  ReplaceSequence(sequence);
}

}  // namespace game
