#include "game/battle/arena/fog_of_sight.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

using Word = std::uint64_t;
constexpr int kWordBits = 64;

// The rim is walked in chunks of kRimChunk points, and one look at the chunk's first point can
// leave the whole chunk. Consecutive points of one octant lie at most one texel apart on each
// axis in exact arithmetic; rounding the sums to float can add one texel to the distance of any
// later point, so the chunk's points fall within kRimChunk texels of the first one and their
// 3 x 3 blocks within kRimChunk + 1. The deep bitmap marks texels whose box of that radius is
// all clear.
constexpr int kRimChunk = 7;
constexpr int kDeepRadius = kRimChunk + 1;

// Bit i of the result is 1 when byte i of the 64 is clear.
Word ClearBits64(const std::uint8_t* bytes) {
#if defined(__SSE2__)
  const __m128i clear = _mm_set1_epi8(static_cast<char>(kClear));
  Word bits = 0;
  for (int q = 0; q < 4; ++q) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * q));
    bits |= static_cast<Word>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, clear))))
            << (16 * q);
  }
  return bits;
#else
  Word bits = 0;
  for (int i = 0; i < kWordBits; ++i) bits |= static_cast<Word>(bytes[i] == kClear) << i;
  return bits;
#endif
}

// One row of bits eroded by s texels along the row (0 < s < 64): bit i of out is set when bits
// i - s, i and i + s of in are; bits outside the row count as unset.
void ErodeRow(const Word* in, Word* out, int words, int s) {
  for (int k = 0; k < words; ++k) {
    const Word prev = k > 0 ? in[k - 1] : 0;
    const Word next = k + 1 < words ? in[k + 1] : 0;
    const Word fromLeft = (in[k] << s) | (prev >> (kWordBits - s));
    const Word fromRight = (in[k] >> s) | (next << (kWordBits - s));
    out[k] = in[k] & fromLeft & fromRight;
  }
}

