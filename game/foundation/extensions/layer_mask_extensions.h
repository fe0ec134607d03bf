#pragma once
// Layer masks (bit n for layer n, 0..31) from layer names or numbers, set operations, and the
// names of a mask's layers.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class LayerMaskExtensions {
 public:
  // -1 for a name that is no defined layer.
  static std::vector<int> LayerNamesToLayers(std::span<const std::string> names);
  // Numbers outside 0..31 set nothing.
  static int LayersToMask(std::span<const int> layers);
  static int LayersToMask(std::span<const std::string> names);
  static int Create(std::span<const int> layers) { return LayersToMask(layers); }
  static int Create(std::span<const std::string> names) { return LayersToMask(names); }
  static int Inverse(int mask) { return ~mask; }
  // True when the masks share at least one layer.
  static bool Contains(int mask, int other) { return (mask & other) != 0; }
  static bool Contains(int mask, std::span<const int> layers) {
    return Contains(mask, LayersToMask(layers));
  }
  static bool Contains(int mask, std::span<const std::string> names) {
    return Contains(mask, LayersToMask(names));
  }
  static int Add(int mask, int other) { return mask | other; }
  static int Add(int mask, std::span<const int> layers) { return Add(mask, LayersToMask(layers)); }
  static int Add(int mask, std::span<const std::string> names) {
    return Add(mask, LayersToMask(names));
  }
  static int Remove(int mask, int other) { return mask & ~other; }
  static int Remove(int mask, std::span<const int> layers) {
    return Remove(mask, LayersToMask(layers));
  }
  static int Remove(int mask, std::span<const std::string> names) {
    return Remove(mask, LayersToMask(names));
  }
  // Names of the set layers in ascending order; unnamed layers are left out.
  static std::vector<std::string> MaskToNames(int mask);
  static std::string MaskToString(int mask, std::string_view delimiter = ", ");
};

}  // namespace game
