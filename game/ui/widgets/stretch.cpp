/*
 * Computes an image's size from its picture and an area and writes it to the image's rectangle.
 * Update asks HasChanged, and on a change Resize calls the subclass's DoStretch, which gets the
 * area from GetData, picks a size by its scale mode and passes it to Apply. The property setters
 * enter the same path at Resize. HasChanged also stores what it compared, so an extra call in
 * between would use up a change before Update sees it.
 */
#include "game/ui/widgets/stretch.h"

#include <cmath>

#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace game {

// [SECTION] Area -----------------------------------------------------------------------------

void Stretch::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("width", width_);
  v.Field("height", height_);
  v.Field("bounds", bounds_);
}

Stretch::Area Stretch::GetData(glm::vec2 picture) {
  // The parents are searched once, even when nothing is found, so the search is not repeated on
  // each re-size. A scaler that appears above the object later is not picked up.
  if (!scaler_searched_) {
    scaler_ = GetComponentInParent<engine::CanvasScaler>();
    scaler_searched_ = true;
  }
  // One read of the screen per re-size: this runs every frame for most images.
  const engine::ScreenState& screen = engine::Engine::Require().Service<engine::ScreenState>();
  const glm::vec2 screenSize(static_cast<float>(screen.width), static_cast<float>(screen.height));
  const engine::CanvasScaler* scaler = scaler_.Get();
  // Converts screen pixels to canvas units by height: with a reference height of 1080 on a 3840 x
  // 2160 screen the factor is 0.5 and the full width is 1920 units. Without a scaler, or with a
  // screen height of 0, pixels are used as they are.
  const float factor =
      scaler && screenSize.y > 0.0f ? scaler->referenceResolution.y / screenSize.y : 1.0f;
  const engine::RectTransform* bounds = bounds_.Get();
  // A bounds object takes precedence over the fixed width and height. Each axis then falls back to
  // the screen on its own, so a width of 300 with a height of 0 gives 300 by the full screen
  // height.
  glm::vec2 size = bounds ? bounds->rect().size() : glm::vec2(width_, height_);
  if (size.x <= 0.0f) size.x = screenSize.x * factor;
  if (size.y <= 0.0f) size.y = screenSize.y * factor;
  Area area;
  area.size = size;
  // The picture's height must not be 0 here; both DoStretch methods return before this call when a
  // side is 0 or less.
  area.aspect = picture.x / picture.y;
  area.areaAspect = size.x / size.y;
  return area;
}

// Keeps one side of the area and shortens the other. In a 200 x 100 area, a square picture gets
// 200 x 1 / 2 = 100 as its width, and a picture four times as wide as high gets 100 x 2 / 4 = 50
// as its height.
glm::vec2 Stretch::Fit(const Area& area) {
  glm::vec2 size = area.size;
  if (area.aspect < area.areaAspect)
    size.x = size.x * area.aspect / area.areaAspect;
  else
    size.y = size.y * area.areaAspect / area.aspect;
  return size;
}

void Stretch::Apply(glm::vec2 size) {
  engine::RectTransform* rect = engine::AsRectTransform(transform());
  if (!rect) return;
  // With both anchors on one point the size delta is the size itself; with anchors apart it would
  // be added to the distance between them.
  rect->SetAnchorMin({0.5f, 0.5f});
  rect->SetAnchorMax({0.5f, 0.5f});
  rect->SetSizeDelta({std::round(size.x), std::round(size.y)});
}

// [SECTION] Change detection -----------------------------------------------------------------

void Stretch::SetWidth(float width) {
  width_ = width;
  Resize();
}
void Stretch::SetHeight(float height) {
  height_ = height;
  Resize();
}
void Stretch::SetBounds(engine::RectTransform* bounds) {
  bounds_ = bounds;
  Resize();
}

void Stretch::Resize() {
  DoStretch();  // which does nothing without a picture
}

bool Stretch::HasChanged() {
  engine::RectTransform* bounds = bounds_.Get();
  const bool changed = !bounds || bounds != previous_bounds_.Get() || bounds->hasChanged;
  previous_bounds_ = bounds_;
  return changed;
}

void Stretch::Start() {
  // Stored first so that the first Update does not take the bounds object for a new one and
  // re-size again for that reason alone.
  previous_bounds_ = bounds_;
  Resize();
}

void Stretch::Update() {
  if (HasChanged()) Resize();
}

// [SECTION] Sprite image ---------------------------------------------------------------------

void StretchImage::Fields(engine::FieldVisitor& v) {
  Stretch::Fields(v);
  v.Field("scale", scale_);
}

void StretchImage::Awake() {
  image_ = GetComponent<engine::Image>();
}

void StretchImage::SetScale(ScaleMode mode) {
  scale_ = mode;
  Resize();
}

float StretchImage::targetWidth() const {
  const engine::Image* image = image_.Get();
  return image ? image->spriteInfo().size.x : 0.0f;
}
float StretchImage::targetHeight() const {
  const engine::Image* image = image_.Get();
  return image ? image->spriteInfo().size.y : 0.0f;
}

bool StretchImage::CanStretch() const {
  const engine::Image* image = image_.Get();
  return image && image->hasSprite() && targetWidth() > 0.0f && targetHeight() > 0.0f;
}

