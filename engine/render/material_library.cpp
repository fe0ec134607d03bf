/*
 * Turns material names into shared handles, reading the JSON document the first time a name is
 * asked for. Find tries the cache, then the set of broken names, then checks the name, and only
 * then goes to the asset roots and FromJson. Register puts a handle straight into the cache, where
 * it wins over any document. The static Materials functions forward to the current engine's
 * library.
 */
#include "engine/render/material_library.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/assets/resources.h"
#include "engine/core/debug.h"
#include "engine/core/file_io.h"
#include "engine/json/json_document.h"
#include "engine/render/json_numbers.h"

namespace engine {

namespace {
using nlohmann::json;
using render_json::ToFloat;
using render_json::ToFloats;
}  // namespace

// Builds the material in a local and touches no library state. The first bad field ends the parse,
// so a half-filled material is never handed out.
std::optional<Material> MaterialLibrary::FromJson(std::string_view name, std::string_view text,
                                                  std::string_view source, std::string* error) {
  const DocumentErrors<std::optional<Material>> fail(source, error);
  auto parsed = fail.Read(text);
  if (!parsed) return std::nullopt;
  json& doc = *parsed;
  if (!doc.is_object()) return fail("not a JSON object");
  // A shader of the wrong type gets "Standard" just long enough to build the object; the next
  // check then rejects the document. Without a shader key, "Standard" stays.
  Material m(doc.contains("shader") && doc["shader"].is_string() ? doc["shader"].get<std::string>()
                                                                 : "Standard");
  if (doc.contains("shader") && !doc["shader"].is_string()) return fail("shader: expected a text");
  m.SetName(name);
  if (doc.contains("renderQueue")) {
    // A number written with a fraction, such as 2000.0, is refused too, because the parser stores
    // it as floating point.
    if (!doc["renderQueue"].is_number_integer())
      return fail("renderQueue: expected a whole number");
    m.SetRenderQueue(doc["renderQueue"].get<int>());
  }
  // Checks contains first because operator[] on a non-const object would insert a null entry for a
  // missing key. The pointer refers into `doc` and is valid only as long as that is.
  const auto section = [&](const char* key) -> const json* {
    if (!doc.contains(key)) return nullptr;
    return &doc[key];
  };
  if (const json* s = section("floats")) {
    if (!s->is_object()) return fail("floats: expected an object");
    for (const auto& [k, v] : s->items()) {
      float f = 0.0f;
      if (!ToFloat(v, f)) return fail("floats." + k + ": expected a number");
      m.SetFloat(k, f);
    }
  }
  for (const char* key : {"colors", "vectors"}) {
    if (const json* s = section(key)) {
      if (!s->is_object()) return fail(std::string(key) + ": expected an object");
      for (const auto& [k, v] : s->items()) {
        float c[4];
        if (!ToFloats(v, c)) return fail(std::string(key) + "." + k + ": expected four numbers");
        // The first letter tells the two section names apart; another section added to this list
        // would need a better test.
        if (key[0] == 'c')
          m.SetColor(k, {c[0], c[1], c[2], c[3]});
        else
          m.SetVector(k, {c[0], c[1], c[2], c[3]});
      }
    }
  }
  if (const json* s = section("textures")) {
    if (!s->is_object()) return fail("textures: expected an object");
    for (const auto& [k, v] : s->items()) {
      if (!v.is_object()) return fail("textures." + k + ": expected an object");
      // These defaults stand for whichever of offset and scale is absent, so an empty entry {}
      // still creates the slot with (0, 0) and (1, 1). No texture is assigned here; GetTexture
      // gives null until code sets one.
      float o[2] = {0, 0}, sc[2] = {1, 1};
      if (v.contains("offset") && !ToFloats(v["offset"], o))
        return fail("textures." + k + ".offset: expected [x, y]");
      if (v.contains("scale") && !ToFloats(v["scale"], sc))
        return fail("textures." + k + ".scale: expected [x, y]");
      m.SetTextureOffset(k, {o[0], o[1]});
      m.SetTextureScale(k, {sc[0], sc[1]});
    }
  }
  return m;
}

std::shared_ptr<Material> MaterialLibrary::Find(std::string_view name) {
  if (auto it = materials_.find(name); it != materials_.end()) return it->second;
  // A document that failed once is not read again on later calls; Register lifts the mark.
  if (broken_.contains(name)) return nullptr;
  const std::string file(name);
  const auto reportOnce = [this](const std::string& key, const std::string& message) {
    if (reported_.insert(key).second) Debug::LogError(message);
  };
  // The name becomes part of a file path, so an empty one, a leading slash or ".." anywhere, even
  // in "a..b", is refused before the lookup. A subfolder name such as "fx/smoke" passes.
  if (file.empty() || file.find("..") != std::string::npos || file.front() == '/') {
    reportOnce(file, "Material '" + file + "' is no valid material name");
    return nullptr;
  }
  // Through the asset roots, so materials of loaded bundles are found too; a miss is looked up
  // again next time (a bundle may bring it later).
  auto path = engine_.Service<AssetDatabase>().FindFile("materials/" + file, {".json"});
  if (!path) {
    reportOnce(file,
               "Material '" + file + "' not found (no materials/" + file + ".json in the assets)");
    return nullptr;
  }
  std::string error;
  auto text = ReadFile(*path, &error);
  auto m = text ? FromJson(file, *text, *path, &error) : std::nullopt;
  if (!m) {
    broken_.emplace(file);
    reportOnce(file, "Material '" + file + "' failed to load: " + error);
    return nullptr;
  }
  // Every later Find of this name returns this same object, so a change made through one handle
  // shows in all of them.
  auto shared = std::make_shared<Material>(std::move(*m));
  materials_.emplace(file, shared);
  return shared;
}

// Replaces what the name held before; handles already given out keep the earlier material.
void MaterialLibrary::Register(std::string_view name, std::shared_ptr<Material> material) {
  broken_.erase(std::string(name));
  materials_[std::string(name)] = std::move(material);
}

std::shared_ptr<Material> Materials::Find(std::string_view name) {
  return Engine::Require().Service<MaterialLibrary>().Find(name);
}
void Materials::Register(std::string_view name, std::shared_ptr<Material> material) {
  Engine::Require().Service<MaterialLibrary>().Register(name, std::move(material));
}

}  // namespace engine
