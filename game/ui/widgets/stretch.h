#pragma once
// Sizes a UI image so that its picture fills, fits or is cropped into an area: the rectangle of
// a bounds object, a fixed width and height, or the whole screen in canvas units (a size of 0 or
// less on an axis). The image's rectangle gets centred anchors and the size, to whole units.
//
// Every frame after the first the inputs are checked and the image re-sized only when the area,
// the bounds object or the picture changed. Without a bounds object (or with one whose changed
// flag, never cleared, is set) that is every frame. Setting a property re-sizes at once.
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/routine/mono_behaviour.h"

namespace engine {
class CanvasScaler;
class Image;
class RawImage;
class RectTransform;
class UITexture;
}  // namespace engine

namespace game {

class Stretch : public engine::MonoBehaviour {
 public:
  struct Area {
    glm::vec2 size{0.0f};
    float aspect = 1.0f;      // the picture's width / height
    float areaAspect = 1.0f;  // the area's width / height
  };
  float Width() const { return width_; }
  void SetWidth(float width);
  float Height() const { return height_; }
  void SetHeight(float height);
  engine::RectTransform* Bounds() const { return bounds_.Get(); }
  void SetBounds(engine::RectTransform* bounds);

  // The picture's size.
  virtual float targetWidth() const = 0;
  virtual float targetHeight() const = 0;
  virtual bool CanStretch() const = 0;
  virtual bool HasChanged();
  virtual void DoStretch() = 0;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  // The area in canvas units and both aspects, for a picture of that size.
  Area GetData(glm::vec2 picture);
  // The largest size of the picture's proportions that fits the area.
  static glm::vec2 Fit(const Area& area);
  // Centres the own rectangle's anchors and gives it the size, rounded.
  void Apply(glm::vec2 size);
  void Resize();

  void Start() override;
  void Update() override;

 private:
  float width_ = 0.0f;
  float height_ = 0.0f;
  engine::Ref<engine::RectTransform> bounds_;
  engine::Ref<engine::RectTransform> previous_bounds_;
  engine::Ref<engine::CanvasScaler> scaler_;
  bool scaler_searched_ = false;
};

class StretchImage : public Stretch {
 public:
  enum class ScaleMode { StretchToFill = 0, ScaleToFit = 1 };

  ScaleMode Scale() const { return scale_; }
  void SetScale(ScaleMode mode);

  float targetWidth() const override;
  float targetHeight() const override;
  bool CanStretch() const override;
  bool HasChanged() override;
  void DoStretch() override;
  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;

 private:
  ScaleMode scale_ = ScaleMode::ScaleToFit;
  engine::Ref<engine::Image> image_;
  std::string previous_sprite_;
  std::string previous_atlas_;
};

class StretchRawImage : public Stretch {
 public:
  enum class ScaleMode { StretchToFill = 0, ScaleAndCrop = 1, ScaleToFit = 2 };
  enum class CropPivots {
    TopLeft = 0,
    Top = 1,
    TopRight = 2,
    Left = 3,
    Center = 4,
    Right = 5,
    BottomLeft = 6,
    Bottom = 7,
    BottomRight = 8
  };

  ScaleMode Scale() const { return scale_; }
  void SetScale(ScaleMode mode);
  CropPivots CropPivot() const { return crop_pivot_; }
  void SetCropPivot(CropPivots pivot);
  glm::vec2 UvOffset() const { return uv_offset_; }
  void SetUvOffset(glm::vec2 offset);

  float targetWidth() const override;
  float targetHeight() const override;
  bool CanStretch() const override;
  bool HasChanged() override;
  void DoStretch() override;
  void Fields(engine::FieldVisitor& v) override;

  // The texture coordinates (x, y, width, height; origin bottom left) that show a crop of the
  // picture with the area's proportions.
  static glm::vec4 CropRect(const Area& area, CropPivots pivot, glm::vec2 offset);

 protected:
  void Awake() override;

 private:
  engine::UITexture* texture() const;

  ScaleMode scale_ = ScaleMode::ScaleToFit;
  CropPivots crop_pivot_ = CropPivots::Center;
  glm::vec2 uv_offset_{0.0f};
  engine::Ref<engine::RawImage> image_;
  const engine::UITexture* previous_texture_ = nullptr;
};

}  // namespace game
