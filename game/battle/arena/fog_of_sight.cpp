#include "game/battle/arena/fog_of_sight.h"

#include <algorithm>
#include <array>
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

// The rim is walked in chunks of kRimChunk points. Consecutive points lie at most one texel apart
// on each axis in exact arithmetic, and rounding the sums to float can add one more, so the
// chunk's texels span at most kRimChunk on each axis and their 3 x 3 blocks lie within a box of
// radius kRimChunk / 2 + 1 around the middle of that span: one look in the bitmap of such boxes.
constexpr std::size_t kRimChunk = 12;
// Radii of the boxes whose clear texels are kept as bitmaps: the 3 x 3 block of one rim point,
// and the box of a chunk of the rim.
constexpr std::array<int, 2> kBoxRadius{1, int{kRimChunk} / 2 + 1};

// Bits [0, n) of a word, 0 <= n <= 64.
Word LowBits(int n) {
  return n >= kWordBits ? ~Word{0} : (Word{1} << n) - 1;
}

// Sets bits [first, last) of a row of bits (first < last).
void SetBitRange(Word* row, int first, int last) {
  const int k0 = first / kWordBits, k1 = (last - 1) / kWordBits;
  for (int k = k0; k <= k1; ++k) {
    const int lo = std::max(first - k * kWordBits, 0),
              hi = std::min(last - k * kWordBits, kWordBits);
    row[k] |= LowBits(hi) & ~LowBits(lo);
  }
}

// Eight bits spread into eight texels, clear where the bit is set, in the order of the bits.
using EightTexels = std::array<std::uint8_t, 8>;
constexpr std::array<EightTexels, 256> kEightTexels = [] {
  std::array<EightTexels, 256> texels{};
  for (unsigned b = 0; b < 256; ++b)
    for (unsigned i = 0; i < 8; ++i) texels[b][i] = (b >> i) & 1u ? kClear : 0;
  return texels;
}();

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
  // Writes only ever raise a texel to the larger value, so the result does not depend on the
  // order of the writes: all hard discs go first, as one bitmap of their union that then
  // writes every texel once, and most rim points land in blocks that are already clear, which
  // the bitmaps built from the hard discs tell at a glance.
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
  bit_words_ = (mask_width_ + kWordBits - 1) / kWordBits;
  hard_bits_.assign(static_cast<std::size_t>(bit_words_) * mask_height_, Word{0});
  float u = 0.0f, v = 0.0f;
  for (const Sight& s : sights)
    if (centreOf(s, u, v)) DrawHardDisc(Nearest(u), Nearest(v - 0.5f), Nearest(radiusOf(s)));
  WriteHardTexels();
  BuildClearBoxes();
  for (std::size_t i = 0; i < sights.size(); ++i)
    if (centreOf(sights[i], u, v)) DrawSoftRim(i, u, v, radiusOf(sights[i]));

  texture_->LoadRawTextureData(mask_);
  texture_->Apply(false);
}

