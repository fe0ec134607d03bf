#pragma once
// Glyphs of the UI fonts rasterised by FreeType into one atlas texture (white, with the glyph's
// coverage as alpha), so a whole label draws from one texture in one batch.
//
// Fonts are TrueType files in the assets folder's "fonts/": a label's font name N is "N.ttf"
// (bold: "N-Bold.ttf"); names without a file, and "Default", use DejaVu Sans. Glyphs are made on
// first use per code point, pixel size and weight. When the atlas is full, glyphs that do not fit
// are left out for the frame and the atlas starts afresh at the next BeginFrame.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include <glm/vec2.hpp>

#include "engine/core/rect.h"

namespace engine {

class Texture2D;

class GlyphAtlas {
 public:
  struct Glyph {
    glm::vec2 size{0.0f};     // bitmap size in pixels
    glm::vec2 bearing{0.0f};  // left and top of the bitmap from the pen on the baseline
    float advance = 0.0f;
    Rect uv;              // in the atlas texture; empty for blanks
    bool placed = false;  // false: nothing to draw (a blank, or the atlas was full)
  };
  struct Metrics {
    float ascender = 0.0f;   // above the baseline
    float descender = 0.0f;  // below it (negative)
    float lineHeight = 0.0f;
  };

  // `fontFolder` holds the .ttf files; a missing default font is logged once and text draws
  // nothing.
  explicit GlyphAtlas(std::string fontFolder, int atlasSize = 1024);
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  bool ok() const;
  const Glyph& Get(std::string_view font, bool bold, int pixelSize, char32_t codePoint);
  // The pen advance alone (no bitmap is made: measuring many sizes does not fill the atlas).
  float Advance(std::string_view font, bool bold, int pixelSize, char32_t codePoint);
  Metrics MetricsFor(std::string_view font, bool bold, int pixelSize);
  float Kerning(std::string_view font, bool bold, int pixelSize, char32_t left, char32_t right);

  // Starts afresh when the last frame filled the atlas.
  void BeginFrame();
  // Marks the texture changed (for the device) when glyphs were added since the last call.
  void EndFrame();
  const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  int glyphCount() const { return static_cast<int>(glyphs_.size()); }

 private:
  struct Face;
  Face* FaceFor(std::string_view font, bool bold);
  bool Place(int width, int height, int& x, int& y);
  void Reset();

  struct Library;
  std::unique_ptr<Library> library_;
  std::string folder_;
  std::unordered_map<std::string, std::unique_ptr<Face>> faces_;  // by file
  std::unordered_map<std::string, Face*> lookup_;                 // by font name and weight
  std::unordered_map<std::uint64_t, Glyph> glyphs_;
  std::unordered_map<std::uint64_t, float> advances_;
  std::shared_ptr<Texture2D> texture_;
  int size_;
  int shelf_x_ = 1, shelf_y_ = 1, shelf_height_ = 0;
  bool full_ = false;
  bool changed_ = false;
  bool reported_missing_ = false;
};

}  // namespace engine
