/*
 * Plain value carriers derived from engine::FieldAnnotation: the type tells which annotation it
 * is, and the members hold its parameters. The constructors only store what they are given,
 * without checking or ordering it, so acting on the values is left to whoever receives the
 * annotation.
 */
#pragma once
// Field annotations for tools that describe components (the field schema dump, inspectors).
// A component passes them to the field visitor just before the field they describe:
//   v.Annotate(RenameAttribute("Data")); v.Field("dataPath", dataPath_);
// They change nothing at run time.
#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/field_visitor.h"
#include "engine/core/rect.h"
#include "engine/net/web_request.h"
#include "engine/render/texture.h"

namespace game {

struct RenameAttribute : engine::FieldAnnotation {
  std::string label;
  explicit RenameAttribute(std::string l) : label(std::move(l)) {}
};

struct HeaderAttribute : engine::FieldAnnotation {
  std::string header;
  explicit HeaderAttribute(std::string h) : header(std::move(h)) {}
};

struct SpaceAttribute : engine::FieldAnnotation {
  float height = 8.0f;
  SpaceAttribute() = default;
  explicit SpaceAttribute(float h) : height(h) {}
};

struct TooltipAttribute : engine::FieldAnnotation {
  std::string tooltip;
  explicit TooltipAttribute(std::string t) : tooltip(std::move(t)) {}
};

// Carries no data: its presence is the whole message, as with NonNegativeAttribute.
struct ReadOnlyAttribute : engine::FieldAnnotation {};

// Has no default constructor, so both bounds must be stated. They are stored as passed, even if
// min exceeds max.
struct IntRangeAttribute : engine::FieldAnnotation {
  int min;
  int max;
  IntRangeAttribute(int mn, int mx) : min(mn), max(mx) {}
};

struct NonNegativeAttribute : engine::FieldAnnotation {};

// enumName stays empty when the default constructor is used.
struct EnumFlagAttribute : engine::FieldAnnotation {
  std::string enumName;
  EnumFlagAttribute() = default;
  explicit EnumFlagAttribute(std::string name) : enumName(std::move(name)) {}
};

// Each longer constructor adds one trailing parameter, and whatever is not passed keeps the member
// default below. AngleAttribute(0, 360), for example, still has an empty unit, showValue true and
// a knobSize of 32. A new member therefore needs a default here, or the shorter constructors leave
// it unset.
struct AngleAttribute : engine::FieldAnnotation {
  float min = -1.0f;
  float max = -1.0f;
  std::string unit;
  glm::vec4 backgroundColor{0.5f, 0.5f, 0.5f, 1.0f};
  glm::vec4 activeColor{1.0f, 0.0f, 0.0f, 1.0f};
  bool showValue = true;
  float knobSize = 32.0f;

  AngleAttribute() = default;
  AngleAttribute(float mn, float mx) : min(mn), max(mx) {}
  AngleAttribute(float mn, float mx, std::string u) : min(mn), max(mx), unit(std::move(u)) {}
  AngleAttribute(float mn, float mx, std::string u, glm::vec4 bg)
      : min(mn), max(mx), unit(std::move(u)), backgroundColor(bg) {}
  AngleAttribute(float mn, float mx, std::string u, glm::vec4 bg, glm::vec4 active)
      : min(mn), max(mx), unit(std::move(u)), backgroundColor(bg), activeColor(active) {}
  AngleAttribute(float mn, float mx, std::string u, glm::vec4 bg, glm::vec4 active, bool show)
      : min(mn),
        max(mx),
        unit(std::move(u)),
        backgroundColor(bg),
        activeColor(active),
        showValue(show) {}
  AngleAttribute(float mn, float mx, std::string u, glm::vec4 bg, glm::vec4 active, bool show,
                 float knob)
      : min(mn),
        max(mx),
        unit(std::move(u)),
        backgroundColor(bg),
        activeColor(active),
        showValue(show),
        knobSize(knob) {}
};

// Copies share the request and the texture through their shared pointers, while position, expiry
// and scale belong to each copy.
struct PreviewTextureAttribute : engine::FieldAnnotation {
  static constexpr std::int64_t kTicksPerSecond = 10'000'000;  // 100 ns ticks
  engine::Rect lastPosition{};
  // Counted in ticks: 600 s is 6,000,000,000, which needs the 64-bit type.
  std::int64_t expire = 600 * kTicksPerSecond;
  float scalePercent = 0.0f;
  // The preview's download and the texture it gave, kept by the tool that draws the preview.
  std::shared_ptr<engine::WebRequest> www;
  std::shared_ptr<engine::Texture2D> cached;

  PreviewTextureAttribute() = default;
  // Takes whole seconds and widens them before multiplying: 300 s gives 3,000,000,000 ticks, more
  // than a 32-bit int holds.
  PreviewTextureAttribute(int expireSeconds, float scale)
      : expire(static_cast<std::int64_t>(expireSeconds) * kTicksPerSecond), scalePercent(scale) {}
};

}  // namespace game
