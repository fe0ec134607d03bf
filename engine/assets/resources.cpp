/*
 * Finds files by relative name in a list of root folders and turns template files into cached
 * object trees. The static Resources calls forward to the engine's AssetDatabase service, which
 * does the work. A template request goes through the cache, the record of failed names, the file
 * search, the JSON reader and the tree builder, which calls back into LoadTemplate for templates
 * it refers to. The maps share one key, the name as requested, so the unload methods must keep
 * them in step.
 */
#include "engine/assets/resources.h"

#include <filesystem>

#include "engine/core/debug.h"
#include "engine/core/file_io.h"
#include "engine/json/json_reader.h"
#include "engine/serial/object_tree.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
// Names from content may not leave the asset folder.
bool SafeRelative(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  fs::path p(path);
  // Whole path parts are compared, so "a..b" passes while "a/../b" is refused even though it stays
  // inside the folder.
  for (const auto& part : p)
    if (part == "..") return false;
  return true;
}
}  // namespace

AssetDatabase::AssetDatabase(Engine& engine) : engine_(engine) {
  roots_.push_back(engine.application().dataPath);
}

void AssetDatabase::AddRoot(std::string folder) {
  roots_.push_back(std::move(folder));
  // A name that failed before may exist in the new root. Templates already cached stay in use.
  failed_.clear();
}
void AssetDatabase::RemoveRoot(const std::string& folder) {
  std::erase(roots_, folder);
}

std::optional<std::string> AssetDatabase::FindFile(
    std::string_view path, std::initializer_list<std::string_view> extensions) const {
  if (!SafeRelative(path)) return std::nullopt;
  // Newest root first, and all extensions within one root before the next, so a later root's .txt
  // beats an earlier root's .xml.
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) {
    for (std::string_view ext : extensions) {
      // The extension is appended as text; replace_extension would turn "xml/texts.en-US" into
      // "xml/texts.xml".
      fs::path candidate = fs::path(*it) / (std::string(path) + std::string(ext));
      std::error_code ec;
      if (fs::is_regular_file(candidate, ec)) return candidate.string();
    }
  }
  return std::nullopt;
}

GameObject* AssetDatabase::LoadTemplate(std::string_view path) {
  std::string key(path);
  if (auto it = templates_.find(key); it != templates_.end()) {
    if (it->second) return it->second.Get();
    // The cached object is gone, so the entry is dropped and the file is read again.
    templates_.erase(it);
  }
  if (failed_.count(key)) return nullptr;
  auto file = FindFile(path, {".json"});
  if (!file) {
    Debug::LogError("[Resources] no template named '" + key + "'");
    failed_[key] = true;
    return nullptr;
  }
  std::string error;
  auto text = ReadFile(*file, &error);
  if (!text) {
    Debug::LogError("[Resources] " + error);
    failed_[key] = true;
    return nullptr;
  }
  const auto doc = ReadJson(*text, &error);
  if (!doc) {
    Debug::LogError("[Resources] " + *file + ": not valid JSON: " + error);
    failed_[key] = true;
    return nullptr;
  }
  AssetRefResolver assets = [this, key](const std::string& other, RefTypeCheck) -> Object* {
    if (other == key) return nullptr;  // a template cannot contain itself
    return LoadTemplate(other);
  };
  // If A refers to B and B to A, the inner request for A stops at the failed_ check and gets null
  // instead of recursing without end.
  failed_[key] = true;  // guards against reference cycles while building
  TreeLoad load = LoadObjectTree(engine_.world(), *doc, *file, assets);
  failed_.erase(key);
  if (!load) {
    for (const auto& e : load.errors) Debug::LogError("[Resources] " + e);
    failed_[key] = true;
    return nullptr;
  }
  templates_[key] = load.root;
  template_files_[key] = *file;
  return load.root;
}

std::optional<std::string> AssetDatabase::LoadText(std::string_view path) {
  auto file = FindFile(path, {"", ".xml", ".json", ".txt", ".bytes"});
  if (!file) return std::nullopt;
  return ReadFile(*file);
}

void AssetDatabase::UnloadTemplates() {
  for (auto& [key, ref] : templates_)
    if (ref) engine_.world().DestroyImmediate(ref.Get());
  templates_.clear();
  template_files_.clear();
  failed_.clear();
}

void AssetDatabase::UnloadTemplatesUnder(const std::string& folder) {
  // The trailing separator keeps "bundles/ui" from also matching files under "bundles/ui2".
  const std::string prefix = (fs::path(folder) / "").string();
  for (auto it = template_files_.begin(); it != template_files_.end();) {
    if (!it->second.starts_with(prefix)) {
      ++it;
      continue;
    }
    if (auto t = templates_.find(it->first); t != templates_.end()) {
      if (t->second) engine_.world().DestroyImmediate(t->second.Get());
      templates_.erase(t);
    }
    it = template_files_.erase(it);
  }
  failed_.clear();
}

AssetDatabase& Resources::Database() {
  return Engine::Require().Service<AssetDatabase>();
}
GameObject* Resources::Load(std::string_view path) {
  return Database().LoadTemplate(path);
}
std::optional<std::string> Resources::LoadText(std::string_view path) {
  return Database().LoadText(path);
}

}  // namespace engine
