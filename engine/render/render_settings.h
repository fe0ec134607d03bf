#pragma once
// Scene-wide lighting and fog, the quality level, and what the (headless) graphics device
// supports. Each engine keeps its own copy as a service, so tests start from the defaults.
#include <string>
#include <vector>

#include "engine/render/color.h"
#include "engine/render/texture_format.h"
#include "engine/runtime/engine.h"

namespace engine {

enum class AmbientMode { Skybox, Trilight, Flat };
enum class FogMode { Linear, Exponential, ExponentialSquared };

class RenderSettingsState : public EngineService {
 public:
  AmbientMode ambientMode = AmbientMode::Skybox;
  Color ambientSkyColor{0.212f, 0.227f, 0.259f, 1.0f};
  Color ambientEquatorColor{0.114f, 0.125f, 0.133f, 1.0f};
  Color ambientGroundColor{0.047f, 0.043f, 0.035f, 1.0f};
  float ambientIntensity = 1.0f;
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  FogMode fogMode = FogMode::ExponentialSquared;
  float fogDensity = 0.01f;
  float fogStartDistance = 0.0f;
  float fogEndDistance = 300.0f;
};

class RenderSettings {
 public:
  static RenderSettingsState& state();

  static AmbientMode ambientMode() { return state().ambientMode; }
  static void SetAmbientMode(AmbientMode m) { state().ambientMode = m; }
  // The flat ambient colour is the sky colour, as in the usual engines.
  static Color ambientLight() { return state().ambientSkyColor; }
  static void SetAmbientLight(const Color& c) { state().ambientSkyColor = c; }
  static Color ambientSkyColor() { return state().ambientSkyColor; }
  static void SetAmbientSkyColor(const Color& c) { state().ambientSkyColor = c; }
  static Color ambientEquatorColor() { return state().ambientEquatorColor; }
  static void SetAmbientEquatorColor(const Color& c) { state().ambientEquatorColor = c; }
  static Color ambientGroundColor() { return state().ambientGroundColor; }
  static void SetAmbientGroundColor(const Color& c) { state().ambientGroundColor = c; }
  // Indirect (ambient) light intensity, 0..8.
  static float ambientIntensity() { return state().ambientIntensity; }
  static void SetAmbientIntensity(float v);
  static bool fog() { return state().fog; }
  static void SetFog(bool on) { state().fog = on; }
  static Color fogColor() { return state().fogColor; }
  static void SetFogColor(const Color& c) { state().fogColor = c; }
  static FogMode fogMode() { return state().fogMode; }
  static void SetFogMode(FogMode m) { state().fogMode = m; }
  static float fogDensity() { return state().fogDensity; }
  static void SetFogDensity(float d) { state().fogDensity = d; }
  static float fogStartDistance() { return state().fogStartDistance; }
  static void SetFogStartDistance(float d) { state().fogStartDistance = d; }
  static float fogEndDistance() { return state().fogEndDistance; }
  static void SetFogEndDistance(float d) { state().fogEndDistance = d; }
};

class QualitySettingsState : public EngineService {
 public:
  std::vector<std::string> names{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
  int level = 3;
};

class QualitySettings {
 public:
  static const std::vector<std::string>& names();
  static int GetQualityLevel();
  // An index outside the list is refused with a warning and the level stays.
  static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
  static void IncreaseLevel();
  static void DecreaseLevel();
};

// What the graphics device supports. Headless: every uncompressed format; compressed formats
// only when a test (or a window layer) declares them.
class SystemInfoState : public EngineService {
 public:
  std::vector<TextureFormat> supportedCompressedFormats;
  std::string deviceModel = "Headless";
  std::string graphicsDeviceName = "Headless";
  int systemMemorySize = 4096;
  int graphicsMemorySize = 1024;
};

class SystemInfo {
 public:
  static SystemInfoState& state();
  static bool SupportsTextureFormat(TextureFormat format);
  static const std::string& deviceModel() { return state().deviceModel; }
  static const std::string& graphicsDeviceName() { return state().graphicsDeviceName; }
  static int systemMemorySize() { return state().systemMemorySize; }
  static int graphicsMemorySize() { return state().graphicsMemorySize; }
};

}  // namespace engine
