#pragma once
// An on-screen panel with the run's log lines and a button that copies them to the clipboard,
// for diagnosing a device at hand. Hidden unless its scene setting turns it on; while hidden
// its GUI pass returns at once.
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/render/color.h"
#include "engine/render/texture.h"
#include "game/foundation/immediate_gui.h"
#include "game/foundation/singleton.h"

namespace game {

class LogVisualizer : public Singleton<LogVisualizer>, public IGUIHandler {
 public:
  static constexpr const char* CopyButtonText = "Copy to clipboard";
  static constexpr int TextureSize = 5;

  engine::Color backgroundColor = engine::colors::white;
  engine::Color textColor = engine::colors::black;
  // The panel's largest size as shares (0..1) of the screen's width and height.
  float widthPercent = 0.5f;
  float heightPercent = 0.5f;
  glm::vec2 scrollPosition{0.0f};

  bool IsVisible() const { return is_visible_; }
  void SetIsVisible(bool visible) { is_visible_ = visible; }

  // Made at the first frame.
  const std::shared_ptr<engine::Texture2D>& texture() const { return texture_; }
  const GUIStyle& boxStyle() const { return box_style_; }
  const GUIStyle& textStyle() const { return text_style_; }

  // The running platform's line separator.
  static std::string NewLine();
  // Every line of the run's log, joined by NewLine() with none after the last.
  static std::string JoinedLines();

  void OnGUI(ImmediateGui& gui) override;
  void Fields(engine::FieldVisitor& v) override;

 protected:
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  bool is_visible_ = false;
  std::shared_ptr<engine::Texture2D> texture_;
  GUIStyle box_style_;
  GUIStyle text_style_;
};

}  // namespace game
