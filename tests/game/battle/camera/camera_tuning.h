#pragma once
// The camera tuning the camera tests frame with: a 50-degree tilt, a 40-degree field of view and
// a 20 x 40 arena bound.
#include "game/services/title_data.h"

namespace camera_testing {

inline game::CameraParams Tuning() {
  game::CameraParams p;
  p.Tilt = 50.0f;
  p.Fov = 40.0f;
  p.Smoothness = 0.3f;
  p.SpawnSmoothness = 1.0f;
  p.HeightFactor = 0.8f;
  p.MaxViewY = 30.0f;
  p.Margin = {2.0f, 2.0f};
  p.MinRectSize = 10.0f;
  p.RectBounds = {20.0f, 40.0f};
  return p;
}

}  // namespace camera_testing
