/*
 * Builds sprites, parses atlas documents into named sets of them, and caches the results per
 * engine for lookup by name. A lookup goes from the static helpers to the library, which on first
 * use finds the document through the asset roots, reads it, has it parsed and stores the atlas.
 * Invalid names and broken documents are remembered as failed, and logged errors pass through a
 * set of keys so that each appears once. Sprites are shared pointers, so a holder can outlast the
 * atlas they came from.
 */
#include "engine/render/sprite.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/assets/resources.h"
#include "engine/core/debug.h"
#include "engine/core/file_io.h"
#include "engine/json/json_document.h"
#include "engine/render/json_numbers.h"
#include "engine/render/texture.h"

namespace engine {

// [SECTION] Sprite

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, const Rect& rect,
                                       const glm::vec2& pivot, float pixelsPerUnit,
                                       const glm::vec4& border) {
  auto s = std::make_shared<Sprite>();
  s->texture_ = std::move(texture);
  s->rect_ = rect;
  // The normalised pivot is stored in pixels: (0.5, 0.5) of a 64 x 32 rect becomes (32, 16). A
  // later change to the rect would need this recomputed.
  s->pivot_ = pivot * rect.size();
  s->pixels_per_unit_ = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
  s->border_ = border;
  return s;
}

// The centre is the offset from the pivot to the middle of the rect. A 64 x 32 sprite at 100
// pixels per unit measures 0.64 x 0.32; a pivot at the bottom left puts the centre at (0.16 * 2,
// 0.16), a central pivot at (0, 0).
Bounds Sprite::bounds() const {
  const glm::vec2 size = rect_.size() / pixels_per_unit_;
  const glm::vec2 centre = (rect_.size() * 0.5f - pivot_) / pixels_per_unit_;
  return Bounds(glm::vec3(centre, 0.0f), glm::vec3(size, 0.0f));
}

// A rect at (256, 0) sized 128 x 64 in a 1024 x 512 texture gives (0.25, 0, 0.125, 0.125).
Rect Sprite::uvRect() const {
  if (!texture_) return Rect(0.0f, 0.0f, 1.0f, 1.0f);
  const float w = static_cast<float>(texture_->width()), h = static_cast<float>(texture_->height());
  return Rect(rect_.x / w, rect_.y / h, rect_.width / w, rect_.height / h);
}

// [SECTION] SpriteAtlas

const Sprite* SpriteAtlas::GetSprite(std::string_view name) const {
  auto it = by_name_.find(name);
  return it == by_name_.end() ? nullptr : sprites_[it->second].get();
}

// Shares ownership, so the sprite survives even if its atlas is replaced; the raw pointer from
// GetSprite does not ensure that.
std::shared_ptr<const Sprite> SpriteAtlas::GetSpriteShared(std::string_view name) const {
  auto it = by_name_.find(name);
  return it == by_name_.end() ? nullptr : sprites_[it->second];
}

namespace {
using nlohmann::json;
using render_json::ToFloat;
using render_json::ToFloats;
}  // namespace

