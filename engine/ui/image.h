#pragma once
// Images (a sprite from an atlas, by name) and raw images (a texture).
//
// Sprites are looked up through the canvas registry's SpriteProvider. A sprite or atlas that is
// missing logs one error naming it (once per name and image) and the image shows nothing until
// a sprite that exists is set. Without a provider names are taken as given.
#include <string>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/sprite_provider.h"

namespace engine {

class Image : public Graphic, public ILayoutElement {
 public:
  enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
  enum class FillMethod {
    Horizontal = 0,
    Vertical = 1,
    Radial90 = 2,
    Radial180 = 3,
    Radial360 = 4
  };

  const std::string& sprite() const { return sprite_; }
  const std::string& atlas() const { return atlas_; }
  // Sets the sprite by name (optionally from a named atlas); an empty name clears it.
  void SetSprite(std::string_view sprite, std::string_view atlas = {});
  // True when a sprite is set and was found (or no provider checks names).
  bool hasSprite() const { return visible_sprite_; }
  // False while the sprite is missing: nothing is drawn.
  bool isVisible() const { return sprite_.empty() || visible_sprite_; }
  const SpriteInfo& spriteInfo() const { return info_; }

  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;
  bool fillCenter = true;
  float fillAmount() const { return fill_amount_; }
  void SetFillAmount(float amount);

  // Size delta set to the sprite's pixel size.
  void SetNativeSize();

  // Layout: the sprite's size is the preferred size.
  void CalculateLayoutInputHorizontal() override {}
  void CalculateLayoutInputVertical() override {}
  float minWidth() const override { return 0; }
  float preferredWidth() const override { return visible_sprite_ ? info_.size.x : 0.0f; }
  float flexibleWidth() const override { return -1; }
  float minHeight() const override { return 0; }
  float preferredHeight() const override { return visible_sprite_ ? info_.size.y : 0.0f; }
  float flexibleHeight() const override { return -1; }
  int layoutPriority() const override { return 0; }

  void Fields(FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;

 private:
  void Resolve();
  std::string sprite_;
  std::string atlas_;
  SpriteInfo info_;
  bool visible_sprite_ = false;
  std::string reported_;  // the missing name already logged
  float fill_amount_ = 1.0f;
};

class RawImage : public Graphic {
 public:
  // Any UITexture; held by handle when it is an engine object.
  void SetTexture(UITexture* texture);
  UITexture* texture() const;
  glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, width, height
  void SetNativeSize();

  void Fields(FieldVisitor& visitor) override;

 private:
  Ref<Object> texture_object_;
  UITexture* texture_ = nullptr;
};

}  // namespace engine