// The widest run of each row of a disc of this radius, rows -radius..radius: the same for every
// disc of the radius, so kept for the radii of the mask's size (units keep their sight ranges).
const std::vector<int>& SightFogEffect::HalfWidths(int radius) {
  const auto r = static_cast<std::size_t>(radius);
  const bool kept = r < 2 * static_cast<std::size_t>(std::max(mask_width_, mask_height_));
  std::vector<int>* computed = &run_half_width_;
  if (kept) {
    if (r >= half_widths_.size()) half_widths_.resize(r + 1);
    if (!half_widths_[r].empty()) return half_widths_[r];
    computed = &half_widths_[r];
  }
  std::vector<int>& widths = *computed;
  widths.assign(2 * r + 1, 0);
  const auto widen = [&](int row, int halfWidth) {
    int& w = widths[static_cast<std::size_t>(row + radius)];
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
  return widths;
}

// The midpoint circle with scan-line fill. Each step draws four horizontal runs centred on cx
// (rows cy +- x with half width y, rows cy +- y with half width x), each from its left end up
// to, not including, its right end. The runs of one row are nested, so the row ends up covered
// by its widest run: the widths are gathered first and each row's run is set once in the bitmap
// of the hard texels.
void SightFogEffect::DrawHardDisc(int cx, int cy, int radius) {
  if (radius < 0) return;
  const std::vector<int>& halfWidths = HalfWidths(radius);
  const int rowFirst = std::max(cy - radius, 1), rowLast = std::min(cy + radius, mask_height_ - 2);
  for (int row = rowFirst; row <= rowLast; ++row) {
    const int w = halfWidths[static_cast<std::size_t>(row - cy + radius)];
    const int left = std::max(cx - w, 1), right = std::min(cx + w, mask_width_ - 1);
    if (left < right)
      SetBitRange(hard_bits_.data() + static_cast<std::size_t>(row) * bit_words_, left, right);
  }
}

// Every texel from the bitmap of the hard discs: clear where a disc covers it, else fogged.
void SightFogEffect::WriteHardTexels() {
  const int w = mask_width_;
  for (int j = 0; j < mask_height_; ++j) {
    const Word* bits = hard_bits_.data() + static_cast<std::size_t>(j) * bit_words_;
    std::uint8_t* row = mask_.data() + static_cast<std::size_t>(j) * w;
    int i = 0;
    // Whole words: most are all fogged or all clear.
    for (; i + kWordBits <= w; i += kWordBits) {
      const Word word = bits[i / kWordBits];
      if (word == 0 || word == ~Word{0}) {
        std::memset(row + i, word == 0 ? 0 : kClear, kWordBits);
        continue;
      }
      for (int b = 0; b < kWordBits; b += 8)
        std::memcpy(row + i + b, kEightTexels[(word >> b) & 0xffu].data(), 8);
    }
    for (; i < w; i += 8) {
      const auto eight = (bits[i / kWordBits] >> (i % kWordBits)) & 0xffu;
      std::memcpy(row + i, kEightTexels[eight].data(),
                  static_cast<std::size_t>(std::min(8, w - i)));
    }
  }
}

// The bitmaps of the boxes that are all clear after the hard discs: level l marks the texels
// whose box of radius kBoxRadius[l] is, each level built from the one below by erosion. The outer
// ring is never clear, so no box that reaches beyond the mask counts as clear.
void SightFogEffect::BuildClearBoxes() {
  const int h = mask_height_, words = bit_words_;
  const std::size_t total = static_cast<std::size_t>(words) * h;
  bits_scratch_.resize(total);
  const std::vector<Word>* below = &hard_bits_;
  int radius = 0;
  for (std::size_t level = 0; level < kBoxRadius.size(); ++level) {
    std::vector<Word>& out = clear_boxes_[level];
    out.resize(total);
    while (radius < kBoxRadius[level]) {
      // Boxes of radius r at i - s, i and i + s cover the box of radius r + s at i only while
      // they leave no gap: s <= 2 r + 1.
      const int by = std::min(kBoxRadius[level] - radius, 2 * radius + 1);
      for (int j = 0; j < h; ++j) {
        const std::size_t at = static_cast<std::size_t>(j) * words;
        ErodeRow(below->data() + at, bits_scratch_.data() + at, words, by);
      }
      ErodeColumns(bits_scratch_, out, h, words, by);
      below = &out;
      radius += by;
    }
  }
}

bool SightFogEffect::BoxClear(std::size_t level, int tx, int ty) const {
  if (static_cast<unsigned>(tx) >= static_cast<unsigned>(mask_width_) ||
      static_cast<unsigned>(ty) >= static_cast<unsigned>(mask_height_))
    return false;
  const Word word = clear_boxes_[level][static_cast<std::size_t>(ty) * bit_words_ + (tx >> 6)];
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
  const auto raise = [](std::uint8_t& alpha, float distance2) {
    // min and max rather than a clamp: no branch (the distance is never a NaN).
    const float f = std::min(std::max(1.0f - 0.333f * distance2, 0.0f), 1.0f);
    alpha = std::max(alpha, static_cast<std::uint8_t>(255.0f * f));
  };
  if (inside) {
#if defined(__SSE2__)
    // The same float operations, four texels a row at once; the fourth lane is far enough to
    // give 0, which leaves its texel as it was.
    const __m128 dx = _mm_setr_ps(dx2[0], dx2[1], dx2[2], 4.0f);
    const __m128 one = _mm_set1_ps(1.0f), zero = _mm_setzero_ps();
    for (int j = 0; j < 3; ++j) {
      const __m128 d = _mm_add_ps(dx, _mm_set1_ps(dy2[j]));
      const __m128 f =
          _mm_min_ps(_mm_max_ps(_mm_sub_ps(one, _mm_mul_ps(_mm_set1_ps(0.333f), d)), zero), one);
      const __m128i v = _mm_cvttps_epi32(_mm_mul_ps(_mm_set1_ps(255.0f), f));
      const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(v, v), v);
      std::uint8_t* texels = centre + (j - 1) * w - 1;
      int old = 0;
      std::memcpy(&old, texels, 4);
      const int raised = _mm_cvtsi128_si32(_mm_max_epu8(_mm_cvtsi32_si128(old), bytes));
      std::memcpy(texels, &raised, 4);
    }
#else
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) raise(centre[(j - 1) * w + (i - 1)], dx2[i] + dy2[j]);
#endif
    return;
  }
  for (int j = 0; j < 3; ++j) {
    if (ty + j - 1 < 1 || ty + j - 1 >= h - 1) continue;
    for (int i = 0; i < 3; ++i) {
      if (tx + i - 1 < 1 || tx + i - 1 >= w - 1) continue;
      raise(centre[(j - 1) * w + (i - 1)], dx2[i] + dy2[j]);
    }
  }
}

