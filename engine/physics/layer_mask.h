#pragma once
// Layer names and masks. There are 32 layers; a mask has bit n set for layer n.
//
// The name table starts with the usual built-in layers (0 "Default", 1 "TransparentFX",
// 2 "Ignore Raycast", 4 "Water", 5 "UI") and is filled from the project's configuration with
// LoadLayerNames. It is process-wide: layer names are project settings, not per-engine state.
#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

struct LayerMask {
  static constexpr int kLayerCount = 32;

  int value = 0;

  LayerMask() = default;
  LayerMask(int mask) : value(mask) {}
  operator int() const { return value; }

  // Mask of the named layers; an unknown name adds nothing (and a warning is logged).
  static int GetMask(std::initializer_list<std::string_view> layerNames);
  template <class... Names>
  static int GetMask(const Names&... names) {
    return GetMask({std::string_view(names)...});
  }
  // Layer index of a name, or -1 when no layer has that name.
  static int NameToLayer(std::string_view layerName);
  // Name of a layer, or an empty string for an unnamed or out-of-range layer.
  static std::string LayerToName(int layer);

  // Names a layer (an empty name clears it). Layers outside 0..31 are refused with an error.
  static bool SetLayerName(int layer, std::string_view name);
  // Replaces the table from a configuration document: either an array of up to 32 names (index =
  // layer, "" for unused) or an object mapping layer numbers ("8") to names. A malformed document
  // is reported (naming `source` and the entry) and leaves the table unchanged.
  static bool LoadLayerNames(const nlohmann::json& document, std::string_view source);
  // Back to the built-in names.
  static void ResetLayerNames();
};

}  // namespace engine
