#pragma once
// What images need from the render layer's sprites and atlases, and from its textures.
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

struct SpriteInfo {
  std::string name;
  std::string atlas;
  glm::vec2 size{0.0f};    // pixels
  glm::vec4 border{0.0f};  // left, bottom, right, top (for sliced images)
  float pixelsPerUnit = 100.0f;
};

enum class SpriteLookup { Found, MissingAtlas, MissingSprite };

class SpriteProvider {
 public:
  virtual ~SpriteProvider() = default;
  // `atlas` may be empty for loose sprites.
  virtual SpriteLookup FindSprite(std::string_view atlas, std::string_view sprite,
                                  SpriteInfo& out) const = 0;
};

// A texture a RawImage shows (the render layer's textures implement it).
class UITexture {
 public:
  virtual ~UITexture() = default;
  virtual int width() const = 0;
  virtual int height() const = 0;
};

}  // namespace engine
