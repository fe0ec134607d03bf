/*
 * Enters the UI component classes into the shared ComponentRegistry, one Ensure call per class.
 */
#include "engine/ui/ui_components.h"

#include "engine/core/component_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace engine {

// The list is kept by hand: a new UI component class needs its own line here and its header
// included above. One header can supply several classes, as toggle.h does with Toggle and
// ToggleGroup. The call must come before templates or scenes that name these classes are loaded.
void RegisterUIComponents() {
  auto& r = ComponentRegistry::Instance();
  r.Ensure<RectTransform>();
  r.Ensure<Canvas>();
  r.Ensure<CanvasScaler>();
  r.Ensure<CanvasGroup>();
  r.Ensure<GraphicRaycaster>();
  r.Ensure<Image>();
  r.Ensure<RawImage>();
  r.Ensure<Text>();
  r.Ensure<Mask>();
  r.Ensure<RectMask2D>();
  r.Ensure<Button>();
  r.Ensure<Toggle>();
  r.Ensure<ToggleGroup>();
  r.Ensure<Slider>();
  r.Ensure<Scrollbar>();
  r.Ensure<ScrollRect>();
  r.Ensure<InputField>();
  r.Ensure<LayoutElement>();
  r.Ensure<HorizontalLayoutGroup>();
  r.Ensure<VerticalLayoutGroup>();
  r.Ensure<GridLayoutGroup>();
  r.Ensure<ContentSizeFitter>();
}

}  // namespace engine
