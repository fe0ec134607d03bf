/*
 * Turns box and triangle-mesh components into world-space triangles, bakes them into Detour bytes
 * and stores those as checksummed text in a serialized field. BuildNavMesh collects the sources,
 * hands them to NavMesh::Build and encodes the result; enabling the surface decodes the text and
 * passes the bytes to NavigationWorld::SetData. The surface keeps the very pointer it installed,
 * so that disabling removes its own mesh and not one that another surface set later.
 */
#include "engine/navigation/nav_mesh_surface.h"

#include <array>
#include <cstdint>

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include "engine/codec/base64.h"
#include "engine/core/debug.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/navigation_world.h"

namespace engine {

namespace {

// [SECTION] Stored form of the baked bytes ------------------------------------------------------
// "<fnv-1a 32 hex>:<base64>", so damaged scene data is caught before Detour reads it.

std::uint32_t Fnv1a(const std::vector<unsigned char>& bytes) {
  std::uint32_t h = 2166136261u;
  for (unsigned char b : bytes) h = (h ^ b) * 16777619u;
  return h;
}

std::string_view View(const std::vector<unsigned char>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::string Encode(const std::vector<unsigned char>& bytes) {
  return fmt::format("{:08x}:", Fnv1a(bytes)) + Base64Encode(View(bytes));
}

// The eight digits come from the zero-padded format in Encode, so a hash of 0x1a2b is stored as
// "00001a2b:" and the colon must stand at index 8. On a checksum mismatch out still holds the
// decoded bytes; go by the result, not by out.
bool Decode(const std::string& text, std::vector<unsigned char>& out) {
  out.clear();
  const auto colon = text.find(':');
  if (colon != 8) return false;
  std::uint32_t expected = 0;
  try {
    std::size_t used = 0;
    expected = static_cast<std::uint32_t>(std::stoul(text.substr(0, 8), &used, 16));
    // stoul stops quietly at the first character that is not hex: "12g45678" gives 0x12 with used
    // at 2, which is refused here.
    if (used != 8) return false;
  } catch (const std::exception&) {
    return false;
  }
  const auto bytes = Base64Decode(std::string_view(text).substr(colon + 1));
  if (!bytes) return false;
  out.assign(bytes->begin(), bytes->end());
  return Fnv1a(out) == expected;
}

std::string ObjectPath(const GameObject* go) {
  std::string path = go->name();
  for (const GameObject* p = detail::ParentObject(go); p; p = detail::ParentObject(p))
    path = p->name() + "/" + path;
  return path;
}

}  // namespace

// [SECTION] NavMeshSource -----------------------------------------------------------------------

bool NavMeshSource::Collect(NavMeshBuildSource& out, std::string* error) const {
  // On failure *error is written without a null check, so callers must pass a string.
  const glm::mat4 m = transform()->localToWorldMatrix();
  out = NavMeshBuildSource{};
  out.area = area;
  if (shape == Shape::Box) {
    // Written as a negated comparison so that a NaN size is refused along with zero and negative
    // ones.
    for (int i = 0; i < 3; ++i)
      if (!(size[i] > 0.0f)) {
        *error =
            fmt::format("size ({}, {}, {}) must be above 0 on every axis", size.x, size.y, size.z);
        return false;
      }
    const glm::vec3 h = size * 0.5f;
    // The bits of i pick the signs of x, y and z: corner 5 (binary 101) is +x, -y, +z. kFaces
    // relies on this numbering.
    for (int i = 0; i < 8; ++i) {
      const glm::vec3 local =
          center + glm::vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
      out.vertices.push_back(glm::vec3(m * glm::vec4(local, 1.0f)));
    }
    // Faces as corner quads; each triangle is wound so its normal points out of the box.
    static constexpr int kFaces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                         {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    const glm::vec3 mid = glm::vec3(m * glm::vec4(center, 1.0f));
    for (const auto& f : kFaces)
      for (const auto& tri : {std::array<int, 3>{f[0], f[1], f[2]}, {f[0], f[2], f[3]}}) {
        const glm::vec3 a = out.vertices[tri[0]], b = out.vertices[tri[1]],
                        c = out.vertices[tri[2]];
        // The normal is compared with the direction from the box centre to the triangle's centre.
        // Testing after the transform keeps the winding right under a mirroring scale as well,
        // which a fixed corner order would not.
        const bool outward = glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f - mid) > 0.0f;
        out.triangles.insert(out.triangles.end(),
                             {tri[0], outward ? tri[1] : tri[2], outward ? tri[2] : tri[1]});
      }
    return true;
  }
  if (triangles.size() % 3 != 0) {
    *error = "the triangle list is not a multiple of three";
    return false;
  }
  // Indices are checked before anything is copied to out, since they will be used to look up
  // vertices there.
  for (int index : triangles)
    if (index < 0 || index >= static_cast<int>(vertices.size())) {
      *error = fmt::format("triangle vertex index {} is out of range", index);
      return false;
    }
  for (const glm::vec3& v : vertices) out.vertices.push_back(glm::vec3(m * glm::vec4(v, 1.0f)));
  out.triangles = triangles;
  return true;
}

void NavMeshSource::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v.Field("shape", shape);
  v.Field("center", center);
  v.Field("size", size);
  v.Field("vertices", vertices);
  v.Field("triangles", triangles);
  v.Field("area", area);
}

// [SECTION] NavMeshSurface ----------------------------------------------------------------------

NavMeshSurface::NavMeshSurface(const NavMeshSurface& other)
    : Behaviour(other), settings(other.settings), data_(other.data_) {}

NavMeshSurface::~NavMeshSurface() = default;

bool NavMeshSurface::BuildNavMesh() {
  std::vector<NavMeshSource*> found;
  if (Scene* scene = gameObject()->scene()) {
    for (GameObject* root : scene->GetRootGameObjects())
      for (NavMeshSource* s : root->GetComponentsInChildren<NavMeshSource>()) found.push_back(s);
  } else {
    found = gameObject()->GetComponentsInChildren<NavMeshSource>(true);
  }
  // One unusable source ends the bake here, before data_ is touched, so the mesh in use stays as
  // it was.
  std::vector<NavMeshBuildSource> sources;
  for (NavMeshSource* s : found) {
    NavMeshBuildSource src;
    std::string why;
    if (!s->Collect(src, &why)) {
      Debug::LogError(fmt::format("NavMeshSource on '{}': {}; the navigation mesh was not baked",
                                  ObjectPath(s->gameObject()), why),
                      s);
      return false;
    }
    sources.push_back(std::move(src));
  }
  std::string why;
  auto data = NavMesh::Build(sources, settings, &why);
  if (!data) {
    Debug::LogError(fmt::format("NavMeshSurface on '{}': {}", ObjectPath(gameObject()), why), this);
    return false;
  }
  data_ = Encode(data->bytes);
  // The old mesh is taken out through loaded_ first, then the new text goes through the same
  // decoding as after a scene load. A disabled surface just keeps the text until OnEnable.
  if (isActiveAndEnabled()) {
    OnDisable();
    Install();
  }
  return true;
}

bool NavMeshSurface::Install() {
  Engine* engine = Engine::Current();
  if (!engine || data_.empty()) return false;
  auto data = std::make_shared<NavMeshData>();
  if (!Decode(data_, data->bytes)) {
    Debug::LogError(fmt::format("NavMeshSurface on '{}': the stored navigation data is damaged; "
                                "bake the mesh again",
                                ObjectPath(gameObject())),
                    this);
    return false;
  }
  // When the world refuses the data, loaded_ stays null and OnDisable has nothing to remove.
  if (!engine->Service<NavigationWorld>().SetData(data)) return false;
  loaded_ = std::move(data);
  installed_in_ = &engine->Service<NavigationWorld>();
  world_alive_ = installed_in_->lifetime();
  return true;
}

void NavMeshSurface::OnEnable() {
  if (!data_.empty()) Install();
}

void NavMeshSurface::OnDisable() {
  // installed_in_ is a raw pointer and may outlive its world, so it is followed only while the
  // world's lifetime token exists.
  if (loaded_ && !world_alive_.expired()) installed_in_->RemoveData(loaded_);
  loaded_.reset();
  installed_in_ = nullptr;
  world_alive_.reset();
}

void NavMeshSurface::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("settings", settings);
  v.Field("data", data_);
}

}  // namespace engine
