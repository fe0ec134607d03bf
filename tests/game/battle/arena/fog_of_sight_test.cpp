#include "game/battle/arena/fog_of_sight.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "tests/common/test_dir.h"

#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/runtime/engine.h"

namespace {

using Sight = game::SightFogEffect::Sight;

std::filesystem::path DataDir() {
  return std::filesystem::path(MONSTER_GAME_TESTS_DIR) / "battle" / "arena" / "data";
}

// The mask as a plain-text grey image (PGM, rows from j = 0 down), so a changed golden shows as
// a readable diff.
std::string ToPgm(std::span<const std::uint8_t> mask, int width, int height) {
  std::ostringstream out;
  out << "P2\n" << width << " " << height << "\n255\n";
  for (int j = 0; j < height; ++j) {
    for (int i = 0; i < width; ++i)
      out << (i ? " " : "") << static_cast<int>(mask[static_cast<std::size_t>(j * width + i)]);
    out << "\n";
  }
  return out.str();
}

// Compares with the stored image; MONSTER_UPDATE_GOLDEN=1 rewrites it (and fails, to be looked at).
void ExpectMatchesGolden(const game::SightFogEffect& fog, const std::string& name) {
  const std::string actual = ToPgm(fog.mask(), fog.maskWidth(), fog.maskHeight());
  const auto path = DataDir() / name;
  if (std::getenv("MONSTER_UPDATE_GOLDEN")) {
    std::ofstream(path) << actual;
    FAIL() << "rewrote " << path;
  }
  std::ifstream in(path);
  ASSERT_TRUE(in) << "missing golden " << path;
  std::stringstream expected;
  expected << in.rdbuf();
  EXPECT_EQ(actual, expected.str()) << "mask differs from " << path << "; now:\n" << actual;
}

// The drawing rules written out write by write, in the order the rules list them, without the
// shortcuts the effect takes (one fill per row, all discs before all rims).
class LiteralFog {
 public:
  LiteralFog(int width, int height) : w_(width), h_(height), mask_(std::size_t(width * height)) {}
  std::vector<std::uint8_t> Draw(std::span<const Sight> sights, glm::vec3 origin, float size) {
    for (const Sight& s : sights) {
      const float u = float(w_) * (s.position.x - origin.x) / size;
      const float v = float(h_) * (s.position.z - origin.z) / size;
      const float r = float(w_) * s.range / size - 1.0f;
      HardFilledCircle(N(u), N(v - 0.5f), N(r));
      SoftCircle(u, v, r);
    }
    return mask_;
  }

