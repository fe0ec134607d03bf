#pragma once
// The navigation mesh of the current engine: building, sampling and path queries.
//
// Areas: up to 16 area types; polygons of area n answer to mask bit n. Area 0 is "Walkable",
// 1 "Not Walkable" (never part of the mesh) and 2 "Jump"; AllAreas (-1) accepts every area.
// Queries on an engine without a navigation mesh answer "not found" (no error: an arena may not
// be loaded yet).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/field_visitor.h"
#include "engine/core/geometry.h"

namespace engine {

struct NavMeshHit {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  float distance = 0.0f;
  int mask = 0;  // area bit of the polygon found
  bool hit = false;
};

enum class NavMeshPathStatus { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };

class NavMeshPath {
 public:
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
  std::vector<glm::vec3> corners;
  void ClearCorners() {
    corners.clear();
    status = NavMeshPathStatus::PathInvalid;
  }
};

// How a navigation mesh is baked from walkable geometry (the usual agent-based settings).
struct NavMeshBuildSettings {
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float agentSlope = 45.0f;  // degrees
  float agentClimb = 0.4f;   // step height
  float cellSize = 0.0f;     // 0: a third of the agent radius
  float cellHeight = 0.1f;
  float minRegionArea = 2.0f;  // square world units; smaller islands are dropped

  void Fields(FieldVisitor& visitor);
  // Empty when usable, else what is wrong.
  std::string Problem() const;
};
NavMeshBuildSettings DefaultNavMeshBuildSettings();

// Triangles of one piece of geometry in world space, with their area.
struct NavMeshBuildSource {
  std::vector<glm::vec3> vertices;
  std::vector<int> triangles;  // three vertex indices per triangle
  int area = 0;
};

// A baked navigation mesh: opaque bytes that the navigation system loads.
struct NavMeshData {
  std::vector<unsigned char> bytes;
  Bounds bounds;
};

class NavMesh {
 public:
  static constexpr int AllAreas = -1;
  static constexpr int kWalkableArea = 0;
  static constexpr int kNotWalkableArea = 1;
  static constexpr int kJumpArea = 2;

  // Bakes sources into mesh data; nullptr (with the reason in `error`) when nothing walkable is
  // left or the settings are unusable.
  static std::shared_ptr<const NavMeshData> Build(const std::vector<NavMeshBuildSource>& sources,
                                                  const NavMeshBuildSettings& settings,
                                                  std::string* error);
  // Makes the data the current engine's navigation mesh (agents are placed on it anew). False,
  // with an error, when the bytes are not a navigation mesh.
  static bool SetNavMeshData(std::shared_ptr<const NavMeshData> data);
  static void RemoveNavMeshData(const std::shared_ptr<const NavMeshData>& data);

  // Nearest point of the mesh within maxDistance of `sourcePosition`.
  static bool SamplePosition(const glm::vec3& sourcePosition, NavMeshHit& hit, float maxDistance,
                             int areaMask);
  // Path between two points on the mesh; true when a path (complete or partial) was found. The
  // path is complete only when it ends at the polygon of `targetPosition`.
  static bool CalculatePath(const glm::vec3& sourcePosition, const glm::vec3& targetPosition,
                            int areaMask, NavMeshPath& path);

  // Area index of a name ("Walkable", "Not Walkable", "Jump"), or -1.
  static int GetAreaFromName(std::string_view name);
};

}  // namespace engine
