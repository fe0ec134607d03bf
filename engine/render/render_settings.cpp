/*
 * Gives static access to render, quality and system information held as engine services, so the
 * values belong to the current engine and each call looks them up through Engine::Require.
 */
#include "engine/render/render_settings.h"

#include <algorithm>

#include "engine/core/debug.h"

namespace engine {

RenderSettingsState& RenderSettings::state() {
  return Engine::Require().Service<RenderSettingsState>();
}
void RenderSettings::SetAmbientIntensity(float v) {
  state().ambientIntensity = std::clamp(v, 0.0f, 8.0f);
}

namespace {
QualitySettingsState& Quality() {
  return Engine::Require().Service<QualitySettingsState>();
}
}  // namespace

const std::vector<std::string>& QualitySettings::names() {
  return Quality().names;
}
int QualitySettings::GetQualityLevel() {
  return Quality().level;
}
// An index outside the list of names logs a warning and keeps the current level. The second
// argument has no effect.
void QualitySettings::SetQualityLevel(int index, bool /*applyExpensiveChanges*/) {
  QualitySettingsState& q = Quality();
  if (index < 0 || index >= static_cast<int>(q.names.size())) {
    Debug::LogWarning("QualitySettings.SetQualityLevel: there is no quality level " +
                      std::to_string(index) + "; keeping level " + std::to_string(q.level));
    return;
  }
  q.level = index;
}
// Stops at the last level without a warning: with six names, level 5 stays 5.
void QualitySettings::IncreaseLevel() {
  QualitySettingsState& q = Quality();
  q.level = std::min(q.level + 1, static_cast<int>(q.names.size()) - 1);
}
void QualitySettings::DecreaseLevel() {
  QualitySettingsState& q = Quality();
  q.level = std::max(q.level - 1, 0);
}

SystemInfoState& SystemInfo::state() {
  return Engine::Require().Service<SystemInfoState>();
}
// Uncompressed formats always count as supported; only compressed ones are looked up in the list.
bool SystemInfo::SupportsTextureFormat(TextureFormat format) {
  if (!IsCompressedFormat(format)) return true;
  const auto& list = state().supportedCompressedFormats;
  return std::find(list.begin(), list.end(), format) != list.end();
}

}  // namespace engine
