#pragma once
// Renderers: the base `Renderer` (materials, bounds, sorting, visibility) and its kinds
// `MeshRenderer`, `SkinnedMeshRenderer` and `SpriteRenderer` (state only: nothing is drawn
// headless).
//
// Materials: `sharedMaterial(s)` are the assets as given, possibly shared with other renderers.
// `material()` / `materials()` give this renderer its own copies on first access (named
// "<name> (Instance)") and put them in its slots, so writing to them changes only this renderer.
// A renderer copied by Instantiate shares the original's current materials until it asks for its
// own. `SetMaterial` puts a material in slot 0 as this renderer's own (it is not copied again).
//
// Bounds: each renderer has local bounds (a unit cube by default; skinned meshes and content set
// their own); `bounds()` is the world-space box around them. `isVisible` is true while any
// enabled camera whose culling mask includes the renderer's layer has the box in its view.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/geometry.h"
#include "engine/core/ref.h"
#include "engine/render/color.h"

namespace engine {

class Material;
class Sprite;
class Transform;

class Renderer : public Component {
 public:
  static constexpr std::string_view kTypeName = "Renderer";

  std::shared_ptr<Material> sharedMaterial() const;
  void SetSharedMaterial(std::shared_ptr<Material> material);
  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
  // This renderer's own copy of its first material (made on first use); nullptr when it has none.
  Material* material();
  std::vector<Material*> materials();
  void SetMaterial(std::shared_ptr<Material> material);
  bool HasOwnMaterial(std::size_t slot = 0) const;

  const Bounds& localBounds() const { return local_bounds_; }
  void SetLocalBounds(const Bounds& b) { local_bounds_ = b; }
  // World-space axis-aligned box around the local bounds.
  Bounds bounds() const;
  bool isVisible() const;

  const std::string& sortingLayerName() const { return sorting_layer_name_; }
  void SetSortingLayerName(std::string_view name) { sorting_layer_name_ = name; }
  int sortingOrder() const { return sorting_order_; }
  void SetSortingOrder(int order) { sorting_order_ = order; }
  bool receiveShadows() const { return receive_shadows_; }
  void SetReceiveShadows(bool on) { receive_shadows_ = on; }
  bool castShadows() const { return cast_shadows_; }
  void SetCastShadows(bool on) { cast_shadows_ = on; }

  void Fields(FieldVisitor& visitor) override;

 protected:
  Renderer() = default;
  Renderer(const Renderer& other);

 private:
  std::vector<std::shared_ptr<Material>> materials_;
  std::vector<bool> owned_;                  // per slot: the material is this renderer's own copy
  std::vector<std::string> material_names_;  // asset names, as saved in templates
  Bounds local_bounds_{glm::vec3(0.0f), glm::vec3(1.0f)};
  std::string sorting_layer_name_ = "Default";
  int sorting_order_ = 0;
  bool receive_shadows_ = true;
  bool cast_shadows_ = true;
};

class MeshRenderer : public Renderer {
 public:
  static constexpr std::string_view kTypeName = "MeshRenderer";
  MeshRenderer() = default;
  MeshRenderer(const MeshRenderer&) = default;
};

class SkinnedMeshRenderer : public Renderer {
 public:
  static constexpr std::string_view kTypeName = "SkinnedMeshRenderer";
  SkinnedMeshRenderer() = default;
  SkinnedMeshRenderer(const SkinnedMeshRenderer&) = default;

  const std::string& sharedMesh() const { return mesh_; }
  void SetSharedMesh(std::string_view mesh) { mesh_ = mesh; }
  Transform* rootBone() const;
  void SetRootBone(Transform* bone);
  bool updateWhenOffscreen() const { return update_when_offscreen_; }
  void SetUpdateWhenOffscreen(bool on) { update_when_offscreen_ = on; }

  void Fields(FieldVisitor& visitor) override;

 private:
  std::string mesh_;
  Ref<Transform> root_bone_;
  bool update_when_offscreen_ = false;
};

enum class SpriteDrawMode { Simple, Sliced, Tiled };

class SpriteRenderer : public Renderer {
 public:
  static constexpr std::string_view kTypeName = "SpriteRenderer";
  SpriteRenderer() = default;
  SpriteRenderer(const SpriteRenderer&) = default;

  const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
  // Also makes the local bounds the sprite's (flat in z).
  void SetSprite(std::shared_ptr<const Sprite> sprite);
  const Color& color() const { return color_; }
  void SetColor(const Color& c) { color_ = c; }
  bool flipX() const { return flip_x_; }
  void SetFlipX(bool on) { flip_x_ = on; }
  bool flipY() const { return flip_y_; }
  void SetFlipY(bool on) { flip_y_ = on; }
  SpriteDrawMode drawMode() const { return draw_mode_; }
  void SetDrawMode(SpriteDrawMode m) { draw_mode_ = m; }

  void Fields(FieldVisitor& visitor) override;

 private:
  std::shared_ptr<const Sprite> sprite_;
  std::string atlas_name_;  // where the sprite came from, for templates
  std::string sprite_name_;
  Color color_{1.0f};
  bool flip_x_ = false;
  bool flip_y_ = false;
  SpriteDrawMode draw_mode_ = SpriteDrawMode::Simple;
};

}  // namespace engine
