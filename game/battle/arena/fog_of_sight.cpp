#include "game/battle/arena/fog_of_sight.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include <glm/vec4.hpp>

#include "engine/core/field_visitor.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "game/battle/arena/arena_logic.h"
#include "game/battle/content/arena_scene.h"
#include "game/battle/match/game_manager.h"
#include "game/battle/units/battle_unit.h"
#include "game/foundation/game_debug.h"

namespace game {

namespace {

// Halves go to the even neighbour (the default floating-point rounding mode).
int Nearest(float x) {
  return static_cast<int>(std::nearbyint(x));
}

// Far beyond any arena, but small enough that texel arithmetic never overflows: a centre this
// far out with the largest radius cannot reach the mask, so clamping changes nothing drawn.
constexpr float kMaxCoordinate = 1 << 20;
constexpr float kMaxRadius = 1 << 16;

constexpr std::uint8_t kClear = 255;

// floor() for the clamped texel range, without a library call.
int FloorToInt(float x) {
  const int t = static_cast<int>(x);
  return x < static_cast<float>(t) ? t - 1 : t;
}

}  // namespace

int SightFogEffect::MaskSideFor(float size, float resolution) {
  const float wanted = std::nearbyint(size * resolution);
  if (!(wanted >= 1.0f)) return 1;
  const auto n = static_cast<unsigned>(std::min(wanted, float(engine::Texture2D::kMaxSize)));
  const unsigned above = std::bit_ceil(n);
  const unsigned below = above == n ? n : above >> 1;
  return static_cast<int>(n - below < above - n ? below : above);
}

void SightFogEffect::Load() {
  const int side = MaskSideFor(size, resolution);
  if (side < 3)
    GameDebug::LogError(GameDebug::Tag::Battle,
                        "SightFogEffect: size {0} at resolution {1} gives a {2} texel mask, which "
                        "has no texel inside its fogged outer ring",
                        size, resolution, side);
  mask_width_ = mask_height_ = side;
  mask_.assign(static_cast<std::size_t>(side) * side, 0);
  texture_ = engine::Texture2D::Create(side, side, engine::TextureFormat::Alpha8, false);
  texture_->SetName("SightFogMask");
  texture_->SetFilterMode(engine::FilterMode::Bilinear);
  texture_->SetWrapMode(engine::TextureWrapMode::Clamp);
}

void SightFogEffect::Init(const glm::vec3& blueTitan, const glm::vec3& redTitan,
                          std::shared_ptr<engine::Material> material) {
  if (!texture_) Load();
  const glm::vec3 c = (blueTitan + redTitan) * 0.5f;
  origin_ = glm::vec3(c.x - size / 2.0f, 0.0f, c.z - size / 2.0f);
  material_ = std::move(material);
  if (material_) material_->SetTexture("_FogMask", texture_);
  std::fill(mask_.begin(), mask_.end(), std::uint8_t{0});
  texture_->LoadRawTextureData(mask_);
  texture_->Apply(false);
}

void SightFogEffect::Init(const ArenaLogic& arena) {
  const TitanLocator* blue = arena.GetLocator<TitanLocator>(Team::Blue);
  const TitanLocator* red = arena.GetLocator<TitanLocator>(Team::Red);
  if (!blue || !red)
    GameDebug::LogError(GameDebug::Tag::Battle,
                        "SightFogEffect: the arena lacks a titan locator; the fog is centred on "
                        "the world origin");
  Init(blue ? blue->Position() : glm::vec3(0.0f), red ? red->Position() : glm::vec3(0.0f),
       arena.Scene() ? arena.Scene()->Material() : nullptr);
}

void SightFogEffect::Refresh(const UnitRange& units) {
  unit_sights_.clear();
  for (const BattleUnit* unit : units)
    unit_sights_.push_back({unit->Position(), unit->SightRange()});
  Refresh(unit_sights_);
}

bool SightFogEffect::QueryVisibility(const BattleUnit& unit) const {
  return QueryVisibility(unit.Position());
}

glm::vec2 SightFogEffect::TexelCoordinates(const glm::vec3& p) const {
  return {static_cast<float>(mask_width_) * (p.x - origin_.x) / size,
          static_cast<float>(mask_height_) * (p.z - origin_.z) / size};
}

void SightFogEffect::Refresh(std::span<const Sight> sights) {
  if (!texture_) {
    GameDebug::LogError(GameDebug::Tag::Battle, "SightFogEffect.Refresh before Load; ignored");
    return;
  }
  if (material_) {
    material_->SetVector("_FogRect", glm::vec4(origin_.x, origin_.z, 1.0f / size,
                                               1.0f / static_cast<float>(mask_width_)));
    material_->SetFloat("_FogDarkness", Darkness);
    material_->SetFloat("_FogDesaturation", Desaturation);
    material_->SetFloat("_FogBlurDistance", blurDist);
  }
  std::memset(mask_.data(), 0, mask_.size());

  // Writes only ever raise a texel to the larger value, so the result does not depend on the
  // order of the writes: all hard discs go first, and most rim points then land on texels that
  // are already clear and cost one read.
  const float scale = static_cast<float>(mask_width_) / size;
  const auto radiusOf = [&](const Sight& s) {
    return std::min(scale * s.range - 1.0f, kMaxRadius);
  };
  const auto centreOf = [&](const Sight& s, float& u, float& v) {
    const glm::vec2 uv = TexelCoordinates(s.position);
    if (!std::isfinite(uv.x) || !std::isfinite(uv.y) || !std::isfinite(s.range)) return false;
    u = std::clamp(uv.x, -kMaxCoordinate, kMaxCoordinate);
    v = std::clamp(uv.y, -kMaxCoordinate, kMaxCoordinate);
    return true;
  };
  float u = 0.0f, v = 0.0f;
  for (const Sight& s : sights)
    if (centreOf(s, u, v)) DrawHardDisc(Nearest(u), Nearest(v - 0.5f), Nearest(radiusOf(s)));
  for (const Sight& s : sights)
    if (centreOf(s, u, v)) DrawSoftRim(u, v, radiusOf(s));

  texture_->LoadRawTextureData(mask_);
  texture_->Apply(false);
}

// The midpoint circle with scan-line fill. Each step draws four horizontal runs centred on cx
// (rows cy +- x with half width y, rows cy +- y with half width x), each from its left end up
// to, not including, its right end. The runs of one row are nested, so the row ends up covered
// by its widest run: the widths are gathered first and each row is filled once.
void SightFogEffect::DrawHardDisc(int cx, int cy, int radius) {
  if (radius < 0) return;
  run_half_width_.assign(static_cast<std::size_t>(2 * radius + 1), 0);
  const auto widen = [&](int row, int halfWidth) {
    int& w = run_half_width_[static_cast<std::size_t>(row + radius)];
    w = std::max(w, halfWidth);
  };
  int x = radius, y = 0, err = 1 - x;
  while (x >= y) {
    widen(x, y);
    widen(y, x);
    widen(-y, x);
    widen(-x, y);
    ++y;
    if (err < 0) {
      err += 2 * y + 1;
    } else {
      --x;
      err += 2 * (y - x + 1);
    }
  }
  const int rowFirst = std::max(cy - radius, 1), rowLast = std::min(cy + radius, mask_height_ - 2);
  for (int row = rowFirst; row <= rowLast; ++row) {
    const int w = run_half_width_[static_cast<std::size_t>(row - cy + radius)];
    const int left = std::max(cx - w, 1), right = std::min(cx + w, mask_width_ - 1);
    if (left < right)
      std::memset(mask_.data() + static_cast<std::size_t>(row) * mask_width_ + left, kClear,
                  static_cast<std::size_t>(right - left));
  }
}

// Raises the 3 x 3 texels around the one p falls in, by closeness to p: the falloff factor is
// 0.333 per squared texel of distance from each texel's centre; "raise to trunc(255 f) when
// 255 f is larger" is the same as keeping the larger of the two. This runs for every rim point
// of every unit, and most blocks are already clear (inside some unit's hard disc): one test of
// nine bytes leaves them.
inline void SightFogEffect::SoftPoint(float px, float py) {
  const int tx = FloorToInt(px), ty = FloorToInt(py);
  const int w = mask_width_, h = mask_height_;
  if (tx + 1 < 1 || ty + 1 < 1 || tx - 1 >= w - 1 || ty - 1 >= h - 1) return;
  std::uint8_t* centre = mask_.data() + static_cast<std::size_t>(ty) * w + tx;
  const bool inside = tx - 1 >= 1 && ty - 1 >= 1 && tx + 1 < w - 1 && ty + 1 < h - 1;
  if (inside) {
    // Three bytes of each row, read as one word each (the fourth byte is still inside the mask).
    const auto three = [](const std::uint8_t* p) {
      std::uint32_t word;
      std::memcpy(&word, p - 1, sizeof word);
      return word | 0xff000000u;
    };
    if ((three(centre - w) & three(centre) & three(centre + w)) == 0xffffffffu) return;
  }
  const float ox = px - (static_cast<float>(tx) + 0.5f), oy = py - (static_cast<float>(ty) + 0.5f);
  const float dx2[3] = {(ox + 1.0f) * (ox + 1.0f), ox * ox, (ox - 1.0f) * (ox - 1.0f)};
  const float dy2[3] = {(oy + 1.0f) * (oy + 1.0f), oy * oy, (oy - 1.0f) * (oy - 1.0f)};
  for (int j = 0; j < 3; ++j) {
    if (!inside && (ty + j - 1 < 1 || ty + j - 1 >= h - 1)) continue;
    for (int i = 0; i < 3; ++i) {
      if (!inside && (tx + i - 1 < 1 || tx + i - 1 >= w - 1)) continue;
      std::uint8_t& alpha = centre[(j - 1) * w + (i - 1)];
      if (alpha == kClear) continue;
      const float f = std::clamp(1.0f - 0.333f * (dx2[i] + dy2[j]), 0.0f, 1.0f);
      alpha = std::max(alpha, static_cast<std::uint8_t>(255.0f * f));
    }
  }
}

// The midpoint circle in floating point; each step gives eight symmetric points. The steps are
// listed first and the points then drawn one octant after the other, so that neighbouring
// points (which are mostly clear or mostly not together) follow each other.
void SightFogEffect::DrawSoftRim(float cx, float cy, float radius) {
  if (radius < 0.0f) return;
  rim_steps_.clear();
  float x = radius, y = 0.0f, err = 1.0f - radius;
  while (x >= y) {
    rim_steps_.push_back({x, y});
    y += 1.0f;
    if (err < 0.0f) {
      err += 2.0f * y + 1.0f;
    } else {
      x -= 1.0f;
      err += 2.0f * (y - x + 1.0f);
    }
  }
  for (const glm::vec2& d : rim_steps_) SoftPoint(cx + d.x, cy + d.y);
  for (const glm::vec2& d : rim_steps_) SoftPoint(cx + d.y, cy + d.x);
  for (const glm::vec2& d : rim_steps_) SoftPoint(cx - d.x, cy + d.y);
  for (const glm::vec2& d : rim_steps_) SoftPoint(cx - d.y, cy + d.x);
  for (const glm::vec2& d : rim_steps_) SoftPoint(cx - d.x, cy - d.y);
  for (const glm::vec2& d : rim_steps_) SoftPoint(cx - d.y, cy - d.x);
  for (const glm::vec2& d : rim_steps_) SoftPoint(cx + d.x, cy - d.y);
  for (const glm::vec2& d : rim_steps_) SoftPoint(cx + d.y, cy - d.x);
}

bool SightFogEffect::QueryVisibility(const glm::vec3& position) const {
  const glm::vec2 uv = TexelCoordinates(position);
  if (!(std::abs(uv.x) < kMaxCoordinate && std::abs(uv.y) < kMaxCoordinate)) return false;
  const int i = Nearest(uv.x), j = Nearest(uv.y);
  if (i < 0 || j < 0 || i >= mask_width_ || j >= mask_height_) return false;
  return mask_[static_cast<std::size_t>(j) * mask_width_ + i] != 0;
}

void SightFogEffect::Fields(engine::FieldVisitor& visitor) {
  MonoBehaviour::Fields(visitor);
  visitor.Field("size", size);
  visitor.Field("Darkness", Darkness);
  visitor.Field("Desaturation", Desaturation);
  visitor.Field("blurDist", blurDist);
  visitor.Field("resolution", resolution);
}

}  // namespace game
