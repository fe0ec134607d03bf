#pragma once
// Pixel formats of textures. Uncompressed formats hold their bytes as listed; compressed
// formats are kept as RGBA32 bytes by the headless device (they matter for the choice of a
// format, not for the bytes the game sees).
#include <cstddef>
#include <string_view>

namespace engine {

enum class TextureFormat {
  Alpha8,
  ARGB32,
  RGB24,
  RGBA32,
  DXT1,
  DXT5,
  PVRTC_RGB4,
  PVRTC_RGBA4,
  ETC_RGB4,
  ETC2_RGBA8,
};

constexpr bool IsCompressedFormat(TextureFormat f) {
  return f != TextureFormat::Alpha8 && f != TextureFormat::ARGB32 && f != TextureFormat::RGB24 &&
         f != TextureFormat::RGBA32;
}
// Bytes per pixel of the format's storage (compressed formats: their RGBA32 stand-in).
constexpr std::size_t BytesPerPixel(TextureFormat f) {
  switch (f) {
    case TextureFormat::Alpha8:
      return 1;
    case TextureFormat::RGB24:
      return 3;
    default:
      return 4;
  }
}
std::string_view TextureFormatName(TextureFormat f);

}  // namespace engine
