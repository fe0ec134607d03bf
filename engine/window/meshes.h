#pragma once
// The simple generated meshes the arena is drawn with, each of unit size about the origin:
// a box of side 1, a sphere and a Y cylinder of diameter 1 (the cylinder 1 high), and a disc of
// diameter 1 lying in the XZ plane facing +Y. Capsules are a cylinder with two spheres.
// Triangles wind counter-clockwise seen from outside, so back faces can be culled.
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {

enum class MeshKind : std::uint8_t { Box, Sphere, Cylinder, Disc, Count };

struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;
};

MeshData GenerateMesh(MeshKind kind);

}  // namespace engine
