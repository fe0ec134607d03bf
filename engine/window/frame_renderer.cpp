/*
 * Runs a frame from start to end: the cameras' worlds go through the scene drawer into world_ and
 * on to the device, then the canvases go through ui_ in the same way. Both lists are members that
 * are refilled, world_ once per camera and ui_ once per frame. The counters in stats_ start from
 * zero with each Draw. A screenshot reads the device's pixels back, so it needs a finished Draw of
 * the same size before it.
 */
#include "engine/window/frame_renderer.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/file_io.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/runtime/engine.h"

namespace engine {

// canvas_ keeps a reference to glyphs_, so glyphs_ has to stay declared before it. device_ creates
// its GL objects while it is constructed, so a GL context must be current by then.
FrameRenderer::FrameRenderer(Engine& engine)
    : engine_(engine),
      glyphs_((std::filesystem::path(engine.def().assetsPath) / "fonts").string()),
      canvas_(engine, glyphs_),
      scene_(engine) {}

void FrameRenderer::Draw(int width, int height) {
  engine_.MakeCurrent();
  stats_ = {};
  const Rect screen(0, 0, static_cast<float>(width), static_cast<float>(height));
  const auto& cameras = Camera::allCameras();
  // The screen is cleared first unless its first camera clears all of it anyway (a full-screen
  // clear costs a software rasteriser as much as a large shape).
  auto coversScreen = [&](const Camera* c) {
    Rect r = c->pixelRect();
    return c->clearFlags() != CameraClearFlags::Nothing &&
           c->clearFlags() != CameraClearFlags::Depth && r.x <= 0.0f && r.y <= 0.0f &&
           r.xMax() >= screen.width && r.yMax() >= screen.height;
  };
  // Cameras with a target texture are passed over here, since they leave the screen's pixels
  // alone.
  auto onScreen = std::find_if(cameras.begin(), cameras.end(),
                               [](const Camera* c) { return !c->targetTexture(); });
  if (onScreen == cameras.end() || !coversScreen(*onScreen)) {
    device_.BindTarget(nullptr, width, height, screen);
    device_.Clear(true, true, {0.0f, 0.0f, 0.0f, 1.0f});
  }
  for (Camera* camera : cameras) {
    RenderTexture* target = camera->targetTexture().get();
    Rect viewport = camera->pixelRect();
    device_.BindTarget(target, width, height, viewport);
    CameraClearFlags flags = camera->clearFlags();
    Color bg = camera->backgroundColor();
    // With the Depth flag only depth is cleared, so the camera draws over the colours that earlier
    // ones left; with Nothing both stay.
    device_.Clear(flags == CameraClearFlags::Skybox || flags == CameraClearFlags::SolidColor,
                  flags != CameraClearFlags::Nothing, {bg.r, bg.g, bg.b, 1.0f});
    scene_.Build(*camera, world_);
    device_.DrawScene(world_, camera->projectionMatrix() * camera->worldToCameraMatrix(),
                      camera->transform()->position());
    ++stats_.cameras;
    stats_.sceneDraws += world_.size();
  }
  canvas_.Build(ui_, {static_cast<float>(width), static_cast<float>(height)});
  device_.DrawUI(ui_, width, height);
  stats_.uiTriangles = ui_.triangleCount();
  stats_.uiBatches = ui_.batches().size();
  device_.EndFrame();
}

bool FrameRenderer::SaveScreenshot(const std::string& path, int width, int height,
                                   std::string* error) {
  std::vector<std::uint8_t> pixels = device_.ReadPixels(width, height);
  // The window has no transparency: what is shown is opaque.
  for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  Texture2D image(width, height, TextureFormat::RGBA32, false);
  if (!image.LoadRawTextureData(pixels)) {
    if (error) *error = "the frame could not be read back";
    return false;
  }
  std::vector<std::uint8_t> png = image.EncodeToPNG();
  std::error_code ec;
  std::filesystem::path p(path);
  // With ec passed in, a folder that cannot be made throws no exception here.
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
  return WriteFileAtomic(
      path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), error);
}

}  // namespace engine
