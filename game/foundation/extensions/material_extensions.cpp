/*
 * Computes one grid cell as a texture rectangle and applies it to a material as offset and scale.
 */
#include "game/foundation/extensions/material_extensions.h"

#include "engine/render/material.h"

namespace game {

// Both counts must be non-zero. Row 0, column 1 of a 4 by 4 grid gives x 0.25, y 0.75 and size
// 0.25; row 3 gives y 0.
engine::Rect MaterialExtensions::GetSlice(int rowIndex, int colIndex, int rowCount, int colCount) {
  const float rows = static_cast<float>(rowCount), cols = static_cast<float>(colCount);
  return engine::Rect(static_cast<float>(colIndex) / cols,
                      1.0f - 1.0f / rows - static_cast<float>(rowIndex) / rows, 1.0f / cols,
                      1.0f / rows);
}

void MaterialExtensions::SetSlice(engine::Material& material, int rowIndex, int colIndex,
                                  int rowCount, int colCount) {
  const engine::Rect slice = GetSlice(rowIndex, colIndex, rowCount, colCount);
  material.SetTextureOffset(engine::Material::kMainTexture, {slice.x, slice.y});
  material.SetTextureScale(engine::Material::kMainTexture, {slice.width, slice.height});
}

}  // namespace game
