#pragma once
// Material: a shader name plus named properties (floats, colours, vectors, textures with their
// offset and scale) and a render queue. Materials are assets shared by handle; a renderer's
// `material()` gives it a copy of its own (see renderer.h).
//
// Reading a property that was never set gives its zero value (0, clear, zero vector, no
// texture; scale (1, 1)); HasProperty tells whether it was set.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/color.h"

namespace engine {

class Texture;

class Material {
 public:
  static constexpr std::string_view kMainTexture = "_MainTex";
  static constexpr std::string_view kColor = "_Color";
  // Render queue value meaning "the shader's own queue".
  static constexpr int kShaderQueue = -1;

  explicit Material(std::string_view shaderName = "Standard");
  Material(const Material& other) = default;
  Material& operator=(const Material& other) = default;
  static std::shared_ptr<Material> Create(std::string_view shaderName = "Standard") {
    return std::make_shared<Material>(shaderName);
  }

  const std::string& name() const { return name_; }
  void SetName(std::string_view name) { name_ = name; }
  const std::string& shaderName() const { return shader_; }
  void SetShaderName(std::string_view shader) { shader_ = shader; }
  // The queue in use: the explicit one, or 2000 (geometry) for kShaderQueue.
  int renderQueue() const { return render_queue_ == kShaderQueue ? 2000 : render_queue_; }
  void SetRenderQueue(int queue) { render_queue_ = queue; }

  bool HasProperty(std::string_view name) const;

  float GetFloat(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  int GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
  void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
  Color GetColor(std::string_view name) const;
  void SetColor(std::string_view name, const Color& value);
  glm::vec4 GetVector(std::string_view name) const;
  void SetVector(std::string_view name, const glm::vec4& value);
  std::shared_ptr<Texture> GetTexture(std::string_view name) const;
  void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
  glm::vec2 GetTextureOffset(std::string_view name) const;
  void SetTextureOffset(std::string_view name, const glm::vec2& offset);
  glm::vec2 GetTextureScale(std::string_view name) const;
  void SetTextureScale(std::string_view name, const glm::vec2& scale);

  // The main colour ("_Color") and main texture ("_MainTex") shortcuts.
  Color color() const { return GetColor(kColor); }
  void SetColor(const Color& c) { SetColor(kColor, c); }
  std::shared_ptr<Texture> mainTexture() const { return GetTexture(kMainTexture); }
  void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture(kMainTexture, std::move(t)); }
  glm::vec2 mainTextureOffset() const { return GetTextureOffset(kMainTexture); }
  void SetMainTextureOffset(const glm::vec2& o) { SetTextureOffset(kMainTexture, o); }
  glm::vec2 mainTextureScale() const { return GetTextureScale(kMainTexture); }
  void SetMainTextureScale(const glm::vec2& s) { SetTextureScale(kMainTexture, s); }

  // Takes the properties, shader and queue of `other` (the name stays).
  void CopyPropertiesFromMaterial(const Material& other);

  // Counts of property writes, for tests that check that a material was (not) touched.
  int writeCount() const { return write_count_; }

 private:
  struct TextureSlot {
    std::shared_ptr<Texture> texture;
    glm::vec2 offset{0.0f};
    glm::vec2 scale{1.0f};
  };
  using Key = std::string;
  std::string name_;
  std::string shader_;
  int render_queue_ = kShaderQueue;
  std::map<Key, float, std::less<>> floats_;
  std::map<Key, glm::vec4, std::less<>> colors_;
  std::map<Key, glm::vec4, std::less<>> vectors_;
  std::map<Key, TextureSlot, std::less<>> textures_;
  int write_count_ = 0;
};

}  // namespace engine
