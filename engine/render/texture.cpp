/*
 * Keeps texture pixels in a byte vector on the CPU, converts them to and from colours, and reads
 * and writes PNG. Pixel calls test readable_ first; single-pixel calls then wrap their coordinates
 * while block calls check bounds, and Index, Decode and Encode turn positions into bytes in the
 * format's order. Allocate sets size, format, mip count and zeroed bytes together, so the buffer
 * length matches the size until Apply releases it, which is final for the object. Refused writes
 * log an error and change nothing. Render textures share the size limits but hold no pixels.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <string>

#include <png.h>

#include "engine/core/debug.h"

namespace engine {

// [SECTION] Texture

namespace {
// Shared by the constructors of all textures. It is atomic so that textures made on different
// threads still draw different ids; the first one gets 1.
std::atomic<int> g_next_texture_id{1};

// Counts the halvings of the longer side down to 1, plus the full-size level. For 16 x 4 the
// longer side runs 16, 8, 4, 2, 1, which gives 5 levels.
int MipCount(int width, int height) {
  int levels = 1;
  for (int side = std::max(width, height); side > 1; side >>= 1) ++levels;
  return levels;
}

// Adds up the bytes of the levels from full size down to 1 x 1. A side that reaches 1 stays there
// while the other goes on halving: 4 x 2 at 4 bytes a pixel gives 32 + 8 (2 x 1) + 4 (1 x 1) = 44.
std::size_t MipChainBytes(int width, int height, std::size_t bpp) {
  std::size_t total = 0;
  for (;;) {
    total += static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * bpp;
    if (width == 1 && height == 1) break;
    width = std::max(1, width / 2);
    height = std::max(1, height / 2);
  }
  return total;
}

// Maps a coordinate to 0..size - 1. The size must be at least 1, or the modulo and the clamp range
// break down; the size checks before Allocate ensure that.
int WrapCoordinate(int c, int size, TextureWrapMode mode) {
  switch (mode) {
    case TextureWrapMode::Clamp:
      return std::clamp(c, 0, size - 1);
    case TextureWrapMode::Mirror: {
      // One period is the row followed by its mirror image. With size 4 the period is 8: c = 4
      // gives 8 - 1 - 4 = 3, so the edge texel repeats, and c = -1 becomes 7 and then 0.
      const int period = 2 * size;
      int m = c % period;
      if (m < 0) m += period;
      return m < size ? m : period - 1 - m;
    }
    case TextureWrapMode::MirrorOnce: {
      // Reflects once about the lower edge, then holds the far texel. With size 4, -1 gives 0, -4
      // gives 3, and -9 gives 8, which is cut to 3.
      const int m = c < 0 ? -c - 1 : c;
      return std::min(m, size - 1);
    }
    case TextureWrapMode::Repeat:
    default: {
      // The remainder in C++ takes the sign of the dividend, so a negative one is moved up by one
      // size: -1 % 4 is -1 and becomes 3.
      int m = c % size;
      return m < 0 ? m + size : m;
    }
  }
}
}  // namespace

Texture::Texture() : instance_id_(g_next_texture_id.fetch_add(1)) {}
// A copy takes over the settings but draws its own id, so the two objects can be told apart. A new
// field of Texture must be added to this list, or copies will silently get its default value.
// Texture2D's defaulted copy constructor goes through here and also copies the pixels and the
// readable state.
Texture::Texture(const Texture& other)
    : name_(other.name_),
      width_(other.width_),
      height_(other.height_),
      filter_mode_(other.filter_mode_),
      wrap_mode_(other.wrap_mode_),
      aniso_level_(other.aniso_level_),
      mip_map_bias_(other.mip_map_bias_),
      instance_id_(g_next_texture_id.fetch_add(1)) {}

// [SECTION] Texture2D

std::string_view TextureFormatName(TextureFormat f) {
  switch (f) {
    case TextureFormat::Alpha8:
      return "Alpha8";
    case TextureFormat::ARGB32:
      return "ARGB32";
    case TextureFormat::RGB24:
      return "RGB24";
    case TextureFormat::RGBA32:
      return "RGBA32";
    case TextureFormat::DXT1:
      return "DXT1";
    case TextureFormat::DXT5:
      return "DXT5";
    case TextureFormat::PVRTC_RGB4:
      return "PVRTC_RGB4";
    case TextureFormat::PVRTC_RGBA4:
      return "PVRTC_RGBA4";
    case TextureFormat::ETC_RGB4:
      return "ETC_RGB4";
    case TextureFormat::ETC2_RGBA8:
      return "ETC2_RGBA8";
  }
  return "Unknown";
}

// A constructor has no result to report a bad size with, so it logs and falls back to 1 x 1;
// Reinitialize refuses the same sizes instead.
Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain, bool linear)
    : linear_(linear) {
  if (width < 1 || height < 1 || width > kMaxSize || height > kMaxSize) {
    Debug::LogError("Texture2D: " + std::to_string(width) + " x " + std::to_string(height) +
                    " is no valid texture size (1.." + std::to_string(kMaxSize) +
                    "); making 1 x 1");
    width = height = 1;
  }
  Allocate(width, height, format, mipChain);
}

// Checks nothing itself: callers must pass sides within 1..kMaxSize. Old pixels are not carried
// over, even if the size stays the same, because assign overwrites the whole buffer with zeros.
// The buffer holds the top level alone; mipmap_count_ is just a number.
void Texture2D::Allocate(int width, int height, TextureFormat format, bool mipChain) {
  width_ = width;
  height_ = height;
  format_ = format;
  mip_chain_ = mipChain;
  mipmap_count_ = mipChain ? MipCount(width, height) : 1;
  pixels_.assign(static_cast<std::size_t>(width) * height * BytesPerPixel(format), 0);
}

// Guards the pixel buffer: after Apply has released it, pixels_ is empty while width_ and height_
// keep their values, so an offset computed from them would point outside it. The operation name
// goes into the log message.
bool Texture2D::CheckReadable(const char* operation) const {
  if (readable_) return true;
  Debug::LogError(
      std::string("Texture2D.") + operation + ": texture '" + name_ +
      "' is not readable (its pixels were released by Apply); keep it readable to use its pixels");
  return false;
}

// Changes both coordinates in place. The result is true in all cases, so callers may ignore it.
bool Texture2D::Wrap(int& x, int& y) const {
  x = WrapCoordinate(x, width_, wrap_mode_);
  y = WrapCoordinate(y, height_, wrap_mode_);
  return true;
}

// Byte offset of a pixel, with row 0 at the bottom. In an RGB24 texture 4 wide, (2, 1) gives (1 *
// 4 + 2) * 3 = 18. Coordinates must already be wrapped or checked against the bounds.
std::size_t Texture2D::Index(int x, int y) const {
  return (static_cast<std::size_t>(y) * width_ + x) * BytesPerPixel(format_);
}

// Takes a byte offset, not a pixel number. Its byte order must stay the mirror of Encode's, or a
// pixel read and written back would swap channels.
Color Texture2D::Decode(std::size_t i) const {
  const std::uint8_t* p = pixels_.data() + i;
  switch (format_) {
    case TextureFormat::Alpha8:
      return {1.0f, 1.0f, 1.0f, p[0] / 255.0f};
    case TextureFormat::RGB24:
      return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f};
    case TextureFormat::ARGB32:
      return {p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f, p[0] / 255.0f};
    // RGBA32 and the compressed formats, which are stored as the same four bytes.
    default:
      return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
  }
}

// Channels that the format does not store are dropped: Alpha8 keeps just the alpha, RGB24 loses
// it.
void Texture2D::Encode(std::size_t i, const Color& c) {
  std::uint8_t* p = pixels_.data() + i;
  switch (format_) {
    case TextureFormat::Alpha8:
      p[0] = ToByte(c.a);
      break;
    case TextureFormat::RGB24:
      p[0] = ToByte(c.r), p[1] = ToByte(c.g), p[2] = ToByte(c.b);
      break;
    case TextureFormat::ARGB32:
      p[0] = ToByte(c.a), p[1] = ToByte(c.r), p[2] = ToByte(c.g), p[3] = ToByte(c.b);
      break;
    default:
      p[0] = ToByte(c.r), p[1] = ToByte(c.g), p[2] = ToByte(c.b), p[3] = ToByte(c.a);
      break;
  }
}

Color Texture2D::GetPixel(int x, int y) const {
  if (!CheckReadable("GetPixel")) return colors::clear;
  Wrap(x, y);
  return Decode(Index(x, y));
}

void Texture2D::SetPixel(int x, int y, const Color& color) {
  if (!CheckReadable("SetPixel")) return;
  Wrap(x, y);
  Encode(Index(x, y), color);
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
  if (!CheckReadable("GetPixelBilinear")) return colors::clear;
  // NaN passes through floor and clamp unchanged and would reach the conversion to int, which is
  // undefined for it.
  if (!std::isfinite(u) || !std::isfinite(v)) return colors::clear;
  // The half-texel shift puts whole numbers on texel centres. With width 4, u = 0.5 gives fx =
  // 1.5, an even blend of texels 1 and 2; u = 0 gives -0.5, so texel -1 takes part and the wrap
  // mode decides which one that is.
  const float fx = u * width_ - 0.5f, fy = v * height_ - 0.5f;
  const float x0f = std::floor(fx), y0f = std::floor(fy);
  // The blend weights are taken before the coordinates are reduced, as the reduction must change
  // only which texels are read.
  const float tx = fx - x0f, ty = fy - y0f;
  // Far-off coordinates would overflow int: reduce them by whole periods of the wrap mode
  // (clamping modes only need to stay beyond the edge).
  const bool clamping =
      wrap_mode_ == TextureWrapMode::Clamp || wrap_mode_ == TextureWrapMode::MirrorOnce;
  // Twice the size is a whole number of periods for both Repeat (size) and Mirror (2 * size), so
  // fmod by it picks the same texel. Values below 1e8 fit an int and are converted directly. In
  // the clamping modes, two sizes beyond the edge still leaves the + 1 neighbour on the edge
  // texel.
  const auto reduce = [clamping](float c, int size) {
    const float period = 2.0f * static_cast<float>(size);
    if (clamping) return static_cast<int>(std::clamp(c, -period, period));
    return static_cast<int>(std::abs(c) < 1e8f ? c : std::fmod(c, period));
  };
  const int x0 = reduce(x0f, width_), y0 = reduce(y0f, height_);
  // GetPixel wraps the four neighbours one by one, so x0 + 1 may land on the opposite side of the
  // texture under Repeat.
  const Color c00 = GetPixel(x0, y0), c10 = GetPixel(x0 + 1, y0);
  const Color c01 = GetPixel(x0, y0 + 1), c11 = GetPixel(x0 + 1, y0 + 1);
  const Color bottom = c00 + (c10 - c00) * tx;
  const Color top = c01 + (c11 - c01) * tx;
  return bottom + (top - bottom) * ty;
}

// Walks the buffer in storage order, so entry y * width + x is pixel (x, y).
std::vector<Color> Texture2D::GetPixels() const {
  if (!CheckReadable("GetPixels")) return {};
  std::vector<Color> out(static_cast<std::size_t>(width_) * height_);
  const std::size_t bpp = BytesPerPixel(format_);
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = Decode(i * bpp);
  return out;
}

std::vector<Color32> Texture2D::GetPixels32() const {
  if (!CheckReadable("GetPixels32")) return {};
  std::vector<Color32> out(static_cast<std::size_t>(width_) * height_);
  // The remaining formats are stored as r, g, b, a bytes, so they are copied in one block. This
  // relies on Color32 being four packed bytes in that order.
  if (format_ != TextureFormat::Alpha8 && format_ != TextureFormat::RGB24 &&
      format_ != TextureFormat::ARGB32) {
    std::memcpy(out.data(), pixels_.data(), pixels_.size());
    return out;
  }
  const std::size_t bpp = BytesPerPixel(format_);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const std::uint8_t* p = pixels_.data() + i * bpp;
    switch (format_) {
      case TextureFormat::Alpha8:
        out[i] = {255, 255, 255, p[0]};
        break;
      case TextureFormat::RGB24:
        out[i] = {p[0], p[1], p[2], 255};
        break;
      default:
        out[i] = {p[1], p[2], p[3], p[0]};
        break;
    }
  }
  return out;
}

// Passes the full rectangle to the block overload, which then requires exactly width * height
// colours.
bool Texture2D::SetPixels(std::span<const Color> colors) {
  return SetPixels(0, 0, width_, height_, colors);
}

bool Texture2D::SetPixels32(std::span<const Color32> colors) {
  if (!CheckReadable("SetPixels32")) return false;
  const std::size_t count = static_cast<std::size_t>(width_) * height_;
  // The count is checked before the first write, so a wrong one cannot leave the texture half
  // filled.
  if (colors.size() != count) {
    Debug::LogError("Texture2D.SetPixels32: " + std::to_string(colors.size()) + " colours for a " +
                    std::to_string(width_) + " x " + std::to_string(height_) + " texture '" +
                    name_ + "'; pixels unchanged");
    return false;
  }
  const std::size_t bpp = BytesPerPixel(format_);
  for (std::size_t i = 0; i < count; ++i) Encode(i * bpp, ToColor(colors[i]));
  return true;
}

bool Texture2D::SetPixels(int x, int y, int blockWidth, int blockHeight,
                          std::span<const Color> colors) {
  if (!CheckReadable("SetPixels")) return false;
  // Unlike SetPixel, blocks do not wrap: one that crosses an edge is refused whole. A block with a
  // zero side and no colours passes and writes nothing.
  if (blockWidth < 0 || blockHeight < 0 || x < 0 || y < 0 || x + blockWidth > width_ ||
      y + blockHeight > height_ ||
      colors.size() != static_cast<std::size_t>(blockWidth) * blockHeight) {
    Debug::LogError("Texture2D.SetPixels: block (" + std::to_string(x) + ", " + std::to_string(y) +
                    ", " + std::to_string(blockWidth) + " x " + std::to_string(blockHeight) +
                    ") with " + std::to_string(colors.size()) + " colours does not fit texture '" +
                    name_ + "' (" + std::to_string(width_) + " x " + std::to_string(height_) +
                    "); pixels unchanged");
    return false;
  }
  // The source is packed by the block's width, not the texture's: in a block 2 wide, row 1 starts
  // at colors[2].
  for (int row = 0; row < blockHeight; ++row)
    for (int col = 0; col < blockWidth; ++col)
      Encode(Index(x + col, y + row), colors[static_cast<std::size_t>(row) * blockWidth + col]);
  return true;
}

std::vector<Color> Texture2D::GetPixels(int x, int y, int blockWidth, int blockHeight) const {
  if (!CheckReadable("GetPixels")) return {};
  if (blockWidth < 0 || blockHeight < 0 || x < 0 || y < 0 || x + blockWidth > width_ ||
      y + blockHeight > height_) {
    Debug::LogError("Texture2D.GetPixels: block outside texture '" + name_ + "'");
    return {};
  }
  std::vector<Color> out;
  out.reserve(static_cast<std::size_t>(blockWidth) * blockHeight);
  for (int row = 0; row < blockHeight; ++row)
    for (int col = 0; col < blockWidth; ++col) out.push_back(Decode(Index(x + col, y + row)));
  return out;
}

bool Texture2D::LoadRawTextureData(std::span<const std::uint8_t> data) {
  if (!CheckReadable("LoadRawTextureData")) return false;
  const std::size_t bpp = BytesPerPixel(format_);
  const std::size_t top = pixels_.size();
  // Without a mip chain both accepted sizes are the same. A 4 x 2 RGBA32 texture takes 32 bytes,
  // or 44 as well if it was made with a chain.
  const std::size_t chain = mip_chain_ ? MipChainBytes(width_, height_, bpp) : top;
  if (data.size() != top && data.size() != chain) {
    Debug::LogError(
        "Texture2D.LoadRawTextureData: " + std::to_string(data.size()) + " bytes for texture '" +
        name_ + "' (" + std::string(TextureFormatName(format_)) + ", " + std::to_string(width_) +
        " x " + std::to_string(height_) + ") which takes " + std::to_string(top) +
        (chain != top ? " or " + std::to_string(chain) : std::string()) + "; pixels unchanged");
    return false;
  }
  // The top level comes first in the data, so copying that many bytes from the front skips the
  // smaller levels.
  std::copy(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(top), pixels_.begin());
  return true;
}

void Texture2D::Apply(bool /*updateMipmaps*/, bool makeNoLongerReadable) {
  if (!readable_) {
    Debug::LogError("Texture2D.Apply: texture '" + name_ +
                    "' is no longer readable; nothing to upload");
    return;
  }
  // Counted before the release below, so an Apply that drops the pixels still counts as an upload.
  ++upload_count_;
  if (makeNoLongerReadable) {
    // No method sets readable_ back to true, and a copy inherits the false. Reinitialize and
    // LoadImage refuse such a texture too, so new pixels need a new object.
    readable_ = false;
    pixels_.clear();
    // clear alone keeps the capacity; this asks the vector to give the memory back.
    pixels_.shrink_to_fit();
  }
}

