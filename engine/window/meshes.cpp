/*
 * Builds indexed triangle meshes for a few simple shapes, centred on the origin and one unit
 * across, so a transform's scale is the shape's size. Each builder appends vertices with outward
 * normals and triangles wound counter-clockwise seen from outside. The cylinder is an open side
 * closed by two of the same fans that make the disc.
 */
#include "engine/window/meshes.h"

#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace engine {

namespace {

// Enough for shapes a few dozen pixels across; every triangle costs the software rasteriser
// its set-up, seen or not.
constexpr int kSegments = 12;
// Rings run from pole to pole and segments around the axis, so both steps are 30 degrees.
constexpr int kRings = 6;

void Box(MeshData& m) {
  const glm::vec3 normals[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
  for (const glm::vec3& n : normals) {
    // Two axes across the face.
    glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    // u, v and n form a right-handed set, which keeps the corner order counter-clockwise on all
    // six faces. Faces share no vertices, since each needs its own flat normal: 24 vertices and 36
    // indices.
    glm::vec3 v = glm::cross(n, u);
    auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (glm::vec2 c : {glm::vec2{-1, -1}, glm::vec2{1, -1}, glm::vec2{1, 1}, glm::vec2{-1, 1}})
      m.vertices.push_back({0.5f * (n + c.x * u + c.y * v), n});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
  }
}

void Sphere(MeshData& m) {
  for (int r = 0; r <= kRings; ++r) {
    float phi = std::numbers::pi_v<float> * static_cast<float>(r) / kRings;
    // The last column repeats the position of the first, so the index pattern needs no
    // wrap-around; a ring therefore has 13 vertices.
    for (int s = 0; s <= kSegments; ++s) {
      float theta = 2.0f * std::numbers::pi_v<float> * static_cast<float>(s) / kSegments;
      glm::vec3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
      m.vertices.push_back({0.5f * n, n});
    }
  }
  for (int r = 0; r < kRings; ++r)
    for (int s = 0; s < kSegments; ++s) {
      // Indices count from zero, so the mesh must be empty on entry. For r = 1 and s = 2, a is 15
      // and b, one ring further down, is 28.
      auto a = static_cast<std::uint32_t>(r * (kSegments + 1) + s);
      auto b = a + kSegments + 1;
      for (std::uint32_t i : {a, a + 1, b, a + 1, b + 1, b}) m.indices.push_back(i);
    }
}

// A fan of the circle at height y facing `ny` (+1 up, -1 down).
void Cap(MeshData& m, float y, float ny) {
  auto centre = static_cast<std::uint32_t>(m.vertices.size());
  m.vertices.push_back({{0, y, 0}, {0, ny, 0}});
  for (int s = 0; s <= kSegments; ++s) {
    float theta = 2.0f * std::numbers::pi_v<float> * static_cast<float>(s) / kSegments;
    m.vertices.push_back({{0.5f * std::cos(theta), y, 0.5f * std::sin(theta)}, {0, ny, 0}});
  }
  // Counter-clockwise seen from the side it faces.
  const std::uint32_t first = ny > 0.0f ? 2 : 1, second = ny > 0.0f ? 1 : 2;
  for (std::uint32_t s = 0; s < kSegments; ++s)
    for (std::uint32_t i : {centre, centre + first + s, centre + second + s})
      m.indices.push_back(i);
}

void Cylinder(MeshData& m) {
  auto base = static_cast<std::uint32_t>(m.vertices.size());
  for (int s = 0; s <= kSegments; ++s) {
    float theta = 2.0f * std::numbers::pi_v<float> * static_cast<float>(s) / kSegments;
    glm::vec3 n{std::cos(theta), 0, std::sin(theta)};
    m.vertices.push_back({glm::vec3(0.5f * n.x, -0.5f, 0.5f * n.z), n});
    m.vertices.push_back({glm::vec3(0.5f * n.x, 0.5f, 0.5f * n.z), n});
  }
  for (std::uint32_t s = 0; s < kSegments; ++s) {
    // Vertices alternate bottom and top, so a and a + 1 form one edge, a + 2 and a + 3 the next.
    std::uint32_t a = base + 2 * s;
    for (std::uint32_t i : {a, a + 1, a + 2, a + 2, a + 1, a + 3}) m.indices.push_back(i);
  }
  // The caps bring their own rim vertices, because their normals point along the axis while the
  // side's point outwards; this keeps the edge sharp.
  Cap(m, 0.5f, 1.0f);
  Cap(m, -0.5f, -1.0f);
}

}  // namespace

MeshData GenerateMesh(MeshKind kind) {
  MeshData m;
  switch (kind) {
    case MeshKind::Box:
      Box(m);
      break;
    case MeshKind::Sphere:
      Sphere(m);
      break;
    case MeshKind::Cylinder:
      Cylinder(m);
      break;
    case MeshKind::Disc:
    // Count gets the disc as well, so this value also yields a drawable mesh.
    case MeshKind::Count:
      Cap(m, 0.0f, 1.0f);
      break;
  }
  return m;
}

}  // namespace engine
