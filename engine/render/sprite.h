#pragma once
// Sprites (a rectangle of a texture with a pivot) and sprite atlases (named sprites loaded
// together from one JSON document under the assets folder).
//
// Atlas document "atlases/<name>.json" under the asset roots (the assets folder and loaded
// bundles, the last added first):
//   { "texture": "thumbnails.png",            optional: a PNG beside the document
//     "width": 1024, "height": 1024,          the texture size when there is no PNG
//     "pixelsPerUnit": 100,                   optional, default 100
//     "sprites": [ { "name": "m01", "rect": [x, y, w, h],      pixels from the bottom left
//                    "pivot": [0.5, 0.5], "border": [l, b, r, t] } ] }   both optional
// A broken document fails the load with an error naming the file and the field.
//
// `Sprites` is the lookup the game and the UI use: `Find(atlas, name)` loads the atlas on first
// use; `Find(name)` searches the atlases loaded so far and the sprites registered one by one.
// A missing atlas or sprite logs one error naming it (once per name) and yields nullptr.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/geometry.h"
#include "engine/core/rect.h"
#include "engine/runtime/engine.h"

namespace engine {

class Texture2D;

class Sprite {
 public:
  // `pivot` is normalised (0..1 of the rect); `border` is left, bottom, right, top in pixels.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, const Rect& rect,
                                        const glm::vec2& pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = 100.0f,
                                        const glm::vec4& border = glm::vec4(0.0f));

  const std::string& name() const { return name_; }
  void SetName(std::string_view name) { name_ = name; }
  const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  const Rect& rect() const { return rect_; }
  const Rect& textureRect() const { return rect_; }
  // Pivot in pixels from the rect's bottom-left corner.
  glm::vec2 pivot() const { return pivot_; }
  const glm::vec4& border() const { return border_; }
  float pixelsPerUnit() const { return pixels_per_unit_; }
  // Local bounds in world units around the pivot (flat in z).
  Bounds bounds() const;
  // Rectangle in texture coordinates (0..1); the whole texture when there is none.
  Rect uvRect() const;

 private:
  std::string name_;
  std::shared_ptr<Texture2D> texture_;
  Rect rect_;
  glm::vec2 pivot_{0.0f};
  glm::vec4 border_{0.0f};
  float pixels_per_unit_ = 100.0f;
};

class SpriteAtlas {
 public:
  const std::string& name() const { return name_; }
  int spriteCount() const { return static_cast<int>(sprites_.size()); }
  // nullptr when the atlas holds no sprite of that name.
  const Sprite* GetSprite(std::string_view name) const;
  std::shared_ptr<const Sprite> GetSpriteShared(std::string_view name) const;
  const std::vector<std::shared_ptr<Sprite>>& sprites() const { return sprites_; }
  const std::shared_ptr<Texture2D>& texture() const { return texture_; }

  // Parses an atlas document; `folder` is where a referenced PNG is looked for. nullopt (with
  // `error` naming `source` and the field) when the document is broken.
  static std::optional<SpriteAtlas> FromJson(std::string_view name, std::string_view json,
                                             std::string_view source, const std::string& folder,
                                             std::string* error);

 private:
  std::string name_;
  std::shared_ptr<Texture2D> texture_;
  std::vector<std::shared_ptr<Sprite>> sprites_;
  std::map<std::string, std::size_t, std::less<>> by_name_;
};

class SpriteLibrary : public EngineService {
 public:
  explicit SpriteLibrary(Engine& engine) : engine_(engine) {}

  // The atlas of that name, loaded from "atlases/<name>.json" on first use (nullptr and one
  // error when it is missing or broken).
  const SpriteAtlas* LoadAtlas(std::string_view name);
  // Adds an atlas made in code (replaces one of the same name).
  const SpriteAtlas* AddAtlas(SpriteAtlas atlas);
  void Register(std::shared_ptr<Sprite> sprite);

  std::shared_ptr<const Sprite> Find(std::string_view atlas, std::string_view name);
  std::shared_ptr<const Sprite> Find(std::string_view name);

  // The same lookups for callers that report misses themselves: nothing is logged for a missing
  // atlas or sprite (a broken atlas document still is). An empty atlas searches by name.
  enum class Lookup { Found, MissingAtlas, MissingSprite };
  std::shared_ptr<const Sprite> TryFind(std::string_view atlas, std::string_view name,
                                        Lookup* result);

 private:
  const SpriteAtlas* LoadAtlas(std::string_view name, bool reportMissing);
  void ReportOnce(const std::string& key, const std::string& message);
  Engine& engine_;
  std::map<std::string, std::unique_ptr<SpriteAtlas>, std::less<>> atlases_;
  std::set<std::string, std::less<>> failed_atlases_;  // invalid names and broken documents
  std::map<std::string, std::shared_ptr<Sprite>, std::less<>> loose_;
  std::set<std::string> reported_;
};

struct Sprites {
  static const Sprite* Find(std::string_view atlas, std::string_view name);
  static const Sprite* Find(std::string_view name);
  static std::shared_ptr<const Sprite> FindShared(std::string_view atlas, std::string_view name);
  static const SpriteAtlas* LoadAtlas(std::string_view name);
  static SpriteLibrary& library();
};

}  // namespace engine