// The midpoint circle in floating point; each step gives eight symmetric points. The steps are
// listed first (kept for the sight's slot: they depend on the radius alone, and units keep their
// sight ranges) and the points then drawn one octant after the other. Along an octant both texel
// coordinates of its points only grow or only shrink (x only ever steps down by one and y up by
// one, exactly, and rounding keeps the order), so the 3 x 3 blocks of a stretch of points lie in
// the box spanned by the blocks of its two ends. A stretch whose box is all clear, or wholly off
// the writable texels, is left at once; a longer one is otherwise split in two, and each point of
// a short one whose own block is clear costs one bit.
const std::vector<glm::vec2>& SightFogEffect::RimSteps(std::size_t slot, float radius) {
  const bool kept = radius < 2.0f * static_cast<float>(std::max(mask_width_, mask_height_));
  if (kept && slot >= rim_steps_.size()) rim_steps_.resize(slot + 1);
  KeptSteps& entry = kept ? rim_steps_[slot] : rim_scratch_;
  if (kept && entry.radius == radius) return entry.steps;
  entry.radius = radius;
  entry.steps.clear();
  float x = radius, y = 0.0f, err = 1.0f - radius;
  while (x >= y) {
    entry.steps.push_back({x, y});
    y += 1.0f;
    if (err < 0.0f) {
      err += 2.0f * y + 1.0f;
    } else {
      x -= 1.0f;
      err += 2.0f * (y - x + 1.0f);
    }
  }
  return entry.steps;
}

void SightFogEffect::DrawSoftRim(std::size_t slot, float cx, float cy, float radius) {
  if (radius < 0.0f) return;
  const std::vector<glm::vec2>& steps = RimSteps(slot, radius);
  const int lastColumn = mask_width_ - 2, lastRow = mask_height_ - 2;
  const auto octant = [&](auto point) {
    const std::size_t n = steps.size();
    for (std::size_t first = 0; first < n; first += kRimChunk) {
      const std::size_t last = std::min(first + kRimChunk, n);
      const glm::vec2 a = point(steps[first]), b = point(steps[last - 1]);
      const int ax = FloorToInt(a.x), ay = FloorToInt(a.y);
      const int bx = FloorToInt(b.x), by = FloorToInt(b.y);
      const int xMin = std::min(ax, bx), xMax = std::max(ax, bx);
      const int yMin = std::min(ay, by), yMax = std::max(ay, by);
      if (xMax + 1 < 1 || yMax + 1 < 1 || xMin - 1 > lastColumn || yMin - 1 > lastRow) continue;
      const int xc = (xMin + xMax) >> 1, yc = (yMin + yMax) >> 1;
      if (std::max(xMax - xc, yMax - yc) + 1 <= kBoxRadius[1] && BoxClear(1, xc, yc)) continue;
      for (std::size_t k = first; k < last; ++k) {
        const glm::vec2 p = point(steps[k]);
        const int tx = FloorToInt(p.x), ty = FloorToInt(p.y);
        if (!BoxClear(0, tx, ty)) SoftPoint(p.x, p.y, tx, ty);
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