bool Texture2D::Reinitialize(int width, int height) {
  return Reinitialize(width, height, format_, mip_chain_);
}

// A refusal leaves size, format and pixels alone. On success the object, its id, its sampling
// settings and its upload count stay, while the pixels become zeros.
bool Texture2D::Reinitialize(int width, int height, TextureFormat format, bool mipChain) {
  if (!CheckReadable("Reinitialize")) return false;
  if (width < 1 || height < 1 || width > kMaxSize || height > kMaxSize) {
    Debug::LogError("Texture2D.Reinitialize: " + std::to_string(width) + " x " +
                    std::to_string(height) + " is no valid texture size; texture '" + name_ +
                    "' unchanged");
    return false;
  }
  Allocate(width, height, format, mipChain);
  return true;
}

// [SECTION] PNG

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const {
  if (!CheckReadable("EncodeToPNG")) return {};
  png_image image;
  // libpng's simplified API expects a zeroed struct with the version filled in before its first
  // call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width_);
  image.height = static_cast<png_uint_32>(height_);
  // RGB24 goes out with three channels, the other formats with four. Alpha8 is therefore written
  // as white with its alpha, as GetPixels32 returns it, and ARGB32 is reordered there.
  image.format = format_ == TextureFormat::RGB24 ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
  const std::size_t channels = format_ == TextureFormat::RGB24 ? 3 : 4;
  std::vector<std::uint8_t> rows;
  if (format_ == TextureFormat::RGB24) {
    rows = pixels_;
  } else {
    const std::vector<Color32> px = GetPixels32();
    rows.resize(px.size() * 4);
    std::memcpy(rows.data(), px.data(), rows.size());
  }
  // Our rows run bottom-up; PNG's top-down: a negative stride writes them flipped.
  const png_int_32 stride = -static_cast<png_int_32>(static_cast<std::size_t>(width_) * channels);
  png_alloc_size_t size = 0;
  // With a null buffer libpng writes nothing and just reports in size how many bytes the file
  // needs; the second call fills a buffer of that length.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, rows.data(), stride, nullptr)) {
    Debug::LogError(std::string("Texture2D.EncodeToPNG: ") + image.message);
    png_image_free(&image);
    return {};
  }
  std::vector<std::uint8_t> out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, rows.data(), stride, nullptr)) {
    Debug::LogError(std::string("Texture2D.EncodeToPNG: ") + image.message);
    png_image_free(&image);
    return {};
  }
  // The second call sets size to the number of bytes it wrote, so the result is cut to that.
  out.resize(size);
  return out;
}