 private:
  static int N(float x) { return int(std::nearbyint(x)); }
  void DrawPixel(int x, int y, float f) {
    if (x < 1 || y < 1 || x >= w_ - 1 || y >= h_ - 1) return;
    const float a = 255.0f * f;
    std::uint8_t& t = mask_[std::size_t(x + y * w_)];
    if (a > float(t)) t = std::uint8_t(a);
  }
  void Line(int x0, int y0, int x1, int y1) {
    if (x0 > x1) std::swap(x0, x1), std::swap(y0, y1);
    int x = x0, y = y0, err = (x1 - x0) / 2;
    while (x < x1) {
      DrawPixel(x, y, 1.0f);
      err -= std::abs(y1 - y0);
      ++x;
      if (err < 0) y += y1 > y0 ? 1 : -1, err += x1 - x0;
    }
  }
  void HardFilledCircle(int cx, int cy, int radius) {
    if (radius < 0) return;
    int x = radius, y = 0, err = 1 - x;
    while (x >= y) {
      Line(cx + y, cy + x, cx - y, cy + x);
      Line(cx + x, cy + y, cx - x, cy + y);
      Line(cx - x, cy - y, cx + x, cy - y);
      Line(cx - y, cy - x, cx + y, cy - x);
      ++y;
      if (err < 0)
        err += 2 * y + 1;
      else
        --x, err += 2 * (y - x + 1);
    }
  }
  void Soft(float px, float py) {
    const float cx = std::floor(px) + 0.5f, cy = std::floor(py) + 0.5f;
    for (int i = -1; i <= 1; ++i)
      for (int j = -1; j <= 1; ++j) {
        const float dx = px - (cx + float(i)), dy = py - (cy + float(j));
        DrawPixel(int(std::floor(px)) + i, int(std::floor(py)) + j,
                  std::clamp(1.0f - 0.333f * (dx * dx + dy * dy), 0.0f, 1.0f));
      }
  }
  void SoftCircle(float cx, float cy, float radius) {
    if (radius < 0.0f) return;
    float x = radius, y = 0.0f, err = 1.0f - radius;
    while (x >= y) {
      Soft(cx + x, cy + y), Soft(cx + y, cy + x), Soft(cx - x, cy + y), Soft(cx - y, cy + x);
      Soft(cx - x, cy - y), Soft(cx - y, cy - x), Soft(cx + x, cy - y), Soft(cx + y, cy - x);
      y += 1.0f;
      if (err < 0.0f)
        err += 2.0f * y + 1.0f;
      else
        x -= 1.0f, err += 2.0f * (y - x + 1.0f);
    }
  }
  int w_, h_;
  std::vector<std::uint8_t> mask_;
};

class SightFogEffectTest : public ::testing::Test {
 protected:
  engine::Engine engine_{[] {
    engine::EngineDef d;
    d.persistentDataPath = testing_support::TestDir().string();
    return d;
  }()};
  game::SightFogEffect* fog_ =
      engine::GameObject::Create("GameManager")->AddComponent<game::SightFogEffect>();
  std::shared_ptr<engine::Material> arena_ = engine::Material::Create("Arena/Ground");