// All or nothing: the first bad field returns through `fail`, and the partly filled local atlas is
// dropped. The texture is settled before the sprites because their rects are checked against its
// size and they share it.
std::optional<SpriteAtlas> SpriteAtlas::FromJson(std::string_view name, std::string_view text,
                                                 std::string_view source, const std::string& folder,
                                                 std::string* error) {
  const DocumentErrors<std::optional<SpriteAtlas>> fail(source, error);
  auto parsed = fail.Read(text);
  if (!parsed) return std::nullopt;
  json& doc = *parsed;
  if (!doc.is_object()) return fail("the document must be an object");
  SpriteAtlas atlas;
  atlas.name_ = name;
  float ppu = 100.0f;
  if (doc.contains("pixelsPerUnit")) {
    if (!ToFloat(doc["pixelsPerUnit"], ppu) || !(ppu > 0.0f))
      return fail("pixelsPerUnit: expected a positive number");
  }
  if (doc.contains("texture")) {
    if (!doc["texture"].is_string()) return fail("texture: expected a file name");
    const std::string file = doc["texture"].get<std::string>();
    const std::filesystem::path path = std::filesystem::path(folder) / file;
    // The texture must stay inside the atlases folder.
    if (file.empty() || std::filesystem::path(file).is_absolute() ||
        file.find("..") != std::string::npos)
      return fail("texture: '" + file + "' must be a file name inside the atlas folder");
    std::string readError;
    auto bytes = ReadFile(path.string(), &readError);
    if (!bytes) return fail("texture: cannot read '" + file + "' (" + readError + ")");
    auto tex = Texture2D::Create(1, 1, TextureFormat::RGBA32, false);
    tex->SetName(std::string(name));
    if (!tex->LoadImage(
            std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size())))
      return fail("texture: '" + file + "' is no PNG image");
    atlas.texture_ = std::move(tex);
  } else if (doc.contains("width") || doc.contains("height")) {
    // The document is not const, so indexing an absent key inserts null, which is no integer.
    // Giving only one of width and height therefore fails here.
    if (!doc["width"].is_number_integer() || !doc["height"].is_number_integer())
      return fail("width/height: expected whole numbers");
    const int w = doc["width"].get<int>(), h = doc["height"].get<int>();
    if (w < 1 || h < 1 || w > Texture2D::kMaxSize || h > Texture2D::kMaxSize)
      return fail("width/height: " + std::to_string(w) + " x " + std::to_string(h) +
                  " is no texture size");
    atlas.texture_ = Texture2D::Create(w, h, TextureFormat::RGBA32, false);
    atlas.texture_->SetName(std::string(name));
  }
  if (!doc.contains("sprites") || !doc["sprites"].is_array())
    return fail("sprites: expected a list");
  const json& list = doc["sprites"];
  for (std::size_t i = 0; i < list.size(); ++i) {
    const json& item = list[i];
    const std::string at = "sprites[" + std::to_string(i) + "]";
    if (!item.is_object()) return fail(at + ": expected an object");
    if (!item.contains("name") || !item["name"].is_string() ||
        item["name"].get<std::string>().empty())
      return fail(at + ".name: expected a non-empty text");
    const std::string spriteName = item["name"].get<std::string>();
    float r[4];
    if (!item.contains("rect") || !ToFloats(item["rect"], r) || r[2] < 0.0f || r[3] < 0.0f)
      return fail(at + ".rect: expected [x, y, width, height] with a size of at least 0");
    const Rect rect(r[0], r[1], r[2], r[3]);
    // Touching the edge is allowed: in a texture 1024 wide, x = 1000 with width 24 passes and
    // width 25 fails. An atlas without a texture has no size to check against.
    if (atlas.texture_ &&
        (rect.xMin() < 0.0f || rect.yMin() < 0.0f || rect.xMax() > atlas.texture_->width() ||
         rect.yMax() > atlas.texture_->height()))
      return fail(at + ".rect: sprite '" + spriteName + "' lies outside the atlas texture");
    float p[2] = {0.5f, 0.5f};
    if (item.contains("pivot") && !ToFloats(item["pivot"], p))
      return fail(at + ".pivot: expected [x, y]");
    float b[4] = {0, 0, 0, 0};
    if (item.contains("border") && !ToFloats(item["border"], b))
      return fail(at + ".border: expected [left, bottom, right, top]");
    // by_name_ holds one index per name, so a second entry would leave a sprite that no name
    // lookup can reach.
    if (atlas.by_name_.contains(spriteName))
      return fail(at + ".name: sprite '" + spriteName + "' is listed twice");
    auto sprite = Sprite::Create(atlas.texture_, rect, {p[0], p[1]}, ppu, {b[0], b[1], b[2], b[3]});
    sprite->SetName(spriteName);
    // The size before push_back is the index the sprite is about to get, so these two lines must
    // keep their order.
    atlas.by_name_.emplace(spriteName, atlas.sprites_.size());
    atlas.sprites_.push_back(std::move(sprite));
  }
  return atlas;
}

// [SECTION] SpriteLibrary

void SpriteLibrary::ReportOnce(const std::string& key, const std::string& message) {
  // insert() reports true only for a new key, so later calls with the same key log nothing.
  if (reported_.insert(key).second) Debug::LogError(message);
}

const SpriteAtlas* SpriteLibrary::LoadAtlas(std::string_view name) {
  return LoadAtlas(name, true);
}

