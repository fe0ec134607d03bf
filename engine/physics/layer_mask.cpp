/*
 * Keeps one table of 32 layer names behind a mutex and translates between names, layer numbers and
 * bit masks. Each method that touches the table takes the lock for itself; GetMask goes through
 * NameToLayer name by name, so a change from another thread can fall between two lookups. An empty
 * string marks a layer without a name.
 */
#include "engine/physics/layer_mask.h"

#include <array>
#include <mutex>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/debug.h"

namespace engine {

namespace {
using NameTable = std::array<std::string, LayerMask::kLayerCount>;

NameTable BuiltInNames() {
  NameTable t;
  t[0] = "Default";
  t[1] = "TransparentFX";
  t[2] = "Ignore Raycast";
  t[4] = "Water";
  t[5] = "UI";
  return t;
}

struct Table {
  std::mutex mutex;
  NameTable names = BuiltInNames();
};
Table& Names() {
  static Table table;
  return table;
}
}  // namespace

int LayerMask::GetMask(std::initializer_list<std::string_view> layerNames) {
  int mask = 0;
  for (std::string_view name : layerNames) {
    const int layer = NameToLayer(name);
    if (layer < 0) {
      Debug::LogWarning(fmt::format("LayerMask.GetMask: no layer is named '{}'", name));
      continue;
    }
    // Shifting an unsigned 1 keeps layer 31 valid. "Default" and "UI" give 1 | 32 = 33.
    mask |= static_cast<int>(1u << layer);
  }
  return mask;
}

int LayerMask::NameToLayer(std::string_view layerName) {
  // Unnamed slots hold empty strings, so without this test "" would match the first of them, layer
  // 3 in the built-in table.
  if (layerName.empty()) return -1;
  Table& t = Names();
  std::lock_guard lock(t.mutex);
  for (int i = 0; i < kLayerCount; ++i)
    if (t.names[i] == layerName) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= kLayerCount) return {};
  Table& t = Names();
  std::lock_guard lock(t.mutex);
  return t.names[layer];
}

bool LayerMask::SetLayerName(int layer, std::string_view name) {
  if (layer < 0 || layer >= kLayerCount) {
    Debug::LogError(fmt::format("LayerMask.SetLayerName: layer {} is outside 0..31", layer));
    return false;
  }
  Table& t = Names();
  std::lock_guard lock(t.mutex);
  t.names[layer] = std::string(name);
  return true;
}

bool LayerMask::LoadLayerNames(const nlohmann::json& document, std::string_view source) {
  // Filled in full before the shared table is touched, so a failure half-way changes nothing.
  // Layers the document leaves out end up unnamed, built-in ones included.
  NameTable names;
  auto fail = [&](const std::string& what) {
    Debug::LogError(fmt::format("{}: layer names: {}", source, what));
    return false;
  };
  if (document.is_array()) {
    if (document.size() > kLayerCount)
      return fail(fmt::format("{} entries, at most {} layers exist", document.size(), kLayerCount));
    for (std::size_t i = 0; i < document.size(); ++i) {
      if (!document[i].is_string()) return fail(fmt::format("entry {} is not a text", i));
      names[i] = document[i].get<std::string>();
    }
  } else if (document.is_object()) {
    for (const auto& [key, value] : document.items()) {
      int layer = -1;
      try {
        std::size_t used = 0;
        layer = std::stoi(key, &used);
        // stoi stops at the first character that is no digit: "8x" uses 1 of 2 characters and is
        // refused. A key without a leading number throws instead.
        if (used != key.size()) layer = -1;
      } catch (const std::exception&) {
        layer = -1;
      }
      if (layer < 0 || layer >= kLayerCount)
        return fail(fmt::format("key '{}' is not a layer number 0..31", key));
      if (!value.is_string()) return fail(fmt::format("layer {} is not a text", key));
      names[layer] = value.get<std::string>();
    }
  } else {
    return fail("expected an array of names or an object of layer numbers to names");
  }
  for (int i = 0; i < kLayerCount; ++i) {
    // Many layers may be unnamed; only real names must be unique.
    if (names[i].empty()) continue;
    for (int j = 0; j < i; ++j)
      if (names[j] == names[i])
        return fail(fmt::format("layers {} and {} are both named '{}'", j, i, names[i]));
  }
  Table& t = Names();
  std::lock_guard lock(t.mutex);
  t.names = std::move(names);
  return true;
}

// Masks built earlier hold layer bits, not names, and do not change.
void LayerMask::ResetLayerNames() {
  Table& t = Names();
  std::lock_guard lock(t.mutex);
  t.names = BuiltInNames();
}

}  // namespace engine