  // A small square: 4 x 4 world units at 8 texels a unit gives a 32 x 32 mask, with the
  // titans at (0, 0, -2) and (0, 0, 2), so the square runs from -2 to 2 in x and z and one world
  // unit is 8 texels (texel coordinates u = 8 (x + 2), v = 8 (z + 2)).
  void InitSmall() {
    fog_->size = 4.0f;
    fog_->Load();
    fog_->Init({0, 0, -2}, {0, 0, 2}, arena_);
  }
  static glm::vec3 AtTexel(float u, float v) { return {u / 8.0f - 2.0f, 0.0f, v / 8.0f - 2.0f}; }
  int Alpha(int i, int j) const { return fog_->mask()[std::size_t(j * fog_->maskWidth() + i)]; }
};

TEST_F(SightFogEffectTest, MaskSideIsThePowerOfTwoClosestToTheWantedTexels) {
  struct Case {
    float size, resolution;
    int side;
  } cases[] = {
      {36, 8, 256},   // 288 wanted: 256 is closer than 512 (about 7.1 texels a unit, not 8)
      {4, 8, 32},     // exact
      {3, 8, 32},     // 24 lies half-way between 16 and 32: the larger
      {2.3f, 8, 16},  // 18.4 -> 18
      {0.1f, 8, 1},   // under one texel
      {-5, 8, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(game::SightFogEffect::MaskSideFor(c.size, c.resolution), c.side)
        << c.size << " x " << c.resolution;

  fog_->Load();
  EXPECT_EQ(fog_->maskWidth(), 256);
  EXPECT_EQ(fog_->maskHeight(), 256);
  const auto& tex = fog_->texture();
  ASSERT_TRUE(tex);
  EXPECT_EQ(tex->format(), engine::TextureFormat::Alpha8);
  EXPECT_EQ(tex->filterMode(), engine::FilterMode::Bilinear);
  EXPECT_EQ(tex->wrapMode(), engine::TextureWrapMode::Clamp);
  EXPECT_EQ(tex->mipmapCount(), 1);
}

TEST_F(SightFogEffectTest, InitCentresTheSquareBetweenTheTitansAndStartsFogged) {
  fog_->Load();
  fog_->Refresh(std::vector<Sight>{{{0, 0, 0}, 6.0f}});
  fog_->Init({4, 0, -10}, {6, 3, 14}, arena_);
  EXPECT_EQ(fog_->origin(), glm::vec3(5 - 18, 0, 2 - 18));
  EXPECT_EQ(arena_->GetTexture("_FogMask"), fog_->texture());
  for (std::uint8_t a : fog_->texture()->GetRawTextureData()) ASSERT_EQ(a, 0);
  EXPECT_EQ(fog_->texture()->uploadCount(), 2) << "the cleared mask replaces the last match's";
}

TEST_F(SightFogEffectTest, RefreshHandsTheShaderItsValuesAndUploadsTheMask) {
  InitSmall();
  fog_->Darkness = 0.7f;
  fog_->blurDist = 2.0f;
  const int uploads = fog_->texture()->uploadCount();
  fog_->Refresh(std::vector<Sight>{{AtTexel(16, 16), 1.0f}});
  EXPECT_EQ(arena_->GetVector("_FogRect"), glm::vec4(-2.0f, -2.0f, 0.25f, 1.0f / 32.0f));
  EXPECT_FLOAT_EQ(arena_->GetFloat("_FogDarkness"), 0.7f);
  EXPECT_FLOAT_EQ(arena_->GetFloat("_FogDesaturation"), 0.4f);
  EXPECT_FLOAT_EQ(arena_->GetFloat("_FogBlurDistance"), 2.0f);
  EXPECT_EQ(fog_->texture()->uploadCount(), uploads + 1);
  const auto uploaded = fog_->texture()->GetRawTextureData();
  EXPECT_TRUE(std::equal(uploaded.begin(), uploaded.end(), fog_->mask().begin()));
  EXPECT_EQ(Alpha(16, 16), 255);
}

// One unit of sight 0.5 at texel (12.3, 15.7): r = 8 * 0.5 - 1 = 3, a hard disc of radius 3
// around column 12 and row nearest(15.2) = 15, then the soft rim around (12.3, 15.7).
TEST_F(SightFogEffectTest, OneUnitGoldenMask) {
  InitSmall();
  fog_->Refresh(std::vector<Sight>{{AtTexel(12.3f, 15.7f), 0.5f}});
  ExpectMatchesGolden(*fog_, "fog_one_unit.pgm");
  // The hard disc's widest row runs from column 12 - 3 up to, not including, 12 + 3.
  EXPECT_EQ(Alpha(9, 15), 255);
  EXPECT_EQ(Alpha(14, 15), 255);
  EXPECT_EQ(Alpha(12, 18), 255) << "top row of the disc";
  EXPECT_EQ(Alpha(12, 12), 255) << "bottom row of the disc";
  EXPECT_EQ(Alpha(12, 22), 0) << "beyond the rim";
}

// Two overlapping discs keep the larger alpha of each texel: the rim of the small disc that
// falls inside the large one stays fully clear.
TEST_F(SightFogEffectTest, TwoOverlappingUnitsGoldenMask) {
  InitSmall();
  const std::vector<Sight> sights{{AtTexel(10.0f, 12.5f), 0.75f}, {AtTexel(16.5f, 14.0f), 1.0f}};
  fog_->Refresh(sights);
  ExpectMatchesGolden(*fog_, "fog_two_units.pgm");
  LiteralFog literal(32, 32);
  const auto expected = literal.Draw(sights, fog_->origin(), fog_->size);
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), fog_->mask().begin()));
}

TEST_F(SightFogEffectTest, MatchesTheRulesWriteByWriteOnACrowdedArena) {
  fog_->Load();
  fog_->Init({0, 0, -15}, {0, 0, 15}, arena_);
  std::mt19937 rng(24);
  std::uniform_real_distribution<float> pos(-21.0f, 21.0f), range(-0.5f, 10.0f);
  for (int frame = 0; frame < 20; ++frame) {
    std::vector<Sight> sights;
    for (int k = 0; k < 40; ++k) sights.push_back({{pos(rng), 0.0f, pos(rng)}, range(rng)});
    fog_->Refresh(sights);
    LiteralFog literal(256, 256);
    const auto expected = literal.Draw(sights, fog_->origin(), fog_->size);
    ASSERT_TRUE(std::equal(expected.begin(), expected.end(), fog_->mask().begin()))
        << "frame " << frame;
  }
}

