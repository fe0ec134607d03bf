/*
 * Resolves sprite names to sprite data for images, and holds a texture for raw images. Setting a
 * sprite looks it up at once, while a loaded name waits for OnEnable; the outcome is kept in one
 * visibility flag that the layout sizes and SetNativeSize depend on.
 */
#include "engine/ui/image.h"

#include <algorithm>

#include "engine/core/debug.h"
#include "engine/ui/canvas_registry.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void Image::SetSprite(std::string_view sprite, std::string_view atlas) {
  // Unchanged names return early only after a successful lookup, so setting a missing sprite again
  // retries it.
  if (sprite == sprite_ && atlas == atlas_ && (visible_sprite_ || sprite.empty())) return;
  sprite_ = sprite;
  atlas_ = atlas;
  Resolve();
  SetLayoutDirty();
}

void Image::Resolve() {
  info_ = SpriteInfo{};
  visible_sprite_ = false;
  if (sprite_.empty()) return;
  CanvasRegistry* registry = CanvasRegistry::Current();
  SpriteProvider* provider = registry ? registry->spriteProvider() : nullptr;
  if (!provider) {
    info_.name = sprite_;
    info_.atlas = atlas_;
    visible_sprite_ = true;
    return;
  }
  SpriteLookup found = provider->FindSprite(atlas_, sprite_, info_);
  if (found == SpriteLookup::Found) {
    visible_sprite_ = true;
    // Forgetting the last report lets the same name be logged again if it goes missing after this
    // success.
    reported_.clear();
    return;
  }
  std::string what = found == SpriteLookup::MissingAtlas
                         ? "sprite atlas '" + atlas_ + "'"
                         : "sprite '" + sprite_ + "'" +
                               (atlas_.empty() ? std::string() : " in atlas '" + atlas_ + "'");
  if (reported_ != what) {
    reported_ = what;
    Debug::LogError("Image '" + gameObject()->name() + "': missing " + what + "; nothing is shown",
                    this);
  }
  // The provider was given info_ to fill, so anything it left there on a miss is dropped.
  info_ = SpriteInfo{};
}

void Image::SetFillAmount(float amount) {
  fill_amount_ = std::clamp(amount, 0.0f, 1.0f);
}

void Image::SetNativeSize() {
  if (!visible_sprite_) return;
  if (auto* rt = rectTransform()) {
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(info_.size);
  }
}

void Image::OnEnable() {
  Graphic::OnEnable();
  if (!sprite_.empty() && !visible_sprite_) Resolve();
}

void Image::Fields(FieldVisitor& v) {
  Graphic::Fields(v);
  v.Field("sprite", sprite_);
  v.Field("atlas", atlas_);
  v.Field("imageType", type);
  v.Field("fillMethod", fillMethod);
  v.Field("fillAmount", fill_amount_);
  v.Field("fillOrigin", fillOrigin);
  v.Field("fillClockwise", fillClockwise);
  v.Field("preserveAspect", preserveAspect);
  v.Field("fillCenter", fillCenter);
  if (v.IsLoading()) {
    fill_amount_ = std::clamp(fill_amount_, 0.0f, 1.0f);
    // A loaded name has not been looked up yet; clearing the flag makes the next OnEnable resolve
    // it.
    visible_sprite_ = false;
  }
}

void RawImage::SetTexture(UITexture* texture) {
  texture_ = texture;
  texture_object_ = Ref<Object>(dynamic_cast<Object*>(texture));
}

UITexture* RawImage::texture() const {
  // The handle answers first; the raw pointer serves when the handle is null, as for a texture
  // that is not an engine object.
  if (!texture_object_.IsNull()) return dynamic_cast<UITexture*>(texture_object_.Get());
  return texture_;
}

void RawImage::SetNativeSize() {
  UITexture* t = texture();
  auto* rt = rectTransform();
  if (!t || !rt) return;
  rt->SetAnchorMax(rt->anchorMin());
  // Sized to the part shown: a 256 pixel wide texture with a uvRect width of 0.5 gives 128.
  rt->SetSizeDelta({t->width() * uvRect.z, t->height() * uvRect.w});
}

void RawImage::Fields(FieldVisitor& v) {
  Graphic::Fields(v);
  v.Field("uvRect", uvRect);
  v.Field("texture", texture_object_);
}

}  // namespace engine
