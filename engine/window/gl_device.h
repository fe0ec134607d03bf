#pragma once
// OpenGL 3.3 core drawing of the frame's lists: UI batches with scissor clips, generated meshes
// with one directional light, camera ribbons, render-texture targets, and reading the screen
// back. Textures are uploaded on first use and again whenever their upload count moves (after
// Apply); those not drawn for a while are released. Needs a current GL context.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/core/rect.h"

namespace engine {

class DrawList;
class RenderTexture;
class UITexture;
struct SceneDrawList;

class GlDevice {
 public:
  GlDevice();
  ~GlDevice();
  GlDevice(const GlDevice&) = delete;
  GlDevice& operator=(const GlDevice&) = delete;

  // Draws into a render texture (made on first use) or, with null, the window of `screenW` x
  // `screenH` pixels; `viewport` is in the target's pixels.
  void BindTarget(RenderTexture* target, int screenW, int screenH, const Rect& viewport);
  void Clear(bool color, bool depth, glm::vec4 clearColor);
  void DrawScene(const SceneDrawList& list, const glm::mat4& viewProjection, glm::vec3 eye);
  void DrawUI(const DrawList& list, int screenW, int screenH);
  // The window's pixels, RGBA rows from the bottom.
  std::vector<std::uint8_t> ReadPixels(int width, int height);
  // Releases textures no longer drawn (call once a frame).
  void EndFrame();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
