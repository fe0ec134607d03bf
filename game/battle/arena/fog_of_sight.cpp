#include "game/battle/arena/fog_of_sight.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <type_traits>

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
#if defined(__SSE2__)
__m128i Floor4(__m128 x) {
  const __m128i t = _mm_cvttps_epi32(x);
  return _mm_add_epi32(t, _mm_castps_si128(_mm_cmplt_ps(x, _mm_cvtepi32_ps(t))));
}
#else
int FloorToInt(float x) {
  const int t = static_cast<int>(x);
  return x < static_cast<float>(t) ? t - 1 : t;
}
#endif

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

// The eight symmetric points of one step (x, y) of the midpoint circle, in the order they are
// listed: (cx + sx * a, cy + sy * b) with (a, b) = (x, y), or (y, x) when swapped. Multiplying
// by -1 is exact and c + (-d) is c - d, so these are the same floats as the plain sums.
struct Octant {
  float sx, sy;
  bool swap;
};
constexpr std::array<Octant, 8> kOctants{{{1, 1, false},
                                          {1, 1, true},
                                          {-1, 1, false},
                                          {-1, 1, true},
                                          {-1, -1, false},
                                          {-1, -1, true},
                                          {1, -1, false},
                                          {1, -1, true}}};

// Bits [0, n) of a word, 0 <= n <= 64.
Word LowBits(int n) {
  return n >= kWordBits ? ~Word{0} : (Word{1} << n) - 1;
}

// One row of bits eroded by s texels along the row (0 < s < 64): bit i of out is set when bits
// i - s, i and i + s of in are; bits outside the row count as set.
void ErodeRow(const Word* in, Word* out, int words, int s) {
  int k = 0;
#if defined(__SSE2__)
  // Two words at a time; their neighbours are the words before and after each.
  const __m128i all = _mm_set1_epi32(-1);
  const __m128i by = _mm_cvtsi32_si128(s), back = _mm_cvtsi32_si128(kWordBits - s);
  const auto load = [&](int at) {
    return at + 2 <= words ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + at)) : all;
  };
  const auto pair = [](__m128i lo, __m128i hi) {  // (the high word of lo, the low word of hi)
    return _mm_castpd_si128(_mm_shuffle_pd(_mm_castsi128_pd(lo), _mm_castsi128_pd(hi), 1));
  };
  __m128i before = all, v = load(0);
  for (; k + 2 <= words; k += 2) {
    const __m128i after = load(k + 2);
    const __m128i fromLeft =
        _mm_or_si128(_mm_sll_epi64(v, by), _mm_srl_epi64(pair(before, v), back));
    const __m128i fromRight =
        _mm_or_si128(_mm_srl_epi64(v, by), _mm_sll_epi64(pair(v, after), back));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k),
                     _mm_and_si128(v, _mm_and_si128(fromLeft, fromRight)));
    before = v;
    v = after;
  }
  if (k == words) return;
  k = 0;  // an odd number of words: all of them one at a time
#endif
  for (; k < words; ++k) {
    const Word prev = k > 0 ? in[k - 1] : ~Word{0};
    const Word next = k + 1 < words ? in[k + 1] : ~Word{0};
    const Word fromLeft = (in[k] << s) | (prev >> (kWordBits - s));
    const Word fromRight = (in[k] >> s) | (next << (kWordBits - s));
    out[k] = in[k] & fromLeft & fromRight;
  }
}

