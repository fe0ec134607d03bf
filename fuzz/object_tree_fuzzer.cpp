// Templates and scenes as they come in bundles: one object tree, or a scene {"roots": [...]},
// built with every engine and game component known by name.
//
// A tree that builds saves to a document that builds again and saves to the same document; a
// tree that does not build says why.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <unistd.h>

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/json/json_reader.h"
#include "engine/runtime/engine.h"
#include "engine/serial/object_tree.h"
#include "game/game_types.h"

namespace {

// The static is initialised once, on the first call, so the types are registered once and every
// input shares one engine and one world.
engine::Engine& TheEngine() {
  static std::unique_ptr<engine::Engine> engine = [] {
    game::RegisterAllTypes();
    engine::EngineDef def = engine::DefaultEngineDef();
    // The process id keeps fuzzers that run side by side out of each other's data folder.
    def.persistentDataPath = (std::filesystem::temp_directory_path() /
                              ("tree-fuzz-" + std::to_string(static_cast<long>(::getpid()))))
                                 .string();
    auto made = std::make_unique<engine::Engine>(def);
    made->MakeCurrent();
    return made;
  }();
  return *engine;
}

// The abort is what makes the fuzzer report the input as a crash; the detail is cut at 4000
// characters.
[[noreturn]] void Finding(const std::string& what, const std::string& detail) {
  std::fprintf(stderr, "%s\n%.4000s\n", what.c_str(), detail.c_str());
  std::abort();
}

void BuildTree(engine::Engine& engine, const nlohmann::json& tree) {
  engine::World& world = engine.world();
  engine::AssetDatabase& db = engine.Service<engine::AssetDatabase>();
  // The requested type is ignored: every asset name is looked up as a template, in the first load
  // and in the reload alike.
  const engine::AssetRefResolver assets = [&db](const std::string& name, engine::RefTypeCheck) {
    return static_cast<engine::Object*>(db.LoadTemplate(name));
  };
  engine::TreeLoad load = engine::LoadObjectTree(world, tree, "fuzz.json", assets);
  if (!load) {
    if (load.errors.empty()) Finding("a tree that does not build gave no reason", tree.dump());
    return;
  }
  // The first save is the reference, not the input, because saving may write the same tree in
  // another form than it was given.
  const nlohmann::json saved = engine::SaveObjectTree(load.root);
  engine::TreeLoad again = engine::LoadObjectTree(world, saved, "saved.json", assets);
  if (!again) Finding("a saved tree does not build again: " + again.errors.front(), saved.dump());
  if (engine::SaveObjectTree(again.root) != saved)
    Finding("a saved tree saves differently once rebuilt", saved.dump());
  // The world outlives this input, so both copies are taken down here or they would pile up from
  // run to run.
  world.DestroyImmediate(again.root);
  world.DestroyImmediate(load.root);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  TheEngine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Engine& engine = TheEngine();
  const auto doc = engine::ReadJson(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!doc) return 0;
  // A "roots" member that is not an array does not make a scene; the whole document is then tried
  // as one tree.
  if (doc->is_object() && doc->contains("roots") && (*doc)["roots"].is_array()) {
    for (const auto& root : (*doc)["roots"]) BuildTree(engine, root);
  } else {
    BuildTree(engine, *doc);
  }
  engine.Step(1.0f / 60.0f);
  return 0;
}
