#pragma once
// The error toast for a server-side refusal: a darkened strip with one localised line ("not
// enough gold", "not enough crystals") that fades in over 0.5 s, stays readable for 1.2 s and
// fades out over 1 s. An error kind without a text of its own shows the strip with no text.
#include <functional>
#include <string>
#include <string_view>

#include "engine/ui/text.h"
#include "game/screens/overlays/system_overlay.h"
#include "game/services/error_handler_result.h"

namespace game {

class ErrorHandlerObject : public SystemOverlay {
 public:
  static constexpr std::string_view TemplateName = "Screens/ErrorHandlingScreen";
  static constexpr float BackgroundAlpha = 0.75f;
  static constexpr float BackgroundFadeIn = 0.2f;
  static constexpr float TextFadeIn = 0.3f;
  static constexpr float ReadTime = 1.2f;
  static constexpr float FadeOut = 1.0f;

  // Where the toast's texts come from when set (tools, tests); otherwise the localisation
  // service, and the text id itself while the service has no such text.
  using TextSource = std::function<std::string(std::string_view textId)>;
  TextSource textSource;
  std::string LocalisedText(std::string_view textId) const;

  // Use Instance(): one per running engine.
  ErrorHandlerObject();
  static ErrorHandlerObject& Instance();

  // The text id shown for an error kind; empty for kinds without a text.
  static std::string_view TextId(ErrorHandlerResult::ERROR error);

  void Activate(ErrorHandlerResult::ERROR error);
  void Deactivate();
  // The label of the template's first child.
  engine::Text* text() const { return text_.Get(); }

 protected:
  void OnObjectCreated() override;

 private:
  engine::Ref<engine::Text> text_;
};

}  // namespace game