// Rows of bits eroded by s rows: row j of out is set where rows j - s, j and j + s of in are;
// rows outside the mask count as set.
void ErodeColumns(const std::vector<Word>& in, std::vector<Word>& out, int rows, int words, int s) {
  const auto row = [&](int j) { return in.data() + static_cast<std::size_t>(j) * words; };
  for (int j = 0; j < rows; ++j) {
    Word* o = out.data() + static_cast<std::size_t>(j) * words;
    const Word* b = row(j);
    const Word* a = j - s >= 0 ? row(j - s) : b;
    const Word* c = j + s < rows ? row(j + s) : b;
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
  // order of the writes: all hard discs go first, as counts of the runs over each texel that
  // then write every texel once, and most rim points land in blocks that are already clear,
  // which bitmaps built from the hard discs tell at a glance.
  const auto radiusOf = [&](const Sight& s) {
    return std::min(static_cast<float>(mask_width_) * s.range / size - 1.0f, kMaxRadius);
  };
  const auto centreOf = [&](const Sight& s, float& u, float& v) {
    const glm::vec2 uv = TexelCoordinates(s.position);
    if (!std::isfinite(uv.x) || !std::isfinite(uv.y) || !std::isfinite(s.range)) return false;
    u = std::clamp(uv.x, -kMaxCoordinate, kMaxCoordinate);
    v = std::clamp(uv.y, -kMaxCoordinate, kMaxCoordinate);
    return true;
  };
  bit_words_ = (mask_width_ + kWordBits - 1) / kWordBits;
  hard_bits_.resize(static_cast<std::size_t>(bit_words_) * mask_height_);
  if (run_ends_.size() != mask_.size()) run_ends_.assign(mask_.size(), 0);
  mask_written_ = false;
  pending_discs_ = 0;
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

// The widest run of each row of a disc of this radius, rows 0..radius from its centre row (row
// -d has the same run as row d): the same for every disc of the radius, so kept for the radii of
// the mask's size (units keep their sight ranges).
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
  widths.assign(r + 1, 0);
  const auto widen = [&](int row, int halfWidth) {
    int& w = widths[static_cast<std::size_t>(row)];
    w = std::max(w, halfWidth);
  };
  int x = radius, y = 0, err = 1 - x;
  while (x >= y) {
    widen(x, y);
    widen(y, x);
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
// by its widest run. A run [left, right) adds one to the run count at left and takes one away
// at right, so that summing a row from its start gives the number of runs over each texel;
// the counts wrap at 256, which is why at most kMaxPendingDiscs discs are summed at once.
void SightFogEffect::DrawHardDisc(int cx, int cy, int radius) {
  if (radius < 0) return;
  const int w = mask_width_, h = mask_height_;
  if (cx - radius >= w - 1 || cx + radius <= 1 || cy - radius > h - 2 || cy + radius < 1) return;
  if (pending_discs_ == kMaxPendingDiscs) WriteHardTexels();
  ++pending_discs_;
  const int* halfWidths = HalfWidths(radius).data();
  // Row cy + d for d in [upFirst, upLast] and row cy - d for d in [downFirst, downLast] lie on
  // the writable rows; both have the run of half width halfWidths[d].
  const int upFirst = std::max(0, 1 - cy), upLast = std::min(radius, h - 2 - cy);
  const int downFirst = std::max(1, cy - (h - 2)), downLast = std::min(radius, cy - 1);
  const int bothFirst = std::max(upFirst, downFirst), bothLast = std::min(upLast, downLast);
  std::uint8_t* centreRow = run_ends_.data() + static_cast<std::ptrdiff_t>(cy) * w;
  // Columns are clamped to the writable ones only for a disc that reaches beyond them.
  const auto rows = [&](auto clamped) {
    const auto add = [&](int d, int side) {
      const int half = halfWidths[d];
      int left = cx - half, right = cx + half;
      if constexpr (decltype(clamped)::value) {
        left = std::clamp(left, 1, w - 1);
        right = std::clamp(right, left, w - 1);
      }
      std::uint8_t* row = centreRow + static_cast<std::ptrdiff_t>(side) * d * w;
      ++row[left];
      --row[right];
    };
    for (int d = bothFirst; d <= bothLast; ++d) {
      add(d, 1);
      add(d, -1);
    }
    for (int d = upFirst; d <= std::min(upLast, bothFirst - 1); ++d) add(d, 1);
    for (int d = std::max(upFirst, bothLast + 1); d <= upLast; ++d) add(d, 1);
    for (int d = downFirst; d <= std::min(downLast, bothFirst - 1); ++d) add(d, -1);
    for (int d = std::max(downFirst, bothLast + 1); d <= downLast; ++d) add(d, -1);
  };
  if (cx - radius >= 1 && cx + radius <= w - 1)
    rows(std::false_type{});
  else
    rows(std::true_type{});
}

// Sums the pending run counts along each row: a texel under at least one run is clear, the
// others keep what they had (fogged, the first time in a refresh). The counts go back to 0 and
// the bitmap of the hard texels is rewritten from the mask.
void SightFogEffect::WriteHardTexels() {
  const int w = mask_width_, h = mask_height_;
  const bool first = !mask_written_;
  mask_written_ = true;
  pending_discs_ = 0;
  for (int j = 0; j < h; ++j) {
    std::uint8_t* counts = run_ends_.data() + static_cast<std::size_t>(j) * w;
    std::uint8_t* row = mask_.data() + static_cast<std::size_t>(j) * w;
    Word* bits = hard_bits_.data() + static_cast<std::size_t>(j) * bit_words_;
    int i = 0;
    std::uint8_t sum = 0;
#if defined(__SSE2__)
    // Sixteen texels at a time: the prefix sum within the block in four shifted adds, plus the
    // total of the row before it. The bitmap's bytes are written sixteen bits at a time
    // (x86 is little-endian, so byte i / 8 holds bits i..i+7 of its word).
    __m128i carry = _mm_setzero_si128();
    const __m128i zero = _mm_setzero_si128(), ones = _mm_set1_epi8(-1);
    auto* bitBytes = reinterpret_cast<std::uint8_t*>(bits);
    for (; i + 16 <= w; i += 16) {
      auto* in = reinterpret_cast<__m128i*>(counts + i);
      __m128i x = _mm_loadu_si128(in);
      _mm_storeu_si128(in, zero);
      x = _mm_add_epi8(x, _mm_slli_si128(x, 1));
      x = _mm_add_epi8(x, _mm_slli_si128(x, 2));
      x = _mm_add_epi8(x, _mm_slli_si128(x, 4));
      x = _mm_add_epi8(x, _mm_slli_si128(x, 8));
      const __m128i total =
          _mm_shuffle_epi32(_mm_shufflehi_epi16(_mm_unpackhi_epi8(x, x), 0xff), 0xff);
      x = _mm_add_epi8(x, carry);
      carry = _mm_add_epi8(carry, total);
      auto* out = reinterpret_cast<__m128i*>(row + i);
      __m128i clear = _mm_andnot_si128(_mm_cmpeq_epi8(x, zero), ones);
      if (!first) clear = _mm_or_si128(clear, _mm_loadu_si128(out));
      _mm_storeu_si128(out, clear);
      const auto sixteen = static_cast<std::uint16_t>(_mm_movemask_epi8(clear));
      std::memcpy(bitBytes + i / 8, &sixteen, sizeof sixteen);
    }
    sum = static_cast<std::uint8_t>(_mm_cvtsi128_si32(carry));
#endif
    for (; i < w; ++i) {
      sum = static_cast<std::uint8_t>(sum + counts[i]);
      counts[i] = 0;
      if (first) row[i] = 0;
      if (sum != 0) row[i] = kClear;
      if (i % kWordBits == 0) bits[i / kWordBits] = 0;
      bits[i / kWordBits] |= Word{row[i] != 0} << (i % kWordBits);
    }
  }
}

// The bitmaps of the boxes in which no rim point can raise a texel: level l marks the texels
// whose box of radius kBoxRadius[l] holds only clear texels and texels that are never written
// (the outer ring, and beyond the mask), each level built from the one below by erosion.
void SightFogEffect::BuildClearBoxes() {
  const int w = mask_width_, h = mask_height_, words = bit_words_;
  for (int j = 0; j < h; ++j) {
    Word* row = hard_bits_.data() + static_cast<std::size_t>(j) * words;
    if (j == 0 || j == h - 1) {
      std::fill(row, row + words, ~Word{0});
      continue;
    }
    row[0] |= Word{1};
    row[(w - 1) / kWordBits] |= ~LowBits((w - 1) % kWordBits);
  }
  const std::size_t total = static_cast<std::size_t>(words) * h;
  bits_scratch_.resize(total);
  const std::vector<Word>* below = &hard_bits_;
  int radius = 0;
  for (std::size_t level = 0; level < kBoxRadius.size(); ++level) {
    std::vector<Word>& out = clear_boxes_[level];
    out.resize(total);
    while (radius < kBoxRadius[level]) {
      // Boxes of radius r at i - s, i and i + s cover the box of radius r + s at i only while
      // they leave no gap: s <= 2 r + 1. A centre i - s beyond the mask counts as clear, which
      // is only true of its box when the box at i covers what it reaches of the mask (s <= r + 1)
      // or all it reaches is the outer ring (r <= 1).
      const int by =
          std::min(kBoxRadius[level] - radius, radius <= 1 ? 2 * radius + 1 : radius + 1);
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
  std::uint8_t* centre = mask_.data() + static_cast<std::ptrdiff_t>(ty) * w + tx;
  const float ox = px - (static_cast<float>(tx) + 0.5f), oy = py - (static_cast<float>(ty) + 0.5f);
  // alpha[4 j + i]: the texel at column tx + i - 1 of row ty + j - 1.
  alignas(16) std::array<std::uint8_t, 16> alpha{};
#if defined(__SSE2__)
  // The same float operations as one texel at a time, four texels a row at once: o + 1, o + 0
  // and o + (-1) are o + 1, o and o - 1 exactly. The fourth lane lies far enough to give 0.
  const __m128 ox4 = _mm_add_ps(_mm_set1_ps(ox), _mm_setr_ps(1.0f, 0.0f, -1.0f, 4.0f));
  const __m128 oy4 = _mm_add_ps(_mm_set1_ps(oy), _mm_setr_ps(1.0f, 0.0f, -1.0f, 0.0f));
  const __m128 dx2 = _mm_mul_ps(ox4, ox4), dy2 = _mm_mul_ps(oy4, oy4);
  // 1 - 0.333 d never exceeds 1 (d >= 0), and a negative one truncates to a negative integer
  // that the packing saturates to 0: the same bytes as clamping to [0, 1] first.
  const auto row = [&](__m128 rowDy2) {
    const __m128 f =
        _mm_sub_ps(_mm_set1_ps(1.0f), _mm_mul_ps(_mm_set1_ps(0.333f), _mm_add_ps(dx2, rowDy2)));
    return _mm_cvttps_epi32(_mm_mul_ps(_mm_set1_ps(255.0f), f));
  };
  __m128i bytes = _mm_packus_epi16(
      _mm_packs_epi32(row(_mm_shuffle_ps(dy2, dy2, 0x00)), row(_mm_shuffle_ps(dy2, dy2, 0x55))),
      _mm_packs_epi32(row(_mm_shuffle_ps(dy2, dy2, 0xaa)), _mm_setzero_si128()));
  if (tx - 1 >= 1 && ty - 1 >= 1 && tx + 1 < w - 1 && ty + 1 < h - 1) {
    // Inside the writable texels: four texels a row at once (the fourth gets its own value).
    for (int j = 0; j < 3; ++j, bytes = _mm_srli_si128(bytes, 4)) {
      std::uint8_t* texels = centre + (j - 1) * w - 1;
      int old = 0;
      std::memcpy(&old, texels, 4);
      const int raised = _mm_cvtsi128_si32(_mm_max_epu8(_mm_cvtsi32_si128(old), bytes));
      std::memcpy(texels, &raised, 4);
    }
    return;
  }
  _mm_store_si128(reinterpret_cast<__m128i*>(alpha.data()), bytes);
#else
  const float dx2[3] = {(ox + 1.0f) * (ox + 1.0f), ox * ox, (ox - 1.0f) * (ox - 1.0f)};
  const float dy2[3] = {(oy + 1.0f) * (oy + 1.0f), oy * oy, (oy - 1.0f) * (oy - 1.0f)};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      const float f = std::min(std::max(1.0f - 0.333f * (dx2[i] + dy2[j]), 0.0f), 1.0f);
      alpha[static_cast<std::size_t>(4 * j + i)] = static_cast<std::uint8_t>(255.0f * f);
    }
#endif
  for (int j = 0; j < 3; ++j) {
    if (ty + j - 1 < 1 || ty + j - 1 >= h - 1) continue;
    for (int i = 0; i < 3; ++i) {
      if (tx + i - 1 < 1 || tx + i - 1 >= w - 1) continue;
      std::uint8_t& texel = centre[(j - 1) * w + (i - 1)];
      texel = std::max(texel, alpha[static_cast<std::size_t>(4 * j + i)]);
    }
  }
}

// The midpoint circle in floating point; each step gives eight symmetric points. The steps are
// listed first (kept for the sight's slot: they depend on the radius alone, and units keep their
// sight ranges).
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

// The steps are taken in stretches of kRimChunk, all eight octants of a stretch at once. Along
// an octant both texel coordinates of its points only grow or only shrink (x only ever steps
// down by one and y up by one, exactly, and rounding keeps the order), so the 3 x 3 blocks of a
// stretch lie in the box spanned by the blocks of its two ends: a stretch whose box holds
// nothing a point could raise, or that lies wholly off the writable texels, is left at once, and
// each point of the others whose own block holds nothing to raise costs one bit.
void SightFogEffect::DrawSoftRim(std::size_t slot, float cx, float cy, float radius) {
  if (radius < 0.0f) return;
  const std::vector<glm::vec2>& steps = RimSteps(slot, radius);
  const std::size_t n = steps.size();
  for (std::size_t first = 0; first < n; first += kRimChunk) {
    const std::size_t last = std::min(first + kRimChunk, n);
    unsigned open = OpenOctants(cx, cy, steps[first], steps[last - 1]);
    while (open != 0) {
      const Octant& octant = kOctants[static_cast<std::size_t>(std::countr_zero(open))];
      open &= open - 1;
#if defined(__SSE2__)
      // Four points at a time (the last step repeated past the end of the stretch).
      const __m128 cx4 = _mm_set1_ps(cx), cy4 = _mm_set1_ps(cy);
      for (std::size_t k = first; k < last; k += 4) {
        const std::size_t count = std::min<std::size_t>(4, last - k);
        const auto step = [&](std::size_t i) -> const glm::vec2& {
          return steps[k + std::min(i, count - 1)];
        };
        const __m128 xs = _mm_setr_ps(step(0).x, step(1).x, step(2).x, step(3).x);
        const __m128 ys = _mm_setr_ps(step(0).y, step(1).y, step(2).y, step(3).y);
        const __m128 along = octant.swap ? ys : xs, across = octant.swap ? xs : ys;
        const __m128 px4 = octant.sx > 0.0f ? _mm_add_ps(cx4, along) : _mm_sub_ps(cx4, along);
        const __m128 py4 = octant.sy > 0.0f ? _mm_add_ps(cy4, across) : _mm_sub_ps(cy4, across);
        alignas(16) std::array<float, 4> px, py;
        alignas(16) std::array<int, 4> tx, ty;
        _mm_store_ps(px.data(), px4);
        _mm_store_ps(py.data(), py4);
        _mm_store_si128(reinterpret_cast<__m128i*>(tx.data()), Floor4(px4));
        _mm_store_si128(reinterpret_cast<__m128i*>(ty.data()), Floor4(py4));
        for (std::size_t i = 0; i < count; ++i)
          if (!BoxClear(0, tx[i], ty[i])) SoftPoint(px[i], py[i], tx[i], ty[i]);
      }
#else
      for (std::size_t k = first; k < last; ++k) {
        const glm::vec2& d = steps[k];
        const float px = cx + octant.sx * (octant.swap ? d.y : d.x);
        const float py = cy + octant.sy * (octant.swap ? d.x : d.y);
        const int tx = FloorToInt(px), ty = FloorToInt(py);
        if (!BoxClear(0, tx, ty)) SoftPoint(px, py, tx, ty);
      }
#endif
    }
  }
}

// Bit o is set when the stretch of octant o between the steps a and b may raise a texel.
unsigned SightFogEffect::OpenOctants(float cx, float cy, const glm::vec2& a,
                                     const glm::vec2& b) const {
#if defined(__SSE2__)
  // Lanes 0-3 are octants 0-3; octants 4-7 have their offsets negated. Texel coordinates are
  // packed to 16 bits with saturation: a stretch beyond +-32767 lies off the mask either way.
  const __m128 cx4 = _mm_set1_ps(cx), cy4 = _mm_set1_ps(cy);
  const auto texels = [&](const glm::vec2& d, __m128i& x, __m128i& y) {
    const __m128 along = _mm_setr_ps(d.x, d.y, -d.x, -d.y);
    const __m128 across = _mm_setr_ps(d.y, d.x, d.y, d.x);
    x = _mm_packs_epi32(Floor4(_mm_add_ps(cx4, along)), Floor4(_mm_sub_ps(cx4, along)));
    y = _mm_packs_epi32(Floor4(_mm_add_ps(cy4, across)), Floor4(_mm_sub_ps(cy4, across)));
  };
  __m128i ax, ay, bx, by;
  texels(a, ax, ay);
  texels(b, bx, by);
  const __m128i xMin = _mm_min_epi16(ax, bx), xMax = _mm_max_epi16(ax, bx);
  const __m128i yMin = _mm_min_epi16(ay, by), yMax = _mm_max_epi16(ay, by);
  const __m128i zero = _mm_setzero_si128();
  // Wholly off the writable texels: every block ends before column 1 or starts past column
  // maskWidth - 2 (the same for rows).
  const __m128i off = _mm_or_si128(
      _mm_or_si128(_mm_cmplt_epi16(xMax, zero), _mm_cmplt_epi16(yMax, zero)),
      _mm_or_si128(_mm_cmpgt_epi16(xMin, _mm_set1_epi16(static_cast<short>(mask_width_ - 1))),
                   _mm_cmpgt_epi16(yMin, _mm_set1_epi16(static_cast<short>(mask_height_ - 1)))));
  const __m128i xc = _mm_srai_epi16(_mm_add_epi16(xMin, xMax), 1);
  const __m128i yc = _mm_srai_epi16(_mm_add_epi16(yMin, yMax), 1);
  const __m128i reach = _mm_max_epi16(_mm_sub_epi16(xMax, xc), _mm_sub_epi16(yMax, yc));
  const __m128i fits = _mm_cmplt_epi16(reach, _mm_set1_epi16(static_cast<short>(kBoxRadius[1])));
  const auto lanes = [](__m128i m) {
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(m, m))) & 0xffu;
  };
  const unsigned offLanes = lanes(off);
  unsigned boxed = lanes(fits) & ~offLanes;
  alignas(16) std::array<std::int16_t, 8> xs, ys;
  _mm_store_si128(reinterpret_cast<__m128i*>(xs.data()), xc);
  _mm_store_si128(reinterpret_cast<__m128i*>(ys.data()), yc);
  unsigned clear = 0;
  while (boxed != 0) {
    const auto o = static_cast<std::size_t>(std::countr_zero(boxed));
    boxed &= boxed - 1;
    clear |= unsigned{BoxClear(1, xs[o], ys[o])} << o;
  }
  return ~(offLanes | clear) & 0xffu;
#else
  const int lastColumn = mask_width_ - 2, lastRow = mask_height_ - 2;
  unsigned open = 0;
  for (std::size_t o = 0; o < kOctants.size(); ++o) {
    const Octant& octant = kOctants[o];
    const auto texel = [&](const glm::vec2& d, int& tx, int& ty) {
      tx = FloorToInt(cx + octant.sx * (octant.swap ? d.y : d.x));
      ty = FloorToInt(cy + octant.sy * (octant.swap ? d.x : d.y));
    };
    int ax = 0, ay = 0, bx = 0, by = 0;
    texel(a, ax, ay);
    texel(b, bx, by);
    const int xMin = std::min(ax, bx), xMax = std::max(ax, bx);
    const int yMin = std::min(ay, by), yMax = std::max(ay, by);
    if (xMax + 1 < 1 || yMax + 1 < 1 || xMin - 1 > lastColumn || yMin - 1 > lastRow) continue;
    const int xc = (xMin + xMax) >> 1, yc = (yMin + yMax) >> 1;
    if (std::max(xMax - xc, yMax - yc) + 1 <= kBoxRadius[1] && BoxClear(1, xc, yc)) continue;
    open |= 1u << o;
  }
  return open;
#endif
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
