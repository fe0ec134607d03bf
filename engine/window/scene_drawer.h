#pragma once
// What one camera sees of the world, as simple generated shapes (the arena is state: units,
// models, spawn points and projectiles are objects with renderers and colliders).
//
// Per active object on a layer the camera draws:
// - a LineRenderer is a flat ribbon of its width facing the camera (lanes);
// - a MeshRenderer or SkinnedMeshRenderer is the shape of the collider on the same object
//   (sphere, box, capsule), else a box of its local bounds, in its material's colour (else a
//   colour of its layer, so objects on different team layers differ);
// - a collider on an object with no renderer at or below it: a trigger is a translucent disc on
//   the ground under it (areas, spawn points), or a small sphere when it moves with its own
//   rigidbody (projectiles); any other collider is its shape.
// A material with a fog mask ("_FogMask", a texture over the ground square that "_FogRect" places:
// origin x, origin z, 1 / side) shades what it is on by the mask: where its alpha is 0 the colour
// is darkened by "_FogDarkness" and greyed by "_FogDesaturation", where it is 1 left as it is.
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/window/meshes.h"

namespace engine {

class Camera;
class Collider;
class Material;
class Texture;
class Engine;
class GameObject;
class LineRenderer;

struct FogShading {
  std::shared_ptr<const Texture> mask;  // null: no fog
  glm::vec4 rect{0.0f};                 // origin x, origin z, 1 / side, unused
  float darkness = 0.0f;
  float desaturation = 0.0f;
  // The fog of a material; none when it has no mask.
  static FogShading Of(const Material* material);
};

struct MeshDraw {
  MeshKind kind = MeshKind::Box;
  glm::mat4 model{1.0f};
  glm::vec4 color{1.0f};
  FogShading fog{};
};

struct RibbonVertex {
  glm::vec3 position;
  glm::vec4 color;
};

struct SceneDrawList {
  std::vector<MeshDraw> opaque;
  std::vector<MeshDraw> translucent;  // drawn after the opaque ones, without depth writes
  std::vector<RibbonVertex> ribbons;  // triangles, unlit
  void Clear() {
    opaque.clear();
    translucent.clear();
    ribbons.clear();
  }
  std::size_t size() const { return opaque.size() + translucent.size() + ribbons.size() / 3; }
};

class SceneDrawer {
 public:
  explicit SceneDrawer(Engine& engine) : engine_(engine) {}
  void Build(const Camera& camera, SceneDrawList& out);

  // The colour objects of a layer get when their material sets none.
  static glm::vec4 LayerColor(int layer);

 private:
  void AddCollider(const Collider& collider, glm::vec4 color, bool translucent, SceneDrawList& out);
  void AddRibbon(const Camera& camera, const LineRenderer& line, SceneDrawList& out);
  Engine& engine_;
};

}  // namespace engine