bool StretchImage::HasChanged() {
  // Called on its own line, not inside the final condition, so the base class stores the bounds
  // object even when the sprite has changed too.
  const bool changed = Stretch::HasChanged();
  // Compared and kept every frame, whatever the area did (copied only when it differs).
  const engine::Image* image = image_.Get();
  const bool set = image && image->hasSprite();
  // A sprite is known by its name and atlas together, so the same name from another atlas counts
  // as a change.
  const bool spriteChanged =
      set && (image->sprite() != previous_sprite_ || image->atlas() != previous_atlas_);
  // Forgets the last sprite once the image has none, so that setting the same one again counts as
  // a change and re-sizes.
  if (!set) {
    previous_sprite_.clear();
    previous_atlas_.clear();
  } else if (spriteChanged) {
    previous_sprite_ = image->sprite();
    previous_atlas_ = image->atlas();
  }
  return changed || spriteChanged;
}

void StretchImage::DoStretch() {
  const engine::Image* image = image_.Get();
  if (!image || !image->hasSprite()) return;
  const glm::vec2 picture = image->spriteInfo().size;
  // A side of 0 would give an aspect of 0 or a division by zero. The rectangle keeps its previous
  // size in this case.
  if (picture.x <= 0.0f || picture.y <= 0.0f) return;
  const Area area = GetData(picture);
  Apply(scale_ == ScaleMode::ScaleToFit ? Fit(area) : area.size);
}

// [SECTION] Raw image ------------------------------------------------------------------------

void StretchRawImage::Fields(engine::FieldVisitor& v) {
  Stretch::Fields(v);
  v.Field("scale", scale_);
  v.Field("cropPivot", crop_pivot_);
  v.Field("uvOffset", uv_offset_);
}

void StretchRawImage::Awake() {
  image_ = GetComponent<engine::RawImage>();
}

void StretchRawImage::SetScale(ScaleMode mode) {
  scale_ = mode;
  Resize();
}
void StretchRawImage::SetCropPivot(CropPivots pivot) {
  crop_pivot_ = pivot;
  Resize();
}
void StretchRawImage::SetUvOffset(glm::vec2 offset) {
  uv_offset_ = offset;
  Resize();
}

engine::UITexture* StretchRawImage::texture() const {
  const engine::RawImage* image = image_.Get();
  return image ? image->texture() : nullptr;
}

float StretchRawImage::targetWidth() const {
  const engine::UITexture* t = texture();
  return t ? static_cast<float>(t->width()) : 0.0f;
}
float StretchRawImage::targetHeight() const {
  const engine::UITexture* t = texture();
  return t ? static_cast<float>(t->height()) : 0.0f;
}

bool StretchRawImage::CanStretch() const {
  return texture() && targetWidth() > 0.0f && targetHeight() > 0.0f;
}

bool StretchRawImage::HasChanged() {
  // Without an image there is nothing to size, so the base check, which reports a change on every
  // call without bounds, is skipped.
  if (!image_) return false;
  const bool changed = Stretch::HasChanged();
  const engine::UITexture* t = texture();
  const bool textureChanged = t && t != previous_texture_;
  // Kept for comparison only and never dereferenced. A null texture is stored as well, so the same
  // texture coming back counts as a change.
  previous_texture_ = t;
  return changed || textureChanged;
}

// Crops one axis and leaves the other whole, so only the row of the pivot matters for a taller
// picture and only the column for a wider one. A 100 x 200 picture in a square area shows half its
// height: y is 0.5 for the top row, 0.25 for the middle and 0 for the bottom.
glm::vec4 StretchRawImage::CropRect(const Area& area, CropPivots pivot, glm::vec2 offset) {
  // Relies on CropPivots being numbered row by row, three to a row: Right is 5, which gives column
  // 2 and row 1.
  const int column = static_cast<int>(pivot) % 3;  // 0 left, 1 middle, 2 right
  const int row = static_cast<int>(pivot) / 3;     // 0 top, 1 middle, 2 bottom
  glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};
  if (area.aspect < area.areaAspect) {
    // Relatively taller picture: a band of its height.
    const float h = area.aspect / area.areaAspect;
    uv.w = h;
    uv.y = row == 0 ? 1.0f - h : row == 1 ? (1.0f - h) / 2.0f : 0.0f;
  } else {
    // Relatively wider: a band of its width.
    const float w = area.areaAspect / area.aspect;
    uv.z = w;
    uv.x = column == 0 ? 0.0f : column == 1 ? (1.0f - w) / 2.0f : 1.0f - w;
  }
  // The offset is added after the pivot and is not clamped, so the crop can reach outside the 0 to
  // 1 range.
  uv.x += offset.x;
  uv.y += offset.y;
  return uv;
}

void StretchRawImage::DoStretch() {
  engine::RawImage* image = image_.Get();
  const engine::UITexture* t = image ? image->texture() : nullptr;
  if (!t || t->width() <= 0 || t->height() <= 0) return;
  const Area area = GetData({static_cast<float>(t->width()), static_cast<float>(t->height())});
  glm::vec2 size = area.size;
  glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};
  if (scale_ == ScaleMode::ScaleToFit)
    size = Fit(area);
  else if (scale_ == ScaleMode::ScaleAndCrop)
    uv = CropRect(area, crop_pivot_, uv_offset_);
  // Written in every mode, so that leaving ScaleAndCrop brings back the whole texture. The pivot
  // and the offset count in that mode only.
  image->uvRect = uv;
  Apply(size);
}

}  // namespace game
