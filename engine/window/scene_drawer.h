#pragma once
// What one camera sees of the world, as simple generated shapes (the arena is state: units,
// models, spawn points and projectiles are objects with renderers and colliders).
//
// Per active object on a layer the camera draws:
// - a LineRenderer is a flat ribbon of its width facing the camera (lanes), in its colours
//   tinted by its material's (none while that is fully transparent);
// - a MeshRenderer or SkinnedMeshRenderer is the shape of the collider on the same object
//   (sphere, box, capsule); without one, a model that a navigation agent moves (a unit) is the
//   agent's capsule, once per agent however many parts it has; else a skinned mesh (a creature)
//   is a capsule standing in its local bounds and any other mesh the box of its local bounds.
//   Its colour is the tint hook's when that gives one (the game colours units by team), else
//   its material's, else a colour of its layer;
// - a collider on an object with no renderer at or below it: a trigger is a translucent disc on
//   the ground under it (areas, spawn points), or a small sphere when it moves with its own
//   rigidbody (projectiles); any other collider is its shape.
// A material with a fog mask ("_FogMask", a texture over the ground square that "_FogRect" places:
// origin x, origin z, 1 / side) shades what it is on by the mask: where its alpha is 0 the colour
// is darkened by "_FogDarkness" and greyed by "_FogDesaturation", where it is 1 left as it is.
// An enabled ColorCorrectionCurves on the camera sets the picture's saturation (0: all grey).
// Lines the owner of the window asks to see on the ground (an arena's lanes) are flat ribbons
// lying just above their points, drawn before everything else.
#include <functional>
#include <memory>
#include <optional>
#include <unordered_set>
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
class NavMeshAgent;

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

// A line lying on the ground: its points in world space, a ribbon `width` wide.
struct GroundLine {
  std::vector<glm::vec3> points;
  glm::vec4 color{1.0f};
  float width = 0.3f;
};

struct SceneDrawList {
  std::vector<MeshDraw> opaque;
  std::vector<MeshDraw> translucent;    // drawn after the opaque ones, without depth writes
  std::vector<RibbonVertex> ribbons;    // triangles, unlit
  std::vector<GroundLine> groundLines;  // as drawn (lifted), the first of the ribbons
  float saturation = 1.0f;              // of the shapes' colours: 0 grey, 1 as they are
  void Clear() {
    opaque.clear();
    translucent.clear();
    ribbons.clear();
    groundLines.clear();
    saturation = 1.0f;
  }
  std::size_t size() const { return opaque.size() + translucent.size() + ribbons.size() / 3; }
};

class SceneDrawer {
 public:
  explicit SceneDrawer(Engine& engine) : engine_(engine) {}
  void Build(const Camera& camera, SceneDrawList& out);

  // The colour of a rendered object's shapes, or nullopt to keep its material's.
  std::function<std::optional<glm::vec4>(const GameObject&)> tint;

  // The lines to lay on the ground this build (none when unset).
  std::function<std::vector<GroundLine>()> groundLines;

  // The colour objects of a layer get when their material sets none.
  static glm::vec4 LayerColor(int layer);

 private:
  void AddCollider(const Collider& collider, glm::vec4 color, bool translucent, SceneDrawList& out);
  void AddRibbon(const Camera& camera, const LineRenderer& line, SceneDrawList& out);
  static void AddGroundLine(GroundLine line, SceneDrawList& out);
  // A part of a model an agent moves: the agent's capsule (false: no agent above it).
  bool AddBody(const GameObject& go, glm::vec4 color, std::vector<MeshDraw>& list);
  Engine& engine_;
  std::unordered_set<const NavMeshAgent*> agents_;  // drawn this build
};

}  // namespace engine
