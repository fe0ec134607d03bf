/*
 * Stores a material's named properties in four maps, one per kind, and counts the writes. Getters
 * return a fallback and add no entry, while setters create the entry on first use and raise the
 * write count. The kinds are separate, so one name can hold a float and a colour at once, and
 * HasProperty is true if any map has it.
 */
#include "engine/render/material.h"

#include "engine/render/texture.h"

namespace engine {

namespace {
// T comes from the fallback, so the caller's default also fixes the return type. The maps compare
// with std::less<>, which lets find take a string_view without building a string.
template <class Map, class T>
T Lookup(const Map& map, std::string_view name, T fallback) {
  auto it = map.find(name);
  return it == map.end() ? fallback : it->second;
}
// The key string is built just for a new entry; overwriting an existing one needs no key
// allocation.
template <class Map, class T>
void Store(Map& map, std::string_view name, const T& value) {
  auto it = map.find(name);
  if (it == map.end())
    map.emplace(std::string(name), value);
  else
    it->second = value;
}
}  // namespace

Material::Material(std::string_view shaderName) : shader_(shaderName) {}

bool Material::HasProperty(std::string_view name) const {
  return floats_.contains(name) || colors_.contains(name) || vectors_.contains(name) ||
         textures_.contains(name);
}

float Material::GetFloat(std::string_view name) const {
  return Lookup(floats_, name, 0.0f);
}
void Material::SetFloat(std::string_view name, float value) {
  Store(floats_, name, value);
  ++write_count_;
}
Color Material::GetColor(std::string_view name) const {
  return Lookup(colors_, name, Color(0.0f));
}
void Material::SetColor(std::string_view name, const Color& value) {
  Store(colors_, name, value);
  ++write_count_;
}
glm::vec4 Material::GetVector(std::string_view name) const {
  return Lookup(vectors_, name, glm::vec4(0.0f));
}
void Material::SetVector(std::string_view name, const glm::vec4& value) {
  Store(vectors_, name, value);
  ++write_count_;
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
  auto it = textures_.find(name);
  return it == textures_.end() ? nullptr : it->second.texture;
}
// Texture, offset and scale share one slot, so they can be set in any order and the parts not yet
// set keep their defaults. Setting a null texture still creates the slot, and HasProperty then
// reports true.
void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
  auto it = textures_.find(name);
  if (it == textures_.end()) it = textures_.emplace(std::string(name), TextureSlot{}).first;
  it->second.texture = std::move(texture);
  ++write_count_;
}
glm::vec2 Material::GetTextureOffset(std::string_view name) const {
  auto it = textures_.find(name);
  return it == textures_.end() ? glm::vec2(0.0f) : it->second.offset;
}
void Material::SetTextureOffset(std::string_view name, const glm::vec2& offset) {
  auto it = textures_.find(name);
  if (it == textures_.end()) it = textures_.emplace(std::string(name), TextureSlot{}).first;
  it->second.offset = offset;
  ++write_count_;
}
glm::vec2 Material::GetTextureScale(std::string_view name) const {
  auto it = textures_.find(name);
  return it == textures_.end() ? glm::vec2(1.0f) : it->second.scale;
}
void Material::SetTextureScale(std::string_view name, const glm::vec2& scale) {
  auto it = textures_.find(name);
  if (it == textures_.end()) it = textures_.emplace(std::string(name), TextureSlot{}).first;
  it->second.scale = scale;
  ++write_count_;
}

// The maps are replaced, not merged: a property that only this material had is gone afterwards.
// The write count rises by one however many properties arrive, and the count of `other` is not
// taken over.
void Material::CopyPropertiesFromMaterial(const Material& other) {
  shader_ = other.shader_;
  render_queue_ = other.render_queue_;
  floats_ = other.floats_;
  colors_ = other.colors_;
  vectors_ = other.vectors_;
  textures_ = other.textures_;
  ++write_count_;
}

}  // namespace engine
