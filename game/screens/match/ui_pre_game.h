#pragma once
// The banner over the match window between the match's load and its start: "Ready ?" as it
// appears, "GO !" three seconds after it has finished appearing.
#include "engine/ui/text.h"
#include "game/ui/windows/ui_base_window.h"

namespace game {

class UIPreGame : public UIBaseWindow<UIPreGame> {
 public:
  static constexpr const char* READY_TEXT = "Ready ?";
  static constexpr const char* GO_TEXT = "GO !";
  static constexpr float GO_DELAY = 3.0f;

  engine::Ref<engine::Text> label;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Init() override;
  void Update() override;

 private:
  void ShowStarted();
  void Shown();
  float goIn_ = -1.0f;  // seconds until "GO !"; negative: none due
};

}  // namespace game
