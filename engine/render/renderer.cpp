/*
 * Keeps each renderer's material slots, local bounds and sorting state, and works out visibility
 * from them. Parallel lists hold a slot's material, its own-copy flag and its saved name, so code
 * that changes the slot count must change them together. Visibility turns the local box into a
 * world box and tests it against the cameras. The derived kinds visit the base fields first, then
 * their own.
 */
#include "engine/render/renderer.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/material_library.h"
#include "engine/render/sprite.h"

namespace engine {

// [SECTION] Renderer

Renderer::Renderer(const Renderer& other)
    : Component(other),
      materials_(other.materials_),
      owned_(other.materials_.size(), false),
      material_names_(other.material_names_),
      local_bounds_(other.local_bounds_),
      sorting_layer_name_(other.sorting_layer_name_),
      sorting_order_(other.sorting_order_),
      receive_shadows_(other.receive_shadows_),
      cast_shadows_(other.cast_shadows_) {}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
  return materials_.empty() ? nullptr : materials_.front();
}

// Only slot 0 changes; later slots keep their materials. The flag is cleared so that the next
// material() call copies the new material instead of writing to a shared one.
void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  if (materials_.empty()) {
    materials_.push_back(std::move(material));
    owned_.push_back(false);
  } else {
    materials_[0] = std::move(material);
    owned_[0] = false;
  }
  material_names_.resize(materials_.size());
  material_names_[0] = materials_[0] ? materials_[0]->name() : std::string();
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  materials_ = std::move(materials);
  owned_.assign(materials_.size(), false);
  material_names_.clear();
  // Reads materials_ because the parameter has been moved from; a null slot gets an empty name to
  // keep the indices matched.
  for (const auto& m : materials_) material_names_.push_back(m ? m->name() : std::string());
}

// Copies on first access and returns the same pointer afterwards. "Wood" becomes "Wood (Instance)"
// in slot 0, and sharedMaterial() then returns that copy too. material_names_ keeps "Wood", so a
// saved template still names the asset.
Material* Renderer::material() {
  if (materials_.empty() || !materials_[0]) return nullptr;
  if (!owned_[0]) {
    auto copy = std::make_shared<Material>(*materials_[0]);
    copy->SetName(materials_[0]->name() + " (Instance)");
    materials_[0] = std::move(copy);
    owned_[0] = true;
  }
  return materials_[0].get();
}

// Null slots stay in the result as nullptr, so its indices match the slots.
std::vector<Material*> Renderer::materials() {
  std::vector<Material*> out;
  for (std::size_t i = 0; i < materials_.size(); ++i) {
    if (materials_[i] && !owned_[i]) {
      auto copy = std::make_shared<Material>(*materials_[i]);
      copy->SetName(materials_[i]->name() + " (Instance)");
      materials_[i] = std::move(copy);
      owned_[i] = true;
    }
    out.push_back(materials_[i].get());
  }
  return out;
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
  SetSharedMaterial(std::move(material));
  // Must follow SetSharedMaterial, which clears the flag; a null material does not count as owned.
  owned_[0] = materials_[0] != nullptr;
}

bool Renderer::HasOwnMaterial(std::size_t slot) const {
  return slot < owned_.size() && owned_[slot];
}

Bounds Renderer::bounds() const {
  const glm::mat4 m = transform()->localToWorldMatrix();
  const glm::vec3 c = glm::vec3(m * glm::vec4(local_bounds_.center, 1.0f));
  // Extents of the transformed box: sum of the absolute axis contributions.
  const glm::vec3 e = local_bounds_.extents;
  glm::vec3 world(0.0f);
  // With extents of 0.5 and a turn of 45 degrees about z, x and y each become 0.5 * 0.707 + 0.5 *
  // 0.707 = 0.707, while z stays 0.5.
  for (int axis = 0; axis < 3; ++axis) world += glm::abs(glm::vec3(m[axis])) * e[axis];
  Bounds b;
  b.center = c;
  b.extents = world;
  return b;
}

bool Renderer::isVisible() const {
  if (!isActiveAndEnabled()) return false;
  const Bounds box = bounds();
  const int layer = gameObject()->layer();
  for (Camera* cam : Camera::allCameras()) {
    if (!cam->Culls(layer)) continue;
    const auto planes = GeometryUtility::CalculateFrustumPlanes(*cam);
    if (GeometryUtility::TestPlanesAABB(planes, box)) return true;
  }
  return false;
}

void Renderer::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v.Field("materials", material_names_);
  if (v.IsLoading()) {
    materials_.clear();
    owned_.clear();
    // Names resolve through the running engine's material library (none: no materials).
    Engine* engine = Engine::Current();
    for (const auto& name : material_names_) {
      // An empty name or no running engine still adds a null slot, so the lists keep equal
      // lengths.
      materials_.push_back(name.empty() || !engine ? nullptr
                                                   : engine->Service<MaterialLibrary>().Find(name));
      owned_.push_back(false);
    }
  }
  glm::vec3 centre = local_bounds_.center, size = local_bounds_.size();
  v.Field("boundsCenter", centre);
  v.Field("boundsSize", size);
  local_bounds_ = Bounds(centre, size);
  v.Field("sortingLayerName", sorting_layer_name_);
  v.Field("sortingOrder", sorting_order_);
  v.Field("receiveShadows", receive_shadows_);
  v.Field("castShadows", cast_shadows_);
}

// [SECTION] SkinnedMeshRenderer

Transform* SkinnedMeshRenderer::rootBone() const {
  return root_bone_.Get();
}
void SkinnedMeshRenderer::SetRootBone(Transform* bone) {
  root_bone_ = Ref<Transform>(bone);
}

void SkinnedMeshRenderer::Fields(FieldVisitor& v) {
  Renderer::Fields(v);
  v.Field("sharedMesh", mesh_);
  v.Field("rootBone", root_bone_);
  v.Field("updateWhenOffscreen", update_when_offscreen_);
}

// [SECTION] SpriteRenderer

void SpriteRenderer::SetSprite(std::shared_ptr<const Sprite> sprite) {
  sprite_ = std::move(sprite);
  sprite_name_ = sprite_ ? sprite_->name() : std::string();
  // Without an atlas name, a saved template records the sprite name alone and loading searches by
  // that name.
  atlas_name_.clear();
  if (sprite_) SetLocalBounds(sprite_->bounds());
}

void SpriteRenderer::Fields(FieldVisitor& v) {
  Renderer::Fields(v);
  v.Field("atlas", atlas_name_);
  v.Field("sprite", sprite_name_);
  if (v.IsLoading()) {
    sprite_ = nullptr;
    Engine* engine = Engine::Current();
    if (!sprite_name_.empty() && engine) {
      SpriteLibrary& library = engine->Service<SpriteLibrary>();
      sprite_ = atlas_name_.empty() ? library.Find(sprite_name_)
                                    : library.Find(atlas_name_, sprite_name_);
      // Runs after the base class has loaded the saved bounds, so a found sprite's bounds replace
      // them; otherwise the saved ones stay.
      if (sprite_) SetLocalBounds(sprite_->bounds());
    }
  }
  v.Field("color", color_);
  v.Field("flipX", flip_x_);
  v.Field("flipY", flip_y_);
  v.Field("drawMode", draw_mode_);
}

}  // namespace engine
