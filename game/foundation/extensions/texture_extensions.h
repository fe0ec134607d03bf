#pragma once
// Pixel work on textures (copy, fill a rectangle, bilinear scaling) and the texture format to use
// on the running platform.
#include <memory>
#include <vector>

#include "engine/render/color.h"
#include "engine/render/texture.h"
#include "engine/render/texture_format.h"
#include "engine/runtime/application.h"

namespace game {

class TextureExtensions {
 public:
  // Same size, format, mip chain, anisotropic level, filter, mip bias and wrap; pixels copied.
  static std::shared_ptr<engine::Texture2D> Clone(const engine::Texture2D& source);
  // Columns x..x+width-1 and rows y..y+height-1 set to the colour, then one upload.
  static void SetRect(engine::Texture2D& texture, int x, int y, int width, int height,
                      const engine::Color& color);
  // A new texture of the size VectorExtensions::Resize gives (rounded half to even), each pixel
  // the source's bilinear sample at (x / width, y / height).
  static std::shared_ptr<engine::Texture2D> ScaleTexture(const engine::Texture2D& source,
                                                         int targetWidth, int targetHeight,
                                                         bool keepAspectRatio);
};

class TextureUtility {
 public:
  // One platform's formats, most preferred first, and the format used when none is supported.
  struct PlatformItem {
    engine::RuntimePlatform platform;
    std::vector<engine::TextureFormat> textureFormats;
    engine::TextureFormat fallbackTextureFormat;

    engine::TextureFormat BestTextureFormat() const;
    bool IsCurrentPlatform() const;
  };

  static engine::TextureFormat BestCompressedAlphaTextureFormat();
  static engine::TextureFormat BestCompressedTextureFormat();
  static engine::TextureFormat DoTextureFormatCalc(const std::vector<PlatformItem>& items,
                                                   engine::TextureFormat defaultFormat);
  // A texture of that size in the default format (with mip levels), every pixel the colour.
  static std::shared_ptr<engine::Texture2D> CreateTexture(int width, int height,
                                                          const engine::Color& color);
};

}  // namespace game
