/*
 * Turns a font, weight, pixel size and code point into a rectangle of one texture, rasterising on
 * first request and answering from a cache afterwards. A request clamps the size, resolves a face,
 * looks under a packed key and, on a miss, renders with FreeType, finds room on a shelf and copies
 * the coverage into the texture's alpha. Measuring uses the same faces but leaves the texture
 * alone. BeginFrame belongs before a frame's first glyph and EndFrame after its last, since the
 * one may wipe the atlas and the other passes new pixels on.
 */
#include "engine/window/glyph_atlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <filesystem>

#include "engine/core/debug.h"
#include "engine/render/texture.h"

namespace engine {

namespace {
constexpr std::string_view kDefaultFont = "DejaVuSans";
constexpr int kMinPixels = 4;
constexpr int kMaxPixels = 256;
constexpr int kPadding = 1;  // empty texels around each glyph so bilinear sampling stays inside

// Packs the code point into bits 0-20, the size from bit 21 and the face id from bit 32. Sizes are
// clamped to 256 before they get here, so they stay below bit 32. Face 1, size 16, 'A' (65) gives
// 4294967296 + 33554432 + 65 = 4328521793.
std::uint64_t Key(int face, int size, char32_t c) {
  return (static_cast<std::uint64_t>(face) << 32) | (static_cast<std::uint64_t>(size) << 21) |
         static_cast<std::uint64_t>(c & 0x1FFFFF);
}
}  // namespace

struct GlyphAtlas::Library {
  FT_Library ft = nullptr;
  ~Library() {
    if (ft) FT_Done_FreeType(ft);
  }
};

struct GlyphAtlas::Face {
  FT_Face face = nullptr;
  int id = 0;
  int size = 0;
  std::unordered_map<int, Metrics> metrics;
  ~Face() {
    if (face) FT_Done_Face(face);
  }
  // A face has one active size at a time, shared by all callers, so each load or kerning query has
  // to set its size first. Remembering the last one makes repeated calls cheap; a failed change
  // leaves the remembered size as it was.
  bool SetSize(int pixels) {
    if (size == pixels) return true;
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels)) != 0) return false;
    size = pixels;
    return true;
  }
};

GlyphAtlas::GlyphAtlas(std::string fontFolder, int atlasSize)
    : library_(std::make_unique<Library>()), folder_(std::move(fontFolder)), size_(atlasSize) {
  if (FT_Init_FreeType(&library_->ft) != 0) {
    Debug::LogError("FreeType could not start: text is not drawn");
    library_->ft = nullptr;
  }
  texture_ = Texture2D::Create(size_, size_, TextureFormat::RGBA32, false);
  texture_->SetName("Glyph atlas");
  Reset();
}

GlyphAtlas::~GlyphAtlas() {
  // Faces belong to the FreeType library and must be released before it; library_ is destroyed
  // after this body has run.
  faces_.clear();
}

bool GlyphAtlas::ok() const {
  return library_->ft != nullptr;
}

void GlyphAtlas::Reset() {
  // Advances stay cached, because they do not depend on where a glyph sits in the texture.
  glyphs_.clear();
  auto bytes = texture_->GetRawTextureDataMutable();
  // White everywhere with zero coverage, so bilinear edges fade to transparent white.
  for (std::size_t i = 0; i < bytes.size(); i += 4) {
    bytes[i] = bytes[i + 1] = bytes[i + 2] = 255;
    bytes[i + 3] = 0;
  }
  shelf_x_ = shelf_y_ = kPadding;
  shelf_height_ = 0;
  full_ = false;
  changed_ = true;
}

// Resolves a name and weight to a loaded face, or null if there is none. The result is remembered
// even when null, so a failed name does not search the disk again for each glyph.
GlyphAtlas::Face* GlyphAtlas::FaceFor(std::string_view font, bool bold) {
  if (!library_->ft) return nullptr;
  std::string name =
      font.empty() || font == "Default" ? std::string(kDefaultFont) : std::string(font);
  std::string key = name + (bold ? "-Bold" : "");
  if (auto it = lookup_.find(key); it != lookup_.end()) return it->second;
  namespace fs = std::filesystem;
  std::error_code ec;
  // The weight asked for, the font's regular weight, then the default font.
  std::string path;
  for (const std::string& candidate :
       {key, name, std::string(kDefaultFont) + (bold ? "-Bold" : ""), std::string(kDefaultFont)}) {
    if (fs::exists(fs::path(folder_) / (candidate + ".ttf"), ec)) {
      path = (fs::path(folder_) / (candidate + ".ttf")).string();
      break;
    }
  }
  Face* made = nullptr;
  // Faces are shared by file: a bold request that falls back to the regular file gets the same
  // face and id, and so the same cached glyphs.
  if (auto owned = faces_.find(path); owned != faces_.end()) {
    made = owned->second.get();
  } else if (!path.empty()) {
    auto face = std::make_unique<Face>();
    if (FT_New_Face(library_->ft, path.c_str(), 0, &face->face) == 0) {
      made = face.get();
      // Faces are not removed one by one, so the count before insertion is an unused id.
      made->id = static_cast<int>(faces_.size());
      faces_.emplace(path, std::move(face));
    } else {
      face->face = nullptr;
    }
  }
  if (!made && !reported_missing_) {
    reported_missing_ = true;
    Debug::LogError("No UI font could be read from " + folder_ + ": text is not drawn");
  }
  return lookup_[key] = made;
}

