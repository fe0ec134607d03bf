/*
 * Checks value helpers for layer masks, material slices, colours and planes, then texture helpers
 * that scale, clone, fill and choose a format. The first group uses plain tests, so the layer
 * names, which are shared static state, are reset by hand. The texture tests derive from the
 * engine fixture, because they create textures and change the platform and device support that the
 * format choice reads.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/layer_mask.h"
#include "engine/render/material.h"
#include "engine/render/render_settings.h"
#include "game/foundation/extensions/color_extensions.h"
#include "game/foundation/extensions/layer_mask_extensions.h"
#include "game/foundation/extensions/material_extensions.h"
#include "game/foundation/extensions/texture_extensions.h"
#include "tests/game/foundation/extensions/engine_fixture.h"

namespace game {
namespace {

using engine::TextureFormat;

TEST(LayerMaskExtensions, MasksFromLayersAndNames) {
  // Starts from the default names, whatever an earlier test registered; the reset at the end
  // removes "UI" again.
  engine::LayerMask::ResetLayerNames();
  ASSERT_TRUE(engine::LayerMask::SetLayerName(5, "UI"));
  // Layers outside 0 to 31 have no bit and are skipped, so only 0 and 8 count: 1 + 256 = 257.
  const std::vector<int> layers{0, 8, 40, -1};
  EXPECT_EQ(LayerMaskExtensions::LayersToMask(layers), 257);
  const std::vector<std::string> unknown{"NoSuchLayer"};
  // An unknown name becomes layer -1, which adds no bit to the mask.
  EXPECT_EQ(LayerMaskExtensions::LayersToMask(unknown), 0);
  EXPECT_EQ(LayerMaskExtensions::LayerNamesToLayers(unknown), std::vector<int>{-1});
  // The second argument is a mask, not a layer number: 257 has bit 256 set but not bit 2. Add and
  // Remove take masks too, so 7 without 2 leaves 5.
  EXPECT_TRUE(LayerMaskExtensions::Contains(257, 256));
  EXPECT_FALSE(LayerMaskExtensions::Contains(257, 2));
  EXPECT_EQ(LayerMaskExtensions::Add(1, 4), 5);
  EXPECT_EQ(LayerMaskExtensions::Remove(7, 2), 5);
  EXPECT_EQ(LayerMaskExtensions::Inverse(0), -1);
  const std::vector<std::string> ui{"UI"};
  EXPECT_EQ(LayerMaskExtensions::Create(ui), 32);
  // Bit 20 has no registered name and is left out of the text instead of showing as a number or a
  // blank entry.
  EXPECT_EQ(LayerMaskExtensions::MaskToString((1 << 0) | (1 << 5) | (1 << 20)), "Default, UI");
  EXPECT_EQ(LayerMaskExtensions::MaskToString(33, "|"), "Default|UI");
  engine::LayerMask::ResetLayerNames();
}

TEST(MaterialExtensions, SlicesOfAGrid) {
  struct Case {
    int row, col;
    engine::Rect rect;
  };
  // Rows count from the top while texture coordinates start at the bottom, so y = 1 - (row + 1) /
  // rows. Row 1, column 2 of a 4 x 4 grid gives x = 2 / 4 = 0.5 and y = 1 - 2 / 4 = 0.5.
  const Case cases[] = {{0, 0, {0, 0.75f, 0.25f, 0.25f}},
                        {3, 3, {0.75f, 0, 0.25f, 0.25f}},
                        {1, 2, {0.5f, 0.5f, 0.25f, 0.25f}}};
  for (const auto& c : cases) {
    EXPECT_EQ(MaterialExtensions::GetSlice(c.row, c.col, 4, 4), c.rect) << c.row << "," << c.col;
  }
  engine::Material material;
  // The grid size is rows first, then columns: 2 rows and 4 columns make a slice 0.25 wide and 0.5
  // high. Unequal counts would reveal a swap.
  MaterialExtensions::SetSlice(material, 0, 1, 2, 4);
  EXPECT_EQ(material.GetTextureOffset(engine::Material::kMainTexture), glm::vec2(0.25f, 0.5f));
  EXPECT_EQ(material.GetTextureScale(engine::Material::kMainTexture), glm::vec2(0.25f, 0.5f));
}

TEST(ColorExtensions, HexTextsAndAlpha) {
  EXPECT_EQ(ColorExtensions::ColorToHex({1, 0, 0, 1}), "#FF0000");
  EXPECT_EQ(ColorExtensions::ColorToHex({1, 0, 0, 1}, true), "#FF0000FF");
  // Channels are rounded, not cut off: 0.5 * 255 = 127.5 becomes 128, hex 80, and 0.2 * 255 = 51
  // is hex 33.
  EXPECT_EQ(ColorExtensions::ColorToHex({0.5f, 0.2f, 1, 0}, true), "#8033FF00");
  EXPECT_EQ(ColorExtensions::WithAlpha({0.1f, 0.2f, 0.3f, 1}, 0.5f),
            glm::vec4(0.1f, 0.2f, 0.3f, 0.5f));
  const engine::Plane ground({0, 1, 0}, 0.0f);
  // The plane gives only the direction here; the second argument is the point it is taken to pass
  // through. So the height 7 drops to 2, not to the plane's own 0, and a point already at 2 stays
  // put.
  EXPECT_EQ(PlaneExtensions::Project(ground, {0, 2, 0}, {3, 7, 1}), glm::vec3(3, 2, 1));
  EXPECT_EQ(PlaneExtensions::Project(ground, {0, 2, 0}, {3, 2, 1}), glm::vec3(3, 2, 1));
}

class TextureExtensionsTest : public game_testing::EngineTest {};

TEST_F(TextureExtensionsTest, ScaleSamplesTheSourceBilinearly) {
  engine::Texture2D source(4, 2, TextureFormat::RGBA32, false);
  // Clamping keeps samples at the border from blending with the opposite edge.
  source.SetWrapMode(engine::TextureWrapMode::Clamp);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x) source.SetPixel(x, y, {x / 3.0f, y, 0.5f, 1});
  }
  source.Apply();
  // The last argument keeps the proportions: 4 x 2 fitted into 2 x 2 is halved to 2 x 1. With
  // false, as at the end of the test, the requested width is used as given.
  auto scaled = TextureExtensions::ScaleTexture(source, 2, 2, true);
  ASSERT_EQ(scaled->width(), 2);
  ASSERT_EQ(scaled->height(), 1);
  // Stored as bytes: equal to the sample up to one step of 1/255.
  const std::pair<int, float> samples[] = {{0, 0.0f}, {1, 0.5f}};
  for (auto [x, u] : samples) {
    const engine::Color want = source.GetPixelBilinear(u, 0), got = scaled->GetPixel(x, 0);
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(got[c], want[c], 1.0f / 255) << x << " channel " << c;
  }
  // Red rises from 0 to 1 across the source, so these bounds also rule out a result of one flat
  // colour.
  EXPECT_LT(scaled->GetPixel(0, 0).r, 0.3f);
  EXPECT_GT(scaled->GetPixel(1, 0).r, 0.3f);
  EXPECT_EQ(TextureExtensions::ScaleTexture(source, 8, 6, false)->width(), 8);
}

TEST_F(TextureExtensionsTest, CloneSetRectAndSolidTextures) {
  engine::Texture2D source(3, 3, TextureFormat::RGBA32, false);
  source.SetWrapMode(engine::TextureWrapMode::Clamp);
  source.SetFilterMode(engine::FilterMode::Point);
  source.SetAnisoLevel(4);
  TextureExtensions::SetRect(source, 1, 1, 2, 2, {1, 0, 0, 1});
  // The whole rectangle costs one upload, not one per pixel.
  EXPECT_EQ(source.uploadCount(), 1);
  EXPECT_EQ(source.GetPixel(0, 0), engine::Color(0, 0, 0, 0));
  EXPECT_EQ(source.GetPixel(2, 2), engine::Color(1, 0, 0, 1));

  auto copy = TextureExtensions::Clone(source);
  EXPECT_EQ(copy->GetPixels32(), source.GetPixels32());
  EXPECT_EQ(copy->wrapMode(), engine::TextureWrapMode::Clamp);
  EXPECT_EQ(copy->filterMode(), engine::FilterMode::Point);
  EXPECT_EQ(copy->anisoLevel(), 4);

  auto solid = TextureUtility::CreateTexture(5, 5, {0, 0, 0, 0.5f});
  EXPECT_EQ(solid->width(), 5);
  EXPECT_NEAR(solid->GetPixel(4, 4).a, 0.5f, 1.0f / 255);
  EXPECT_GT(solid->mipmapCount(), 1);
}

TEST_F(TextureExtensionsTest, BestFormatByPlatformAndDevice) {
  // Without a platform change the answer is uncompressed, with or without an alpha channel. The
  // later steps change engine_ in turn, and the platform stays Android until it is set again: a
  // listed compressed format is used, and an empty list falls back to ARGB32.
  EXPECT_EQ(TextureUtility::BestCompressedAlphaTextureFormat(), TextureFormat::ARGB32);
  EXPECT_EQ(TextureUtility::BestCompressedTextureFormat(), TextureFormat::RGB24);
  engine_.application().platform = engine::RuntimePlatform::Android;
  engine_.Service<engine::SystemInfoState>().supportedCompressedFormats = {TextureFormat::DXT5};
  EXPECT_EQ(TextureUtility::BestCompressedAlphaTextureFormat(), TextureFormat::DXT5);
  EXPECT_EQ(TextureUtility::BestCompressedTextureFormat(), TextureFormat::DXT5);
  engine_.Service<engine::SystemInfoState>().supportedCompressedFormats = {};
  EXPECT_EQ(TextureUtility::BestCompressedAlphaTextureFormat(), TextureFormat::ARGB32);
  engine_.application().platform = engine::RuntimePlatform::IPhonePlayer;
  engine_.Service<engine::SystemInfoState>().supportedCompressedFormats = {
      TextureFormat::PVRTC_RGB4};
  EXPECT_EQ(TextureUtility::BestCompressedTextureFormat(), TextureFormat::PVRTC_RGB4);
}

}  // namespace
}  // namespace game
