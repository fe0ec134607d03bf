/*
 * Copies, paints and scales textures pixel by pixel, and picks a texture format for the running
 * platform. The pixel methods share one order: get a texture, write its pixels, then call Apply
 * once, because the writes need that upload to take effect. The format choice goes from a platform
 * table through DoTextureFormatCalc to the matching item's BestTextureFormat.
 */
#include "game/foundation/extensions/texture_extensions.h"

#include <cmath>

#include "engine/render/render_settings.h"
#include "game/foundation/extensions/vector_extensions.h"

namespace game {

using engine::Texture2D;
using engine::TextureFormat;

std::shared_ptr<Texture2D> TextureExtensions::Clone(const Texture2D& source) {
  auto copy =
      Texture2D::Create(source.width(), source.height(), source.format(), source.mipmapCount() > 0);
  copy->SetAnisoLevel(source.anisoLevel());
  copy->SetFilterMode(source.filterMode());
  copy->SetMipMapBias(source.mipMapBias());
  copy->SetWrapMode(source.wrapMode());
  const auto pixels = source.GetPixels32();
  copy->SetPixels32(pixels);
  copy->Apply();
  return copy;
}

void TextureExtensions::SetRect(Texture2D& texture, int x, int y, int width, int height,
                                const engine::Color& color) {
  // A zero or negative width or height writes nothing, yet the upload still runs. The rectangle is
  // not clipped here: x = 2 with width 3 passes on columns 2, 3 and 4 as they are.
  for (int row = y; row < y + height; ++row) {
    for (int column = x; column < x + width; ++column) texture.SetPixel(column, row, color);
  }
  texture.Apply();
}

std::shared_ptr<Texture2D> TextureExtensions::ScaleTexture(const Texture2D& source, int targetWidth,
                                                           int targetHeight, bool keepAspectRatio) {
  const glm::vec2 size = VectorExtensions::Resize(
      {static_cast<float>(source.width()), static_cast<float>(source.height())},
      static_cast<float>(targetWidth), static_cast<float>(targetHeight), keepAspectRatio);
  // At least one pixel: a zero-sized texture cannot be sampled into.
  const int width = std::max(1, static_cast<int>(std::nearbyint(size.x)));
  // A 1000x1 source fitted into 100x100 comes back as 100 by 0.1; that height rounds to 0 and is
  // raised to 1.
  const int height = std::max(1, static_cast<int>(std::nearbyint(size.y)));
  auto scaled = Texture2D::Create(width, height, source.format(), source.mipmapCount() > 0);
  std::vector<engine::Color> pixels(static_cast<std::size_t>(width) *
                                    static_cast<std::size_t>(height));
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    // Pixels lie row by row: at width 100 and height 50, index 130 is column 30 of row 1 and
    // samples the source at (0.3, 0.02).
    const int x = static_cast<int>(i % static_cast<std::size_t>(width));
    const int y = static_cast<int>(i / static_cast<std::size_t>(width));
    pixels[i] = source.GetPixelBilinear(static_cast<float>(x) / static_cast<float>(width),
                                        static_cast<float>(y) / static_cast<float>(height));
  }
  scaled->SetPixels(pixels);
  scaled->Apply();
  return scaled;
}

TextureFormat TextureUtility::PlatformItem::BestTextureFormat() const {
  // List order is the preference, so the first supported format ends the search. The fallback is
  // returned without a support check, so it has to be a format the platform can use anyway.
  for (TextureFormat format : textureFormats) {
    if (engine::SystemInfo::SupportsTextureFormat(format)) return format;
  }
  return fallbackTextureFormat;
}

bool TextureUtility::PlatformItem::IsCurrentPlatform() const {
  return platform == engine::Application::platform();
}

TextureFormat TextureUtility::DoTextureFormatCalc(const std::vector<PlatformItem>& items,
                                                  TextureFormat defaultFormat) {
  // The first item for the running platform decides alone, even if that yields its fallback;
  // defaultFormat serves platforms without an item.
  for (const auto& item : items) {
    if (item.IsCurrentPlatform()) return item.BestTextureFormat();
  }
  return defaultFormat;
}

TextureFormat TextureUtility::BestCompressedAlphaTextureFormat() {
  using engine::RuntimePlatform;
  // An Android device that supports DXT5 but not ETC2_RGBA8 gets DXT5; a platform outside the
  // table gets ARGB32.
  return DoTextureFormatCalc(
      {
          {RuntimePlatform::Android,
           {TextureFormat::ETC2_RGBA8, TextureFormat::DXT5, TextureFormat::PVRTC_RGBA4,
            TextureFormat::ETC2_RGBA8},
           TextureFormat::ARGB32},
          {RuntimePlatform::IPhonePlayer, {TextureFormat::PVRTC_RGBA4}, TextureFormat::ARGB32},
      },
      TextureFormat::ARGB32);
}

TextureFormat TextureUtility::BestCompressedTextureFormat() {
  using engine::RuntimePlatform;
  // Formats without alpha, so the uncompressed way out is RGB24.
  return DoTextureFormatCalc(
      {
          {RuntimePlatform::Android,
           {TextureFormat::ETC_RGB4, TextureFormat::DXT5, TextureFormat::PVRTC_RGB4,
            TextureFormat::ETC_RGB4},
           TextureFormat::RGB24},
          {RuntimePlatform::IPhonePlayer, {TextureFormat::PVRTC_RGB4}, TextureFormat::RGB24},
      },
      TextureFormat::RGB24);
}

std::shared_ptr<Texture2D> TextureUtility::CreateTexture(int width, int height,
                                                         const engine::Color& color) {
  auto texture = Texture2D::Create(width, height);
  std::vector<engine::Color> pixels(
      static_cast<std::size_t>(texture->width()) * static_cast<std::size_t>(texture->height()),
      color);
  texture->SetPixels(pixels);
  texture->Apply();
  return texture;
}

}  // namespace game