GlyphAtlas::Metrics GlyphAtlas::MetricsFor(std::string_view font, bool bold, int pixelSize) {
  pixelSize = std::clamp(pixelSize, kMinPixels, kMaxPixels);
  Face* f = FaceFor(font, bold);
  // Without a face, layout still gets plausible proportions: at 20 pixels, ascender 16, descender
  // -4 and line height 23.
  if (!f) return {0.8f * pixelSize, -0.2f * pixelSize, 1.15f * pixelSize};
  if (auto it = f->metrics.find(pixelSize); it != f->metrics.end()) return it->second;
  Metrics m;
  if (f->SetSize(pixelSize)) {
    const FT_Size_Metrics& sm = f->face->size->metrics;
    // FreeType gives these in 1/64 pixel: 1184 becomes 18.5.
    m.ascender = static_cast<float>(sm.ascender) / 64.0f;
    m.descender = static_cast<float>(sm.descender) / 64.0f;
    m.lineHeight = static_cast<float>(sm.height) / 64.0f;
  }
  return f->metrics[pixelSize] = m;
}

float GlyphAtlas::Kerning(std::string_view font, bool bold, int pixelSize, char32_t left,
                          char32_t right) {
  Face* f = FaceFor(font, bold);
  if (!f || !FT_HAS_KERNING(f->face)) return 0.0f;
  pixelSize = std::clamp(pixelSize, kMinPixels, kMaxPixels);
  if (!f->SetSize(pixelSize)) return 0.0f;
  FT_Vector k{};
  FT_Get_Kerning(f->face, FT_Get_Char_Index(f->face, left), FT_Get_Char_Index(f->face, right),
                 FT_KERNING_DEFAULT, &k);
  return static_cast<float>(k.x) / 64.0f;
}

float GlyphAtlas::Advance(std::string_view font, bool bold, int pixelSize, char32_t codePoint) {
  pixelSize = std::clamp(pixelSize, kMinPixels, kMaxPixels);
  Face* f = FaceFor(font, bold);
  if (!f) return 0.0f;
  std::uint64_t key = Key(f->id, pixelSize, codePoint);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second.advance;
  if (auto it = advances_.find(key); it != advances_.end()) return it->second;
  float a = 0.0f;
  if (f->SetSize(pixelSize) && FT_Load_Char(f->face, codePoint, FT_LOAD_DEFAULT) == 0)
    a = static_cast<float>(f->face->glyph->advance.x) / 64.0f;
  return advances_[key] = a;
}

// Packs glyphs left to right on shelves as tall as their tallest glyph. After a 10x20 glyph at (1,
// 1) the next goes to (12, 1); once the row is full, a new shelf opens at y = 1 + 20 + 1 = 22.
// Earlier shelves are not revisited, and x and y are set only on success.
bool GlyphAtlas::Place(int width, int height, int& x, int& y) {
  if (width + 2 * kPadding > size_ || height + 2 * kPadding > size_) return false;
  if (shelf_x_ + width + kPadding > size_) {
    shelf_y_ += shelf_height_ + kPadding;
    shelf_x_ = kPadding;
    shelf_height_ = 0;
  }
  if (shelf_y_ + height + kPadding > size_) return false;
  x = shelf_x_;
  y = shelf_y_;
  shelf_x_ += width + kPadding;
  shelf_height_ = std::max(shelf_height_, height);
  return true;
}

// The reference points into the cache and holds until the atlas is reset; later insertions do not
// move map elements. Failed loads and blanks are cached too, with placed left false.
const GlyphAtlas::Glyph& GlyphAtlas::Get(std::string_view font, bool bold, int pixelSize,
                                         char32_t codePoint) {
  static const Glyph kNone;
  pixelSize = std::clamp(pixelSize, kMinPixels, kMaxPixels);
  Face* f = FaceFor(font, bold);
  if (!f) return kNone;
  std::uint64_t key = Key(f->id, pixelSize, codePoint);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  Glyph g;
  if (!f->SetSize(pixelSize) || FT_Load_Char(f->face, codePoint, FT_LOAD_RENDER) != 0)
    return glyphs_[key] = g;
  FT_GlyphSlot slot = f->face->glyph;
  const FT_Bitmap& bm = slot->bitmap;
  g.advance = static_cast<float>(slot->advance.x) / 64.0f;
  g.bearing = {static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top)};
  g.size = {static_cast<float>(bm.width), static_cast<float>(bm.rows)};
  if (bm.width == 0 || bm.rows == 0) return glyphs_[key] = g;
  int x = 0, y = 0;
  if (!Place(static_cast<int>(bm.width), static_cast<int>(bm.rows), x, y)) {
    // Not kept: it is tried again once the atlas has started afresh.
    full_ = true;
    return kNone;
  }
  auto bytes = texture_->GetRawTextureDataMutable();
  const int rows = static_cast<int>(bm.rows);
  for (int r = 0; r < rows; ++r) {
    // Bitmap rows run top down, texture rows bottom up.
    const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(r) * bm.pitch;
    // With y = 1 and 3 rows, source row 0 lands in texture row 3 and source row 2 in row 1. Only
    // alpha is written, as the colour is already white.
    std::size_t row = static_cast<std::size_t>(y + rows - 1 - r) * static_cast<std::size_t>(size_);
    for (unsigned c = 0; c < bm.width; ++c) bytes[(row + x + c) * 4 + 3] = src[c];
  }
  float s = static_cast<float>(size_);
  g.uv = Rect(x / s, y / s, bm.width / s, bm.rows / s);
  g.placed = true;
  changed_ = true;
  return glyphs_[key] = g;
}

void GlyphAtlas::BeginFrame() {
  // Resetting waits until here because glyphs handed out earlier in a frame still refer to their
  // places in the texture.
  if (full_) Reset();
}

void GlyphAtlas::EndFrame() {
  if (!changed_) return;
  changed_ = false;
  texture_->Apply(false);
}

}  // namespace engine