// Cases the crowded frames above rarely meet.
TEST_F(SightFogEffectTest, MatchesTheRulesWriteByWriteOnRareCases) {
  fog_->Load();
  fog_->Init({0, 0, -15}, {0, 0, 15}, arena_);
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> near(-1.0f, 1.0f), range(2.0f, 6.0f);
  std::vector<Sight> crowd;
  for (int k = 0; k < 300; ++k) crowd.push_back({{near(rng), 0.0f, near(rng)}, range(rng)});
  struct Case {
    const char* what;
    std::vector<Sight> sights;
  } cases[] = {
      // 256 * 2.8 / 36 - 1 and 256 / 36 * 2.8 - 1 are different floats, and so are the rims.
      {"radius scaled as maskWidth * sight / size", {{{0.0f, 0.0f, 0.25f}, 2.8f}}},
      {"300 discs over the same texels", crowd},
      {"a rim by the mask's corner", {{{-16.56f, 0.0f, 16.55f}, 1.85f}}},
  };
  for (const Case& c : cases) {
    fog_->Refresh(c.sights);
    LiteralFog literal(256, 256);
    const auto expected = literal.Draw(c.sights, fog_->origin(), fog_->size);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), fog_->mask().begin())) << c.what;
  }
}

TEST_F(SightFogEffectTest, VisibilityTable) {
  InitSmall();
  // A large disc around the middle, clear up to the outer ring on every side.
  fog_->Refresh(std::vector<Sight>{{AtTexel(16, 16), 3.0f}});
  struct Case {
    const char* what;
    glm::vec3 position;
    bool visible;
  } cases[] = {
      {"centre", AtTexel(16, 16), true},
      {"inner edge of the ring", AtTexel(1, 16), true},
      {"outermost ring, left", AtTexel(0, 16), false},
      {"outermost ring, right", AtTexel(31, 16), false},
      {"outermost ring, bottom", AtTexel(16, 0), false},
      {"outermost ring, top", AtTexel(16, 31), false},
      {"rounds onto the ring", AtTexel(30.6f, 16), false},
      {"rounds inside (half to even)", AtTexel(30.5f, 16), true},
      {"outside, below", AtTexel(16, -3), false},
      {"outside, beyond", AtTexel(40, 16), false},
      {"far away", {1e30f, 0, 0}, false},
      {"not a number", {NAN, 0, 0}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(fog_->QueryVisibility(c.position), c.visible) << c.what;

  // Sight 0.1 gives r = 0.8 - 1 < 0: neither disc nor rim.
  fog_->Refresh(std::vector<Sight>{{AtTexel(16, 16), 0.1f}});
  for (std::uint8_t a : fog_->mask()) ASSERT_EQ(a, 0);
  EXPECT_FALSE(fog_->QueryVisibility(AtTexel(16, 16)));
  // Sight 0.125 gives r = 0: no hard texel, only the rim's soft points.
  fog_->Refresh(std::vector<Sight>{{AtTexel(16.5f, 16.5f), 0.125f}});
  // Every rim point sits on the centre of texel (16, 16): f = 1 there, 1 - 0.333 = 0.667 beside
  // it and 1 - 0.666 = 0.334 diagonally.
  EXPECT_EQ(Alpha(16, 16), 255);
  EXPECT_EQ(Alpha(17, 16), 170);
  EXPECT_EQ(Alpha(15, 17), 85);
  EXPECT_TRUE(fog_->QueryVisibility(AtTexel(16.4f, 16.4f)));
}

TEST_F(SightFogEffectTest, BrokenSightsDrawNothingAndHugeOnesStayBounded) {
  InitSmall();
  fog_->Refresh(std::vector<Sight>{{{NAN, 0, 0}, 3.0f}, {{0, 0, 0}, INFINITY}, {{0, 0, 0}, NAN}});
  for (std::uint8_t a : fog_->mask()) ASSERT_EQ(a, 0);
  fog_->Refresh(std::vector<Sight>{{{1e9f, 0, 1e9f}, 1e9f}});
  EXPECT_EQ(Alpha(5, 5), 0) << "far beyond the arena: clamped, and cannot reach the mask";
}

}  // namespace
