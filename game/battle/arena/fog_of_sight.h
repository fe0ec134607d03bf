#pragma once
// The fog of sight: a square single-channel mask over the arena, redrawn every frame from a
// disc around each of the local side's units, handed to the arena material, and asked whether
// a unit stands on a clear texel.
//
// Mask layout: texel (i, j) is byte i + j * maskWidth; i grows with world x, j with world z.
// A world point (x, z) has texel coordinates u = maskWidth * (x - origin.x) / size and
// v = maskHeight * (z - origin.z) / size. Alpha 0 is fogged, 255 clear.
//
// How a disc is rounded: nearest() below rounds to the nearest integer with halves to the even
// neighbour (0.5 -> 0, 1.5 -> 2, 2.5 -> 2).
// - The hard disc of a unit at (u, v) with sight range s has radius r = maskWidth * s / size - 1
//   and is drawn as nearest(r) around column nearest(u) and row nearest(v - 0.5) by the midpoint
//   circle with horizontal runs; each run covers its left end up to, not including, its right
//   end, so the disc is one texel narrower on its right than on its left. Its texels are 255.
// - The soft rim is the same midpoint circle in floating point around (u, v) with radius r;
//   each rim point p raises the 3 x 3 texels around the texel it falls in to
//   trunc(255 * clamp(1 - 0.333 * |p - centre|^2, 0, 1)), centre being the texel's centre.
// - A negative radius draws neither disc nor rim. Writes only raise a texel (overlapping discs
//   keep the larger alpha), and the outermost texel ring is never written, so it stays fogged.
// - A query at (u, v) reads texel (nearest(u), nearest(v)); outside the mask is fogged.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/routine/mono_behaviour.h"

namespace engine {
class Material;
class Texture2D;
}  // namespace engine

namespace game {

class ArenaLogic;
class BattleUnit;
class UnitRange;

class SightFogEffect : public engine::MonoBehaviour {
 public:
  // One point of view: where a unit stands and how far it sees (world units).
  struct Sight {
    glm::vec3 position{0.0f};
    float range = 0.0f;
  };

  // Scene values.
  float size = 36.0f;  // side of the covered square, world units
  float Darkness = 0.6f;
  float Desaturation = 0.4f;
  float blurDist = 1.0f;
  float resolution = 8.0f;  // wanted texels per world unit

  // Once: the mask and its texture, maskWidth = maskHeight = the power of two closest to
  // nearest(size * resolution) (a tie takes the larger one).
  void Load();
  // Each match: the square is centred between the two titans' positions; the material gets the
  // mask texture, and the mask starts all fogged (uploaded at once, so the ground does not show
  // the previous match's last mask before the first refresh).
  void Init(const glm::vec3& blueTitan, const glm::vec3& redTitan,
            std::shared_ptr<engine::Material> material);
  // The match's arena: centred between its titan locators, on the arena scene's material.
  void Init(const ArenaLogic& arena);
  // Each frame: the shader values, then the mask redrawn from every sight and uploaded.
  void Refresh(std::span<const Sight> sights);
  // The same from units: where each stands and its sight range.
  void Refresh(const UnitRange& units);
  // Whether a unit at this world position stands on a clear texel.
  bool QueryVisibility(const glm::vec3& position) const;
  bool QueryVisibility(const BattleUnit& unit) const;

  int maskWidth() const { return mask_width_; }
  int maskHeight() const { return mask_height_; }
  const glm::vec3& origin() const { return origin_; }
  // Alpha of every texel in the layout above.
  std::span<const std::uint8_t> mask() const { return mask_; }
  const std::shared_ptr<engine::Texture2D>& texture() const { return texture_; }
  const std::shared_ptr<engine::Material>& material() const { return material_; }

  // The mask side for a covered side and resolution (Load's rule), at least 1.
  static int MaskSideFor(float size, float resolution);

  void Fields(engine::FieldVisitor& visitor) override;

 private:
  glm::vec2 TexelCoordinates(const glm::vec3& position) const;
  const std::vector<int>& HalfWidths(int radius);
  void DrawHardDisc(int cx, int cy, int radius);
  void WriteHardTexels();
  void BuildClearBoxes();
  bool BoxClear(std::size_t level, int tx, int ty) const;
  const std::vector<glm::vec2>& RimSteps(std::size_t slot, float radius);
  void DrawSoftRim(std::size_t slot, float cx, float cy, float radius);
  unsigned OpenOctants(float cx, float cy, const glm::vec2& a, const glm::vec2& b) const;
  void SoftPoint(float px, float py, int tx, int ty);

  glm::vec3 origin_{0.0f};
  int mask_width_ = 0;
  int mask_height_ = 0;
  std::vector<std::uint8_t> mask_;
  // Per radius, the widest run of each row of its disc; scratch for a radius too large to keep.
  std::vector<std::vector<int>> half_widths_;
  std::vector<int> run_half_width_;
  // Per texel, the hard runs that start there less those that end there (modulo 256), for the
  // discs drawn since the mask was last written from them; all 0 between refreshes.
  static constexpr int kMaxPendingDiscs = 255;
  std::vector<std::uint8_t> run_ends_;
  int pending_discs_ = 0;
  bool mask_written_ = false;
  // Per sight, the offsets of its rim's steps and the radius they are for; scratch for a radius
  // too large to keep.
  struct KeptSteps {
    float radius = -1.0f;
    std::vector<glm::vec2> steps;
  };
  std::vector<KeptSteps> rim_steps_;
  KeptSteps rim_scratch_;
  // One bit a texel, rows of bit_words_ words: the texels of the hard discs, and by level the
  // texels whose box of a given radius holds nothing a rim point could raise (the radii in the
  // source).
  int bit_words_ = 0;
  std::vector<std::uint64_t> hard_bits_;
  std::array<std::vector<std::uint64_t>, 2> clear_boxes_;
  std::vector<std::uint64_t> bits_scratch_;
  std::vector<Sight> unit_sights_;
  std::shared_ptr<engine::Texture2D> texture_;
  std::shared_ptr<engine::Material> material_;
};

}  // namespace game
