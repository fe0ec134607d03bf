/*
 * Turns layer names into numbers and masks and back through the engine's name table, with names
 * taking the path through numbers to a mask.
 */
#include "game/foundation/extensions/layer_mask_extensions.h"

#include "engine/physics/layer_mask.h"

namespace game {

// Keeps one entry per name in input order, so unknown names stay as -1 until LayersToMask skips
// them.
std::vector<int> LayerMaskExtensions::LayerNamesToLayers(std::span<const std::string> names) {
  std::vector<int> layers;
  layers.reserve(names.size());
  for (const auto& name : names) layers.push_back(engine::LayerMask::NameToLayer(name));
  return layers;
}

int LayerMaskExtensions::LayersToMask(std::span<const int> layers) {
  // Unsigned so that layer 31 can be shifted into the top bit; layers 0, 3 and -1 give 9.
  unsigned mask = 0;
  for (int layer : layers) {
    if (layer >= 0 && layer < 32) mask |= 1u << layer;
  }
  return static_cast<int>(mask);
}

int LayerMaskExtensions::LayersToMask(std::span<const std::string> names) {
  const std::vector<int> layers = LayerNamesToLayers(names);
  return LayersToMask(std::span<const int>(layers));
}

std::vector<std::string> LayerMaskExtensions::MaskToNames(int mask) {
  std::vector<std::string> names;
  for (int layer = 0; layer < 32; ++layer) {
    if ((static_cast<unsigned>(mask) & (1u << layer)) == 0) continue;
    std::string name = engine::LayerMask::LayerToName(layer);
    if (!name.empty()) names.push_back(std::move(name));
  }
  return names;
}

std::string LayerMaskExtensions::MaskToString(int mask, std::string_view delimiter) {
  std::string out;
  for (const auto& name : MaskToNames(mask)) {
    // Works as a first-item test because MaskToNames never returns an empty name.
    if (!out.empty()) out += delimiter;
    out += name;
  }
  return out;
}

}  // namespace game