// Decodes into a separate buffer and touches the texture only after the whole image has been read,
// which is what keeps it unchanged on failure.
bool Texture2D::LoadImage(std::span<const std::uint8_t> data, bool markNonReadable) {
  if (!CheckReadable("LoadImage")) return false;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (data.empty() || !png_image_begin_read_from_memory(&image, data.data(), data.size())) {
    Debug::LogError(
        "Texture2D.LoadImage: the data is no PNG image" +
        (data.empty() ? std::string(" (no bytes)") : std::string(" (") + image.message + ")") +
        "; texture '" + name_ + "' unchanged");
    png_image_free(&image);
    return false;
  }
  // The header already gives the size, so an image with too long a side is turned away before
  // memory for its pixels is allocated. The read has begun, so leaving early must free the image
  // state.
  if (image.width < 1 || image.height < 1 || image.width > static_cast<png_uint_32>(kMaxSize) ||
      image.height > static_cast<png_uint_32>(kMaxSize)) {
    Debug::LogError("Texture2D.LoadImage: image of " + std::to_string(image.width) + " x " +
                    std::to_string(image.height) + " is too large; texture '" + name_ +
                    "' unchanged");
    png_image_free(&image);
    return false;
  }
  // Must be set before the size and stride macros below, which compute from it. It makes libpng
  // convert whatever the file holds to 8-bit RGBA, with full alpha where the file has none.
  image.format = PNG_FORMAT_RGBA;
  const int w = static_cast<int>(image.width), h = static_cast<int>(image.height);
  std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
  // The negative stride stores the top-down PNG rows bottom row first, matching the flip in
  // EncodeToPNG.
  const png_int_32 stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), stride, nullptr)) {
    Debug::LogError(std::string("Texture2D.LoadImage: broken PNG image (") + image.message +
                    "); texture '" + name_ + "' unchanged");
    png_image_free(&image);
    return false;
  }
  // Alpha8, RGB24 and block-compressed textures keep their format (compressed ones are stored
  // as RGBA32 bytes here); the others become RGBA32.
  const TextureFormat keep = (format_ == TextureFormat::Alpha8 || format_ == TextureFormat::RGB24 ||
                              IsCompressedFormat(format_))
                                 ? format_
                                 : TextureFormat::RGBA32;
  // The format can change here, for example from ARGB32 to RGBA32, so code that works on the raw
  // bytes must ask for format() again after a load.
  Allocate(w, h, keep, mip_chain_);
  const std::size_t count = static_cast<std::size_t>(w) * h;
  // These formats store exactly the decoded bytes, so one copy will do; Alpha8 and RGB24 go
  // through Encode, which drops the channels they lack.
  if (keep == TextureFormat::RGBA32 || IsCompressedFormat(keep)) {
    std::memcpy(pixels_.data(), rgba.data(), rgba.size());
  } else {
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint8_t* p = rgba.data() + i * 4;
      Encode(i * BytesPerPixel(keep),
             Color{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f});
    }
  }
  // Has to come last: with markNonReadable it empties the pixel buffer just filled.
  Apply(true, markNonReadable);
  return true;
}

