/*
 * Covers textures held in memory: sampling, pixel access per format, raw uploads, PNG encoding and
 * decoding, and the refusal of bad input. Pixels are addressed with row 0 at the bottom, and tests
 * that compare several ways of reading rely on that same order. Where a call is meant to fail, an
 * ErrorCounter counts the logged errors and the texture is read again afterwards to see that it
 * kept its contents.
 */
#include "engine/render/texture.h"

#include <gtest/gtest.h>

#include "tests/engine/render/render_fixture.h"

using engine::Color;
using engine::Texture2D;
using engine::TextureFormat;
using engine::TextureWrapMode;

namespace {

// The default tolerance is one step of an 8 bit channel, which leaves room for the rounding when a
// float colour is stored as bytes.
void ExpectColor(const Color& a, const Color& b, float eps = 1.0f / 255.0f) {
  EXPECT_NEAR(a.r, b.r, eps);
  EXPECT_NEAR(a.g, b.g, eps);
  EXPECT_NEAR(a.b, b.b, eps);
  EXPECT_NEAR(a.a, b.a, eps);
}

class TextureTest : public render_testing::RenderTest {};

// 2 x 2: bottom row black, white; top row red, blue.
std::shared_ptr<Texture2D> Checker(TextureWrapMode wrap) {
  // Built without mip levels; SetPixels takes the four colours row by row from the bottom.
  auto t = Texture2D::Create(2, 2, TextureFormat::RGBA32, false);
  const Color px[] = {{0, 0, 0, 1}, {1, 1, 1, 1}, {1, 0, 0, 1}, {0, 0, 1, 1}};
  EXPECT_TRUE(t->SetPixels(px));
  t->SetWrapMode(wrap);
  return t;
}

TEST_F(TextureTest, BilinearSamplesBlendTexelCentres) {
  auto clamp = Checker(TextureWrapMode::Clamp);
  auto repeat = Checker(TextureWrapMode::Repeat);
  struct Case {
    float u, v;
    Color clamped, repeated;
  };
  // A sample falls at u * 2 - 0.5 in texels. For u = 0.5 that is 0.5, halfway between both
  // columns. For u = 0 it is -0.5, where clamping uses texel 0 twice and repeating blends in texel
  // 1. For u = 1.25 it is 2, which clamps to texel 1 and wraps to texel 0.
  const Case cases[] = {
      {0.25f, 0.25f, {0, 0, 0, 1}, {0, 0, 0, 1}},                    // centre of texel (0, 0)
      {0.75f, 0.75f, {0, 0, 1, 1}, {0, 0, 1, 1}},                    // centre of texel (1, 1)
      {0.5f, 0.5f, {0.5f, 0.25f, 0.5f, 1}, {0.5f, 0.25f, 0.5f, 1}},  // all four equally
      {0.5f, 0.25f, {0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 1}},   // between the bottom two
      {0.0f, 0.25f, {0, 0, 0, 1}, {0.5f, 0.5f, 0.5f, 1}},            // edge: clamps or wraps
      {1.25f, 0.25f, {1, 1, 1, 1}, {0, 0, 0, 1}},                    // outside
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.u << "," << c.v);
    ExpectColor(clamp->GetPixelBilinear(c.u, c.v), c.clamped);
    ExpectColor(repeat->GetPixelBilinear(c.u, c.v), c.repeated);
  }
  ExpectColor(repeat->GetPixelBilinear(1e12f, 0.25f), repeat->GetPixelBilinear(1e12f, 0.25f));
}

TEST_F(TextureTest, PixelsReadBackInEachFormatAndWrapOutsideCoordinates) {
  const Color c{0.2f, 0.4f, 0.6f, 0.8f};
  struct Case {
    TextureFormat format;
    Color expected;
  };
  // What a format does not store reads back as 1: RGB24 loses the alpha, Alpha8 loses the colour
  // and comes back white.
  const Case cases[] = {{TextureFormat::RGBA32, c},
                        {TextureFormat::ARGB32, c},
                        {TextureFormat::RGB24, {0.2f, 0.4f, 0.6f, 1.0f}},
                        {TextureFormat::Alpha8, {1, 1, 1, 0.8f}}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(engine::TextureFormatName(k.format)));
    Texture2D t(4, 4, k.format, false);
    t.SetPixel(1, 2, c);
    ExpectColor(t.GetPixel(1, 2), k.expected);
    // Pixel (1, 2) of a texture 4 wide has index 2 * 4 + 1 = 9. All three ways of reading have to
    // agree on it.
    ExpectColor(t.GetPixels()[2 * 4 + 1], k.expected);
    ExpectColor(engine::ToColor(t.GetPixels32()[2 * 4 + 1]), k.expected);
  }
  Texture2D t(4, 4, TextureFormat::RGBA32, false);
  t.SetPixel(5, -1, c);  // repeat: (1, 3)
  ExpectColor(t.GetPixel(1, 3), c);
  t.SetWrapMode(TextureWrapMode::Clamp);
  // Column 9 is clamped to the last one, 3.
  ExpectColor(t.GetPixel(9, 3), t.GetPixel(3, 3));
}