// Rows of bits eroded by s rows: row j of out is set where rows j - s, j and j + s of in are;
// rows outside the mask count as unset.
void ErodeColumns(const std::vector<Word>& in, std::vector<Word>& out, int rows, int words, int s) {
  const auto row = [&](int j) { return in.data() + static_cast<std::size_t>(j) * words; };
  for (int j = 0; j < rows; ++j) {
    Word* o = out.data() + static_cast<std::size_t>(j) * words;
    if (j - s < 0 || j + s >= rows) {
      std::fill(o, o + words, Word{0});
      continue;
    }
    const Word *a = row(j - s), *b = row(j), *c = row(j + s);
    for (int k = 0; k < words; ++k) o[k] = a[k] & b[k] & c[k];
  }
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
  // order of the writes: all hard discs go first, and most rim points then land in blocks that
  // are already clear, which the bitmaps built from the hard discs tell at a glance.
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
  BuildClearBlocks();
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

// The bitmaps of the mask as the hard discs left it: a texel's bit in block_bits_ is set when
// its 3 x 3 block is all clear, in deep_bits_ when its box of kDeepRadius is. The outer ring is
// never clear, so no box that reaches beyond the mask counts as clear.
void SightFogEffect::BuildClearBlocks() {
  const int w = mask_width_, h = mask_height_;
  const int words = (w + kWordBits - 1) / kWordBits;
  const std::size_t total = static_cast<std::size_t>(words) * h;
  bit_words_ = words;
  block_bits_.resize(total);
  deep_bits_.resize(total);
  bits_scratch_.resize(total);
  // Clear texels, eroded along the rows by one, into the scratch.
  row_bits_.resize(static_cast<std::size_t>(words));
  for (int j = 0; j < h; ++j) {
    const std::uint8_t* row = mask_.data() + static_cast<std::size_t>(j) * w;
    if (w % kWordBits == 0) {
      for (int k = 0; k < words; ++k) row_bits_[k] = ClearBits64(row + k * kWordBits);
    } else {
      std::fill(row_bits_.begin(), row_bits_.end(), Word{0});
      for (int i = 0; i < w; ++i)
        row_bits_[static_cast<std::size_t>(i / kWordBits)] |= static_cast<Word>(row[i] == kClear)
                                                              << (i % kWordBits);
    }
    ErodeRow(row_bits_.data(), bits_scratch_.data() + static_cast<std::size_t>(j) * words, words,
             1);
  }
  ErodeColumns(bits_scratch_, block_bits_, h, words, 1);
  // From the blocks (radius 1) by 2, 4 and 1 more on each axis: radius 8.
  static_assert(kDeepRadius == 1 + 2 + 4 + 1);
  for (int j = 0; j < h; ++j) {
    Word* out = deep_bits_.data() + static_cast<std::size_t>(j) * words;
    ErodeRow(block_bits_.data() + static_cast<std::size_t>(j) * words, row_bits_.data(), words, 2);
    ErodeRow(row_bits_.data(), out, words, 4);
    std::copy(out, out + words, row_bits_.begin());
    ErodeRow(row_bits_.data(), out, words, 1);
  }
  ErodeColumns(deep_bits_, bits_scratch_, h, words, 2);
  ErodeColumns(bits_scratch_, deep_bits_, h, words, 4);
  std::swap(deep_bits_, bits_scratch_);
  ErodeColumns(bits_scratch_, deep_bits_, h, words, 1);
}

bool SightFogEffect::BitSet(const std::vector<std::uint64_t>& bits, int tx, int ty) const {
  if (static_cast<unsigned>(tx) >= static_cast<unsigned>(mask_width_) ||
      static_cast<unsigned>(ty) >= static_cast<unsigned>(mask_height_))
    return false;
  const Word word = bits[static_cast<std::size_t>(ty) * bit_words_ + (tx >> 6)];
  return (word >> (tx & 63)) & 1u;
}

// Raises the 3 x 3 texels around texel (tx, ty), the one p falls in, by closeness to p: the
// falloff factor is 0.333 per squared texel of distance from each texel's centre; "raise to
// trunc(255 f) when 255 f is larger" is the same as keeping the larger of the two.
void SightFogEffect::SoftPoint(float px, float py, int tx, int ty) {
  const int w = mask_width_, h = mask_height_;
  if (tx + 1 < 1 || ty + 1 < 1 || tx - 1 >= w - 1 || ty - 1 >= h - 1) return;
  std::uint8_t* centre = mask_.data() + static_cast<std::size_t>(ty) * w + tx;
  const bool inside = tx - 1 >= 1 && ty - 1 >= 1 && tx + 1 < w - 1 && ty + 1 < h - 1;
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
// listed first and the points then drawn one octant after the other, in chunks of neighbouring
// points: a chunk deep inside the clear area or wholly off the writable texels is left at once,
// and each other point whose block is already clear costs one bit.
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
  const int firstWritable = 1, lastColumn = mask_width_ - 2, lastRow = mask_height_ - 2;
  constexpr int reach = kRimChunk + 1;
  const auto octant = [&](auto point) {
    const std::size_t n = rim_steps_.size();
    for (std::size_t first = 0; first < n; first += kRimChunk) {
      const glm::vec2 p0 = point(rim_steps_[first]);
      const int tx0 = FloorToInt(p0.x), ty0 = FloorToInt(p0.y);
      if (tx0 + reach < firstWritable || ty0 + reach < firstWritable || tx0 - reach > lastColumn ||
          ty0 - reach > lastRow || BitSet(deep_bits_, tx0, ty0))
        continue;
      const std::size_t last = std::min(first + kRimChunk, n);
      for (std::size_t k = first; k < last; ++k) {
        const glm::vec2 p = point(rim_steps_[k]);
        const int tx = FloorToInt(p.x), ty = FloorToInt(p.y);
        if (!BitSet(block_bits_, tx, ty)) SoftPoint(p.x, p.y, tx, ty);
      }
    }
  };
  using V = glm::vec2;
  octant([&](const V& d) { return V(cx + d.x, cy + d.y); });
  octant([&](const V& d) { return V(cx + d.y, cy + d.x); });
  octant([&](const V& d) { return V(cx - d.x, cy + d.y); });
  octant([&](const V& d) { return V(cx - d.y, cy + d.x); });
  octant([&](const V& d) { return V(cx - d.x, cy - d.y); });
  octant([&](const V& d) { return V(cx - d.y, cy - d.x); });
  octant([&](const V& d) { return V(cx + d.x, cy - d.y); });
  octant([&](const V& d) { return V(cx + d.y, cy - d.x); });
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
