#pragma once
// Textures: Texture (common state), Texture2D (pixels kept on the CPU) and RenderTexture (a
// camera target). Textures are assets shared by handle (std::shared_ptr); they are not scene
// objects. Every texture can be shown by a UI raw image (it is a UITexture); the image does not
// own it, so whoever sets it keeps the handle.
//
// Texture2D conventions:
// - Pixels are listed row by row from the bottom row, left to right.
// - Coordinates outside the texture follow the wrap mode (Repeat wraps, Clamp clamps, Mirror
//   mirrors) for GetPixel, SetPixel and GetPixelBilinear.
// - Bilinear sampling at (u, v) blends the four texels around (u * width - 0.5, v * height - 0.5):
//   texel centres sit at half-texel offsets.
// - Alpha8 holds one byte a pixel; read back it is white with that alpha. RGB24 reads alpha 1.
// - Apply uploads to the (headless) device: it counts uploads and, when asked, drops the CPU
//   copy, after which the texture is no longer readable: reads and writes log an error and
//   return safe values.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/color.h"
#include "engine/render/texture_format.h"
#include "engine/ui/sprite_provider.h"

namespace engine {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp, Mirror, MirrorOnce };

class Texture : public UITexture {
 public:
  ~Texture() override = default;

  const std::string& name() const { return name_; }
  void SetName(std::string_view name) { name_ = name; }
  int width() const override { return width_; }
  int height() const override { return height_; }
  FilterMode filterMode() const { return filter_mode_; }
  void SetFilterMode(FilterMode m) { filter_mode_ = m; }
  TextureWrapMode wrapMode() const { return wrap_mode_; }
  void SetWrapMode(TextureWrapMode m) { wrap_mode_ = m; }
  int anisoLevel() const { return aniso_level_; }
  void SetAnisoLevel(int level) { aniso_level_ = level < 0 ? 0 : level; }
  float mipMapBias() const { return mip_map_bias_; }
  void SetMipMapBias(float bias) { mip_map_bias_ = bias; }
  virtual int mipmapCount() const { return 1; }
  // Unique among live textures of the process, never reused.
  int GetInstanceID() const { return instance_id_; }

 protected:
  Texture();
  Texture(const Texture& other);
  Texture& operator=(const Texture&) = delete;

  std::string name_;
  int width_ = 0;
  int height_ = 0;
  FilterMode filter_mode_ = FilterMode::Bilinear;
  TextureWrapMode wrap_mode_ = TextureWrapMode::Repeat;
  int aniso_level_ = 1;
  float mip_map_bias_ = 0.0f;
  int instance_id_ = 0;
};

class Texture2D : public Texture {
 public:
  // Largest side accepted; bigger requests are refused with an error (a 1 x 1 texture is made).
  static constexpr int kMaxSize = 16384;

  Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32,
            bool mipChain = true, bool linear = false);
  Texture2D(const Texture2D& other) = default;
  static std::shared_ptr<Texture2D> Create(int width, int height,
                                           TextureFormat format = TextureFormat::RGBA32,
                                           bool mipChain = true, bool linear = false) {
    return std::make_shared<Texture2D>(width, height, format, mipChain, linear);
  }

  TextureFormat format() const { return format_; }
  int mipmapCount() const override { return mipmap_count_; }
  bool isReadable() const { return readable_; }
  bool linear() const { return linear_; }
  // Uploads so far (headless stand-in for the device copy).
  int uploadCount() const { return upload_count_; }

  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, const Color& color);
  Color GetPixelBilinear(float u, float v) const;
  std::vector<Color> GetPixels() const;
  std::vector<Color32> GetPixels32() const;
  // The whole texture: `colors` must hold width * height entries.
  bool SetPixels(std::span<const Color> colors);
  bool SetPixels32(std::span<const Color32> colors);
  // A block of blockWidth x blockHeight pixels from (x, y); `colors` lists the block row by row.
  bool SetPixels(int x, int y, int blockWidth, int blockHeight, std::span<const Color> colors);
  std::vector<Color> GetPixels(int x, int y, int blockWidth, int blockHeight) const;

  // The stored bytes of the top mip level, in the format's layout.
  std::span<const std::uint8_t> GetRawTextureData() const { return pixels_; }
  std::span<std::uint8_t> GetRawTextureDataMutable() { return pixels_; }
  // Replaces the pixels with raw bytes in the format's layout: exactly the top level, or the
  // whole mip chain (the top level is kept). Other sizes are refused with an error.
  bool LoadRawTextureData(std::span<const std::uint8_t> data);

  void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);
  // New size (and format); the pixels are cleared. Refused on a non-readable texture.
  bool Reinitialize(int width, int height);
  bool Reinitialize(int width, int height, TextureFormat format, bool mipChain);

  // PNG bytes of the pixels (empty, with an error, when not readable).
  std::vector<std::uint8_t> EncodeToPNG() const;
  // Decodes a PNG image into this texture, which stays the same object: its size becomes the
  // image's, its format RGBA32 (Alpha8, RGB24 and compressed textures keep their format). False,
  // with the texture unchanged, when the bytes are not an image.
  bool LoadImage(std::span<const std::uint8_t> data, bool markNonReadable = false);

 private:
  std::size_t Index(int x, int y) const;
  bool Wrap(int& x, int& y) const;
  bool CheckReadable(const char* operation) const;
  Color Decode(std::size_t index) const;
  void Encode(std::size_t index, const Color& c);
  void Allocate(int width, int height, TextureFormat format, bool mipChain);

  TextureFormat format_ = TextureFormat::RGBA32;
  bool mip_chain_ = true;
  int mipmap_count_ = 1;
  bool linear_ = false;
  bool readable_ = true;
  int upload_count_ = 0;
  std::vector<std::uint8_t> pixels_;
};

enum class RenderTextureFormat { ARGB32, ARGBHalf, Depth, R8, Default };

class RenderTexture : public Texture {
 public:
  RenderTexture(int width, int height, int depth = 24,
                RenderTextureFormat format = RenderTextureFormat::Default);
  static std::shared_ptr<RenderTexture> Create(
      int width, int height, int depth = 24,
      RenderTextureFormat format = RenderTextureFormat::Default) {
    return std::make_shared<RenderTexture>(width, height, depth, format);
  }

  int depth() const { return depth_; }
  RenderTextureFormat format() const { return format_; }
  bool IsCreated() const { return created_; }
  bool Create();
  void Release() { created_ = false; }
  // Only before Create (or after Release), as with a device texture.
  bool SetSize(int width, int height);
  int antiAliasing() const { return anti_aliasing_; }
  void SetAntiAliasing(int samples) { anti_aliasing_ = samples < 1 ? 1 : samples; }

 private:
  int depth_ = 24;
  RenderTextureFormat format_ = RenderTextureFormat::Default;
  int anti_aliasing_ = 1;
  bool created_ = false;
};

}  // namespace engine