TEST_F(TextureTest, Alpha8RawUploadTakesExactlyTheTopLevelOrTheChain) {
  Texture2D mask(4, 2, TextureFormat::Alpha8, false);
  EXPECT_EQ(mask.mipmapCount(), 1);
  // Two rows of four, bottom row first: 51 is pixel (1, 0) and reads as 51 / 255 = 0.2, while
  // index 5 is pixel (1, 1).
  const std::vector<std::uint8_t> bytes{0, 51, 102, 153, 204, 255, 0, 255};
  ASSERT_TRUE(mask.LoadRawTextureData(bytes));
  EXPECT_NEAR(mask.GetPixel(1, 0).a, 0.2f, 1e-6f);
  EXPECT_NEAR(mask.GetPixel(1, 1).a, 1.0f, 1e-6f);
  EXPECT_EQ(mask.GetRawTextureData()[5], 255);
  // Loading raw data changes only the copy in memory; each Apply then counts as an upload, even
  // when nothing changed in between.
  EXPECT_EQ(mask.uploadCount(), 0);
  mask.Apply(false);
  mask.Apply(false);
  EXPECT_EQ(mask.uploadCount(), 2);

  render_testing::ErrorCounter errors;
  // One byte short of 4 x 2. The call is refused before anything is written, which the first byte
  // shows: it is still 0, not 9.
  EXPECT_FALSE(mask.LoadRawTextureData(std::vector<std::uint8_t>(7, 9)));
  EXPECT_EQ(errors.errors, 1);
  EXPECT_EQ(mask.GetRawTextureData()[0], 0);  // unchanged

  // With mip levels the whole chain is accepted too: 4x2 + 2x1 + 1x1.
  Texture2D mipped(4, 2, TextureFormat::Alpha8, true);
  EXPECT_EQ(mipped.mipmapCount(), 3);
  // 8 + 2 + 1 = 11 bytes fill the chain, while 8 bytes fill the top level alone.
  EXPECT_TRUE(mipped.LoadRawTextureData(std::vector<std::uint8_t>(11, 7)));
  EXPECT_TRUE(mipped.LoadRawTextureData(std::vector<std::uint8_t>(8, 7)));
}

TEST_F(TextureTest, NonReadableTextureRefusesPixelAccess) {
  Texture2D t(2, 2);
  t.SetPixel(0, 0, engine::colors::red);
  // The second argument gives up the readable copy after the upload, so the pixel has to be set
  // before this call.
  t.Apply(true, true);
  EXPECT_FALSE(t.isReadable());
  EXPECT_EQ(t.uploadCount(), 1);
  render_testing::ErrorCounter errors;
  ExpectColor(t.GetPixel(0, 0), engine::colors::clear);
  EXPECT_TRUE(t.GetPixels().empty());
  EXPECT_TRUE(t.EncodeToPNG().empty());
  // One error for each refused access, each with an empty or clear result in place of the pixels.
  EXPECT_EQ(errors.errors, 3);
  EXPECT_NE(errors.last.find("not readable"), std::string::npos);
}

TEST_F(TextureTest, PngRoundTripKeepsPixelsAndRowOrder) {
  Texture2D source(3, 2, TextureFormat::RGBA32, false);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      source.SetPixel(x, y, {x / 2.0f, static_cast<float>(y), 0.5f, 1.0f - x * 0.25f});
  const std::vector<std::uint8_t> png = source.EncodeToPNG();
  // A PNG starts with an 8 byte signature; the check also guards the indexing below.
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png[1], 'P');
  EXPECT_EQ(png[2], 'N');

  Texture2D loaded(1, 1);
  ASSERT_TRUE(loaded.LoadImage(png));
  EXPECT_EQ(loaded.width(), 3);
  EXPECT_EQ(loaded.height(), 2);
  EXPECT_EQ(loaded.GetPixels32(), source.GetPixels32());
  // LoadImage resizes the 1 x 1 texture and uploads the result by itself, without a call to Apply.
  EXPECT_EQ(loaded.uploadCount(), 1);

  // An Alpha8 texture keeps its format and takes the image's alpha.
  Texture2D alpha(1, 1, TextureFormat::Alpha8, false);
  ASSERT_TRUE(alpha.LoadImage(png));
  EXPECT_EQ(alpha.format(), TextureFormat::Alpha8);
  EXPECT_NEAR(alpha.GetPixel(2, 0).a, 0.5f, 1.0f / 255.0f);

  // A compressed placeholder (as downloads make) keeps its format and takes the image.
  Texture2D placeholder(8, 8, TextureFormat::DXT5, false);
  ASSERT_TRUE(placeholder.LoadImage(png));
  EXPECT_EQ(placeholder.format(), TextureFormat::DXT5);
  EXPECT_EQ(placeholder.GetPixels32(), source.GetPixels32());

  render_testing::ErrorCounter errors;
  // The first half still has a valid signature, so the failure has to be noticed during decoding.
  std::vector<std::uint8_t> truncated(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
  EXPECT_FALSE(loaded.LoadImage(truncated));
  EXPECT_FALSE(loaded.LoadImage(std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_FALSE(loaded.LoadImage({}));
  EXPECT_EQ(errors.errors, 3);
  EXPECT_EQ(loaded.width(), 3);  // unchanged
  EXPECT_EQ(loaded.GetPixels32(), source.GetPixels32());
}

TEST_F(TextureTest, InvalidSizesAreRefused) {
  render_testing::ErrorCounter errors;
  Texture2D t(0, 5);
  EXPECT_EQ(t.width(), 1);
  EXPECT_EQ(t.height(), 1);
  EXPECT_FALSE(t.Reinitialize(-1, 4));
  // The texture is still 1 x 1 after the refused resize, so 3 colours do not match its single
  // pixel.
  EXPECT_FALSE(t.SetPixels(std::vector<Color>(3)));
  EXPECT_EQ(errors.errors, 3);
  EXPECT_TRUE(t.Reinitialize(8, 4));
  EXPECT_EQ(t.GetPixels().size(), 32u);
}

}  // namespace