// [SECTION] RenderTexture

RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format)
    : depth_(depth), format_(format) {
  if (width < 1 || height < 1 || width > Texture2D::kMaxSize || height > Texture2D::kMaxSize) {
    Debug::LogError("RenderTexture: " + std::to_string(width) + " x " + std::to_string(height) +
                    " is no valid size; making 1 x 1");
    width = height = 1;
  }
  width_ = width;
  height_ = height;
  // Replaces the Repeat default inherited from Texture.
  wrap_mode_ = TextureWrapMode::Clamp;
}

// Sets a flag, nothing more; its effect is that SetSize refuses until Release clears it. Calling
// it twice is harmless.
bool RenderTexture::Create() {
  created_ = true;
  return true;
}

bool RenderTexture::SetSize(int width, int height) {
  if (created_) {
    Debug::LogError("RenderTexture.SetSize: release texture '" + name_ + "' before resizing it");
    return false;
  }
  // A bad size is refused and the old one stays, whereas the constructor falls back to 1 x 1.
  if (width < 1 || height < 1 || width > Texture2D::kMaxSize || height > Texture2D::kMaxSize) {
    Debug::LogError("RenderTexture.SetSize: " + std::to_string(width) + " x " +
                    std::to_string(height) + " is no valid size");
    return false;
  }
  width_ = width;
  height_ = height;
  return true;
}

}  // namespace engine
