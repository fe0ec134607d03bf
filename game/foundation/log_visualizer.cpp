/*
 * Draws the log lines of EngineLogManager in a scrollable panel through the immediate GUI.
 * OnEnable registers the object for GUI passes and OnDisable takes it out; Start builds the
 * background texture and styles that OnGUI needs. The lines are read afresh on each visible pass,
 * so no copy is kept here.
 */
#include "game/foundation/log_visualizer.h"

#include <algorithm>

#include "engine/render/screen.h"
#include "engine/runtime/application.h"
#include "game/foundation/engine_log_manager.h"
#include "game/foundation/extensions/texture_extensions.h"
#include "game/foundation/inspector_attributes.h"

namespace game {

std::string LogVisualizer::NewLine() {
  return engine::Application::platform() == engine::RuntimePlatform::WindowsPlayer ? "\r\n" : "\n";
}

std::string LogVisualizer::JoinedLines() {
  std::string out;
  EngineLogManager* log = Controller<EngineLogManager>::GetInstance();
  if (!log) return out;
  const std::string separator = NewLine();
  bool first = true;
  for (const std::string& line : *log) {
    if (!first) out += separator;
    out += line;
    first = false;
  }
  return out;
}

void LogVisualizer::Fields(engine::FieldVisitor& v) {
  Singleton::Fields(v);
  v.Field("backgroundColor", backgroundColor);
  v.Field("textColor", textColor);
  v.Annotate(TooltipAttribute("Largest panel width, as a share of the screen width (0..1)"));
  v.Field("widthPercent", widthPercent);
  v.Annotate(TooltipAttribute("Largest panel height, as a share of the screen height (0..1)"));
  v.Field("heightPercent", heightPercent);
  v.Field("isVisible", is_visible_);
  // Limits loaded values only; code that sets these public fields directly has to stay within 0..1
  // itself.
  if (v.IsLoading()) {
    widthPercent = std::clamp(widthPercent, 0.0f, 1.0f);
    heightPercent = std::clamp(heightPercent, 0.0f, 1.0f);
  }
}

void LogVisualizer::OnEnable() {
  ImmediateGui::Get().Add(this);
}

void LogVisualizer::OnDisable() {
  // Also reached while an engine shuts down, after its services have gone.
  if (engine::Engine* e = engine::Engine::Current())
    if (auto* gui = e->FindService<ImmediateGui>()) gui->Remove(this);
}

// The colours are baked into the texture and style here, so changing the colour fields later does
// not alter the panel.
void LogVisualizer::Start() {
  texture_ = TextureUtility::CreateTexture(TextureSize, TextureSize, backgroundColor);
  box_style_ = GUIStyle{};
  box_style_.normal.background = texture_;
  text_style_ = GUIStyle{};
  text_style_.normal.textColor = textColor;
}

void LogVisualizer::OnGUI(ImmediateGui& gui) {
  // The texture is null until Start has run, so a pass that comes between OnEnable and Start draws
  // nothing.
  if (!is_visible_ || !texture_) return;
  EngineLogManager* log = Controller<EngineLogManager>::GetInstance();
  scrollPosition =
      gui.BeginScrollView(scrollPosition, box_style_, engine::Screen::width() * widthPercent,
                          engine::Screen::height() * heightPercent);
  // Without a log manager the view stays empty, but it is still closed below to match
  // BeginScrollView.
  if (log)
    for (const std::string& line : *log) gui.Label(line, text_style_);
  gui.EndScrollView();
  if (gui.Button(CopyButtonText)) engine::Application::SetSystemCopyBuffer(JoinedLines());
}

}  // namespace game
