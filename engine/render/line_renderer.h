#pragma once
// A line through a list of points, with a width and a colour that run from start to end.
// Headless it is state only; a scrolling texture is the material's main texture offset, which
// the owner moves (see Material::SetMainTextureOffset).
#include <span>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/render/renderer.h"

namespace engine {

enum class LineTextureMode { Stretch, Tile, DistributePerSegment, RepeatPerSegment };

class LineRenderer : public Renderer {
 public:
  static constexpr std::string_view kTypeName = "LineRenderer";
  LineRenderer() = default;
  LineRenderer(const LineRenderer&) = default;

  int positionCount() const { return static_cast<int>(positions_.size()); }
  // Growing adds points at the origin; shrinking drops points from the end.
  void SetPositionCount(int count);
  glm::vec3 GetPosition(int index) const;  // zero (and an error) outside the list
  void SetPosition(int index, const glm::vec3& p);
  void SetPositions(std::span<const glm::vec3> positions);
  const std::vector<glm::vec3>& positions() const { return positions_; }

  float startWidth() const { return start_width_; }
  void SetStartWidth(float w) { start_width_ = w; }
  float endWidth() const { return end_width_; }
  void SetEndWidth(float w) { end_width_ = w; }
  float widthMultiplier() const { return width_multiplier_; }
  void SetWidthMultiplier(float m) { width_multiplier_ = m; }
  // Width at t in 0..1 along the line.
  float WidthAt(float t) const;
  const Color& startColor() const { return start_color_; }
  void SetStartColor(const Color& c) { start_color_ = c; }
  const Color& endColor() const { return end_color_; }
  void SetEndColor(const Color& c) { end_color_ = c; }
  Color ColorAt(float t) const;

  bool useWorldSpace() const { return use_world_space_; }
  void SetUseWorldSpace(bool on) { use_world_space_ = on; }
  bool loop() const { return loop_; }
  void SetLoop(bool on) { loop_ = on; }
  LineTextureMode textureMode() const { return texture_mode_; }
  void SetTextureMode(LineTextureMode m) { texture_mode_ = m; }

  void Fields(FieldVisitor& visitor) override;

 private:
  std::vector<glm::vec3> positions_{glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f)};
  float start_width_ = 1.0f;
  float end_width_ = 1.0f;
  float width_multiplier_ = 1.0f;
  Color start_color_{1.0f};
  Color end_color_{1.0f};
  bool use_world_space_ = true;
  bool loop_ = false;
  LineTextureMode texture_mode_ = LineTextureMode::Stretch;
};

}  // namespace engine
