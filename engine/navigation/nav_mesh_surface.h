#pragma once
// The navigation mesh of a scene and the geometry it is baked from.
//
// NavMeshSource marks an object's box or triangle mesh as part of the walkable geometry, with an
// area ("Not Walkable" makes it an obstacle that carves the mesh). NavMeshSurface bakes the
// sources of its scene into a navigation mesh and keeps the baked data in its `data` field, so
// the mesh is saved and loaded with the scene; while enabled it is the engine's navigation mesh.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/navigation_components.h"

namespace engine {

class NavigationWorld;

class NavMeshSource : public Component {
 public:
  static constexpr std::string_view kTypeName = "NavMeshSource";
  enum class Shape { Box = 0, Mesh = 1 };

  Shape shape = Shape::Box;
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};
  std::vector<glm::vec3> vertices;  // local space, for Shape::Mesh
  std::vector<int> triangles;
  int area = NavMesh::kWalkableArea;

  // The geometry in world space; false (with the reason) when it cannot be used.
  bool Collect(NavMeshBuildSource& out, std::string* error) const;
  void Fields(FieldVisitor& visitor) override;
};

class NavMeshSurface : public Behaviour {
 public:
  static constexpr std::string_view kTypeName = "NavMeshSurface";
  NavMeshSurface() = default;
  NavMeshSurface(const NavMeshSurface& other);
  ~NavMeshSurface() override;

  NavMeshBuildSettings settings = DefaultNavMeshBuildSettings();

  // Bakes the active sources of this object's scene (or of the object's children when it has no
  // scene) and makes the result current when enabled. False, with an error, when nothing can be
  // baked; the previous data is kept then.
  bool BuildNavMesh();
  bool hasData() const { return !data_.empty(); }
  // The stored data (base64 text of the baked bytes).
  const std::string& data() const { return data_; }

  void Fields(FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool Install();
  std::string data_;
  // Runtime only: what this surface installed, and whether that navigation still exists.
  std::shared_ptr<const NavMeshData> loaded_;
  NavigationWorld* installed_in_ = nullptr;
  std::weak_ptr<int> world_alive_;
};

}  // namespace engine
