#pragma once
// Showing one cell of a sprite-sheet grid through a material's main texture offset and scale.
#include "engine/core/rect.h"

namespace engine {
class Material;
}

namespace game {

class MaterialExtensions {
 public:
  // The cell in texture coordinates (origin bottom left); row 0 is the top row.
  static engine::Rect GetSlice(int rowIndex, int colIndex, int rowCount, int colCount);
  static void SetSlice(engine::Material& material, int rowIndex, int colIndex, int rowCount,
                       int colCount);
};

}  // namespace game