// Loaded atlases and known failures are answered without touching the disk. `reportMissing`
// silences only the file-not-found error; invalid names and broken documents are still logged.
const SpriteAtlas* SpriteLibrary::LoadAtlas(std::string_view name, bool reportMissing) {
  if (auto it = atlases_.find(name); it != atlases_.end()) return it->second.get();
  if (failed_atlases_.contains(name)) return nullptr;
  const std::string file(name);
  // Atlas names are plain names: no way out of the atlases folder.
  if (file.empty() || file.find("..") != std::string::npos || file.front() == '/') {
    failed_atlases_.emplace(file);
    ReportOnce("atlas:" + file, "Sprite atlas '" + file + "' is no valid atlas name");
    return nullptr;
  }
  // Through the asset roots (bundles included); a miss is looked up again next time.
  auto path = engine_.Service<AssetDatabase>().FindFile("atlases/" + file, {".json"});
  if (!path) {
    if (reportMissing)
      ReportOnce("atlas:" + file, "Sprite atlas '" + file + "' not found (no atlases/" + file +
                                      ".json in the assets)");
    return nullptr;
  }
  std::string error;
  auto text = ReadFile(*path, &error);
  const std::string folder = std::filesystem::path(*path).parent_path().string();
  // If the read failed, `error` already holds its reason and parsing is skipped, so both failures
  // share the branch below.
  auto atlas = text ? SpriteAtlas::FromJson(file, *text, *path, folder, &error) : std::nullopt;
  if (!atlas) {
    failed_atlases_.emplace(file);
    ReportOnce("atlas:" + file, "Sprite atlas '" + file + "' failed to load: " + error);
    return nullptr;
  }
  return AddAtlas(std::move(*atlas));
}

const SpriteAtlas* SpriteLibrary::AddAtlas(SpriteAtlas atlas) {
  const std::string name = atlas.name();
  // Clears an earlier failure, so the name no longer counts as broken once an atlas is supplied
  // for it.
  failed_atlases_.erase(name);
  auto& slot = atlases_[name];
  // Replacing an entry destroys the old atlas, so raw pointers to it must not be kept across this
  // call. Adding other atlases leaves existing pointers valid, since each atlas has its own
  // allocation.
  slot = std::make_unique<SpriteAtlas>(std::move(atlas));
  return slot.get();
}

// Null is ignored, and a sprite registered under a name already in use replaces the earlier one.
void SpriteLibrary::Register(std::shared_ptr<Sprite> sprite) {
  if (!sprite) return;
  loose_[sprite->name()] = std::move(sprite);
}

std::shared_ptr<const Sprite> SpriteLibrary::Find(std::string_view atlas, std::string_view name) {
  const SpriteAtlas* a = LoadAtlas(atlas);
  if (!a) return nullptr;
  auto s = a->GetSpriteShared(name);
  if (!s)
    ReportOnce(
        "sprite:" + std::string(atlas) + "/" + std::string(name),
        "Sprite '" + std::string(name) + "' not found in atlas '" + std::string(atlas) + "'");
  return s;
}

// Registered sprites come first, then loaded atlases in name order: if "a" and "b" both hold
// "m01", the one from "a" is returned. No atlas is loaded here, so the result depends on what was
// loaded before.
std::shared_ptr<const Sprite> SpriteLibrary::Find(std::string_view name) {
  if (auto it = loose_.find(name); it != loose_.end()) return it->second;
  for (const auto& [atlasName, atlas] : atlases_)
    if (auto s = atlas->GetSpriteShared(name)) return s;
  ReportOnce("sprite:/" + std::string(name),
             "Sprite '" + std::string(name) + "' not found in any loaded atlas");
  return nullptr;
}

std::shared_ptr<const Sprite> SpriteLibrary::TryFind(std::string_view atlas, std::string_view name,
                                                     Lookup* result) {
  std::shared_ptr<const Sprite> found;
  Lookup r = Lookup::MissingSprite;
  if (atlas.empty()) {
    if (auto it = loose_.find(name); it != loose_.end()) found = it->second;
    // Stops at the first match and is skipped entirely when a registered sprite was found, giving
    // the same order as Find(name).
    for (auto it = atlases_.begin(); !found && it != atlases_.end(); ++it)
      found = it->second->GetSpriteShared(name);
  } else if (const SpriteAtlas* a = LoadAtlas(atlas, false)) {
    found = a->GetSpriteShared(name);
  } else {
    // Covers broken documents and invalid names as well as absent files, since LoadAtlas returns
    // nullptr for all of them.
    r = Lookup::MissingAtlas;
  }
  if (found) r = Lookup::Found;
  // Callers that need only the sprite may pass a null `result`.
  if (result) *result = r;
  return found;
}

SpriteLibrary& Sprites::library() {
  return Engine::Require().Service<SpriteLibrary>();
}
// The temporary shared pointer ends with this call, so the raw pointer lasts only while the
// library or another owner holds the sprite. Use FindShared to keep one longer.
const Sprite* Sprites::Find(std::string_view atlas, std::string_view name) {
  return library().Find(atlas, name).get();
}
const Sprite* Sprites::Find(std::string_view name) {
  return library().Find(name).get();
}
std::shared_ptr<const Sprite> Sprites::FindShared(std::string_view atlas, std::string_view name) {
  return library().Find(atlas, name);
}
const SpriteAtlas* Sprites::LoadAtlas(std::string_view name) {
  return library().LoadAtlas(name);
}

}  // namespace engine
