/*
 * Gathers a group's children, turns their sizes into the group's own layout input, then places
 * them in a row, a column or a grid. The horizontal calculation must come first: it refills
 * `children_`, which the vertical calculation and both placing passes reuse. Rows and columns
 * share one pair of routines, which keeps the measured child sizes per axis between calculating
 * and placing. The grid works with fixed cells and sets no positions until its vertical pass.
 * Padding and alignment are handled by the common base.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/ui/interface_cast.h"
#include "engine/ui/rect_transform.h"

namespace engine {

// [SECTION] LayoutGroup ----------------------------------------------------------------------

RectTransform* LayoutGroup::rectTransform() const {
  return AsRectTransform(transform());
}

void LayoutGroup::SetDirty() {
  if (auto* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rt);
}
void LayoutGroup::SetPadding(RectOffset p) {
  padding_ = p;
  SetDirty();
}
void LayoutGroup::SetChildAlignment(TextAnchor a) {
  child_alignment_ = a;
  SetDirty();
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
  // Rebuilt from scratch in the order of the transform's children. A child activated afterwards is
  // not placed until the next horizontal calculation.
  children_.clear();
  RectTransform* self = rectTransform();
  if (!self) return;
  for (Transform* t : self->children()) {
    RectTransform* r = AsRectTransform(t);
    if (!r || !r->gameObject()->activeInHierarchy()) continue;
    bool ignored = false;
    for (Component* c : r->gameObject()->components()) {
      auto* ig = InterfaceCast<ILayoutIgnorer>(c);
      auto* b = InterfaceCast<Behaviour>(c);
      // An ignorer counts only while it is enabled, so disabling a LayoutElement brings its object
      // back into the group.
      if (ig && ig->ignoreLayout() && (!b || b->isActiveAndEnabled())) {
        ignored = true;
        break;
      }
    }
    if (!ignored) children_.push_back(r);
  }
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
  // Index 0 is width, 1 is height. The groups pass min and preferred with padding included, and
  // the placing pass relies on that when it compares them with the full rect size.
  total_min_[axis] = min;
  total_preferred_[axis] = preferred;
  total_flexible_[axis] = flexible;
}

// Depends on the TextAnchor values running row by row through a 3 by 3 grid. Value 5 gives 5 % 3 =
// 2, so 1.0 (right) horizontally, and 5 / 3 = 1, so 0.5 (middle) vertically.
float LayoutGroup::GetAlignmentOnAxis(int axis) const {
  int a = static_cast<int>(child_alignment_);
  return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

// Adds the padding itself, so callers must pass the content size without it. With width 200,
// padding 10 on both sides, content 100 and centred alignment, the surplus is 80 and the start 10
// + 40 = 50. A negative surplus is not clamped: centred content that is too big spills over at
// both ends.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
  float required = requiredSpaceWithoutPadding +
                   static_cast<float>(axis == 0 ? padding_.horizontal() : padding_.vertical());
  float available = rectTransform()->rect().size()[axis];
  float surplus = available - required;
  return static_cast<float>(axis == 0 ? padding_.left : padding_.top) +
         surplus * GetAlignmentOnAxis(axis);
}

// `pos` is an inset from the left or top edge, so on the vertical axis it grows downwards.
void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) const {
  child->SetInsetAndSizeFromParentEdge(
      axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}

// For children whose size the group does not control: the current sizeDelta is passed back, so
// only the position is decided here.
void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) const {
  SetChildAlongAxis(child, axis, pos, child->sizeDelta()[axis]);
}

void LayoutGroup::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("padding", padding_);
  v.Field("childAlignment", child_alignment_);
}

// [SECTION] Horizontal and vertical ----------------------------------------------------------

void HorizontalOrVerticalLayoutGroup::SetSpacing(float s) {
  spacing_ = s;
  SetDirty();
}

HorizontalOrVerticalLayoutGroup::Sizes HorizontalOrVerticalLayoutGroup::ChildSizes(
    RectTransform* child, int axis) const {
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  Sizes s;
  // An uncontrolled child enters with its current sizeDelta as both min and preferred, so its cell
  // does not shrink when space is short.
  if (!control) {
    s.min = child->sizeDelta()[axis];
    s.preferred = s.min;
    s.flexible = 0;
  } else {
    s.min = LayoutUtility::GetMinSize(child, axis);
    s.preferred = LayoutUtility::GetPreferredSize(child, axis);
    s.flexible = LayoutUtility::GetFlexibleSize(child, axis);
  }
  // This applies to uncontrolled children too: their cell takes spare space while the child keeps
  // its size and is aligned inside the cell.
  if (expand) s.flexible = std::max(s.flexible, 1.0f);
  return s;
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
  float padding = static_cast<float>(axis == 0 ? padding_.horizontal() : padding_.vertical());
  float totalMin = padding, totalPreferred = padding, totalFlexible = 0;
  // False when `axis` is the direction the children follow one another in: axis 0 for a row, axis
  // 1 for a column. Sizes add up in that direction; across it the largest child decides.
  bool alongOtherAxis = isVertical ^ (axis == 1);
  // Filled in the order of `children_`, so that index i means the same child when placing.
  auto& sizes = sizes_[axis];
  sizes.clear();
  sizes.reserve(children_.size());
  for (RectTransform* child : children_) {
    Sizes s = ChildSizes(child, axis);
    sizes.push_back(s);
    if (alongOtherAxis) {
      totalMin = std::max(s.min + padding, totalMin);
      totalPreferred = std::max(s.preferred + padding, totalPreferred);
      totalFlexible = std::max(s.flexible, totalFlexible);
    } else {
      totalMin += s.min + spacing_;
      totalPreferred += s.preferred + spacing_;
      totalFlexible += s.flexible;
    }
  }
  // Each child added one spacing, which is one too many. Min sizes 30 and 50 with spacing 10 and
  // padding 20 give 20 + 40 + 60 - 10 = 110. An empty group keeps just its padding.
  if (!alongOtherAxis && !children_.empty()) {
    totalMin -= spacing_;
    totalPreferred -= spacing_;
  }
  totalPreferred = std::max(totalMin, totalPreferred);
  SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
  float size = rectTransform()->rect().size()[axis];
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  float alignment = GetAlignmentOnAxis(axis);
  bool alongOtherAxis = isVertical ^ (axis == 1);
  auto& sizes = sizes_[axis];
  // Sizes whose count differs from the children's cannot be matched by index, so they are measured
  // again.
  if (sizes.size() != children_.size()) {
    sizes.clear();
    for (RectTransform* c : children_) sizes.push_back(ChildSizes(c, axis));
  }
  if (alongOtherAxis) {
    float inner =
        size - static_cast<float>(axis == 0 ? padding_.horizontal() : padding_.vertical());
    for (std::size_t i = 0; i < children_.size(); ++i) {
      const Sizes& s = sizes[i];
      // A flexible child may fill the inner space, others stop at preferred. For size 200, inner
      // 180, min 50 and preferred 100 the result is 100, or 180 if flexible. The inner max keeps
      // the upper bound from falling below min, which std::clamp requires; a child whose min
      // exceeds the inner space overflows.
      float required =
          std::clamp(inner, s.min, std::max(s.min, s.flexible > 0 ? size : s.preferred));
      float start = GetStartOffset(axis, required);
      if (control) {
        SetChildAlongAxis(children_[i], axis, start, required);
      } else {
        // Aligns the child at its own size within the cell: cell 100, child 60 and alignment 0.5
        // shift it by 20.
        float offsetInCell = (required - children_[i]->sizeDelta()[axis]) * alignment;
        SetChildAlongAxis(children_[i], axis, start + offsetInCell);
      }
    }
    return;
  }
  float pos = static_cast<float>(axis == 0 ? padding_.left : padding_.top);
  float flexMultiplier = 0;
  float surplus = size - totalPreferred(axis);
  if (surplus > 0) {
    // Spare space either moves the whole run or widens the cells, not both. With no flexible child
    // the run is aligned; the padding is subtracted because GetStartOffset adds it again.
    // Otherwise a surplus of 90 over flexible values 1 and 2 gives a multiplier of 30, so the
    // cells gain 30 and 60.
    if (totalFlexible(axis) == 0)
      pos = GetStartOffset(
          axis, totalPreferred(axis) -
                    static_cast<float>(axis == 0 ? padding_.horizontal() : padding_.vertical()));
    else if (totalFlexible(axis) > 0)
      flexMultiplier = surplus / totalFlexible(axis);
  }
  float minMaxLerp = 0;
  // Says how far the cells grow from min towards preferred. Totals of 100 and 200 in a size of 150
  // give 0.5, so a child with min 40 and preferred 80 gets 60. Below the total min it stays 0 and
  // the children overflow. Equal totals are left out to avoid dividing by zero.
  if (totalMin(axis) != totalPreferred(axis))
    minMaxLerp =
        std::clamp((size - totalMin(axis)) / (totalPreferred(axis) - totalMin(axis)), 0.0f, 1.0f);
  for (std::size_t i = 0; i < children_.size(); ++i) {
    const Sizes& s = sizes[i];
    float childSize = s.min + (s.preferred - s.min) * minMaxLerp + s.flexible * flexMultiplier;
    if (control) {
      SetChildAlongAxis(children_[i], axis, pos, childSize);
    } else {
      float offsetInCell = (childSize - children_[i]->sizeDelta()[axis]) * alignment;
      SetChildAlongAxis(children_[i], axis, pos + offsetInCell);
    }
    // Advances by the cell, not by the child's own size, so an uncontrolled child does not shift
    // those after it.
    pos += childSize + spacing_;
  }
}

void HorizontalOrVerticalLayoutGroup::Fields(FieldVisitor& v) {
  LayoutGroup::Fields(v);
  v.Field("spacing", spacing_);
  v.Field("childForceExpandWidth", childForceExpandWidth);
  v.Field("childForceExpandHeight", childForceExpandHeight);
  v.Field("childControlWidth", childControlWidth);
  v.Field("childControlHeight", childControlHeight);
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
  // Must precede CalcAlongAxis, which reads the children gathered here.
  LayoutGroup::CalculateLayoutInputHorizontal();
  CalcAlongAxis(0, false);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() {
  CalcAlongAxis(1, false);
}
void HorizontalLayoutGroup::SetLayoutHorizontal() {
  SetChildrenAlongAxis(0, false);
}
void HorizontalLayoutGroup::SetLayoutVertical() {
  SetChildrenAlongAxis(1, false);
}

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  // With `isVertical` true, axis 0 is the cross direction: the widest child sets the width.
  CalcAlongAxis(0, true);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() {
  CalcAlongAxis(1, true);
}
void VerticalLayoutGroup::SetLayoutHorizontal() {
  SetChildrenAlongAxis(0, true);
}
void VerticalLayoutGroup::SetLayoutVertical() {
  SetChildrenAlongAxis(1, true);
}

// [SECTION] Grid -----------------------------------------------------------------------------

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  int count = static_cast<int>(children_.size());
  int minColumns = 0, preferredColumns = 0;
  int n = std::max(1, constraintCount);
  if (constraint == Constraint::FixedColumnCount) {
    minColumns = preferredColumns = n;
  } else if (constraint == Constraint::FixedRowCount) {
    // The small subtraction keeps float error from adding a column to an exact division: 6
    // children in 3 rows give 2 columns, 7 give 3.
    minColumns = preferredColumns =
        static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(n) - 0.001f));
  } else {
    minColumns = 1;
    // Prefers a roughly square grid: 7 children have a root of about 2.65, so 3 columns.
    preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
  }
  float pad = static_cast<float>(padding_.horizontal());
  // One spacing is taken off because n columns have n - 1 gaps. The flexible value -1 means unset.
  SetLayoutInputForAxis(
      pad + (cellSize.x + spacing.x) * static_cast<float>(minColumns) - spacing.x,
      pad + (cellSize.x + spacing.x) * static_cast<float>(preferredColumns) - spacing.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
  int count = static_cast<int>(children_.size());
  int n = std::max(1, constraintCount);
  int minRows = 0;
  if (constraint == Constraint::FixedColumnCount) {
    minRows =
        static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(n) - 0.001f));
  } else if (constraint == Constraint::FixedRowCount) {
    minRows = n;
  } else {
    // Needs the width set by the horizontal pass. With width 340, padding 20, cell 100 and spacing
    // 10, (340 - 20 + 10) / 110 gives 3 columns, so 7 children need 3 rows. A step of zero or less
    // would break the division, so the columns then count as unlimited.
    float width = rectTransform()->rect().width;
    float step = cellSize.x + spacing.x;
    int cellCountX =
        step <= 0
            ? INT_MAX
            : std::max(
                  1, static_cast<int>(std::floor(
                         (width - static_cast<float>(padding_.horizontal()) + spacing.x + 0.001f) /
                         step)));
    minRows =
        static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(cellCountX)));
  }
  float space = static_cast<float>(padding_.vertical()) +
                (cellSize.y + spacing.y) * static_cast<float>(minRows) - spacing.y;
  SetLayoutInputForAxis(space, space, -1, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
  int count = static_cast<int>(children_.size());
  if (axis == 0) {
    // Sizes first; positions once both axes are known.
    for (RectTransform* c : children_) {
      // Both anchors sit on the parent's top left corner, so sizeDelta is the cell's plain size
      // and does not stretch with the parent.
      c->SetAnchorMin({0, 1});
      c->SetAnchorMax({0, 1});
      c->SetSizeDelta(cellSize);
    }
    return;
  }
  // The clamps below use `count` as upper bound and 1 as lower, so it must be at least 1.
  if (count == 0) return;
  Rect r = rectTransform()->rect();
  int n = std::max(1, constraintCount);
  int cellCountX = 1, cellCountY = 1;
  // Counts the cells that fit, at least one even when the space is too small. `space` is added
  // once because the last cell needs no gap after it.
  auto fit = [&](float avail, int pad, float cell, float space) {
    float step = cell + space;
    if (step <= 0) return INT_MAX;
    return std::max(
        1, static_cast<int>(std::floor((avail - static_cast<float>(pad) + space + 0.001f) / step)));
  };
  if (constraint == Constraint::FixedColumnCount) {
    cellCountX = n;
    // Rounds up for a partly filled last row: 7 children in 3 columns give 2 + 1 = 3 rows.
    if (count > cellCountX) cellCountY = count / cellCountX + (count % cellCountX > 0 ? 1 : 0);
  } else if (constraint == Constraint::FixedRowCount) {
    cellCountY = n;
    if (count > cellCountY) cellCountX = count / cellCountY + (count % cellCountY > 0 ? 1 : 0);
  } else {
    cellCountX = fit(r.width, padding_.horizontal(), cellSize.x, spacing.x);
    cellCountY = fit(r.height, padding_.vertical(), cellSize.y, spacing.y);
  }
  // Splits the corner into two flags: the remainder mirrors the columns, the quotient mirrors the
  // rows.
  int cornerX = static_cast<int>(startCorner) % 2;
  int cornerY = static_cast<int>(startCorner) / 2;
  int perMain, actualX, actualY;
  auto ceilDiv = [](int a, int b) { return (a + b - 1) / b; };
  if (startAxis == Axis::Horizontal) {
    // `perMain` is the number of cells in one line before the next begins. Limiting it to `count`
    // makes a short single line align by the cells it uses, not by all that would fit.
    perMain = std::clamp(cellCountX, 1, count);
    actualX = perMain;
    actualY = std::clamp(cellCountY, 1, ceilDiv(count, perMain));
  } else {
    perMain = std::clamp(cellCountY, 1, count);
    actualY = perMain;
    actualX = std::clamp(cellCountX, 1, ceilDiv(count, perMain));
  }
  // Size of the used block without padding, as GetStartOffset expects: 3 cells of 100 with 2 gaps
  // of 10 make 320.
  glm::vec2 required{
      static_cast<float>(actualX) * cellSize.x + static_cast<float>(actualX - 1) * spacing.x,
      static_cast<float>(actualY) * cellSize.y + static_cast<float>(actualY - 1) * spacing.y};
  glm::vec2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
  for (int i = 0; i < count; ++i) {
    int px, py;
    // With 3 cells per line, child 5 lands in column 2, row 1 when lines run horizontally, and in
    // column 1, row 2 when they run vertically.
    if (startAxis == Axis::Horizontal) {
      px = i % perMain;
      py = i / perMain;
    } else {
      px = i / perMain;
      py = i % perMain;
    }
    // Mirrors within the used block, not the whole rect: of 3 columns, column 0 becomes 2.
    if (cornerX == 1) px = actualX - 1 - px;
    if (cornerY == 1) py = actualY - 1 - py;
    RectTransform* c = children_[static_cast<std::size_t>(i)];
    // Both axes are written here, since the pass for axis 0 set only anchors and sizes.
    SetChildAlongAxis(c, 0, start.x + (cellSize.x + spacing.x) * static_cast<float>(px),
                      cellSize.x);
    SetChildAlongAxis(c, 1, start.y + (cellSize.y + spacing.y) * static_cast<float>(py),
                      cellSize.y);
  }
}

void GridLayoutGroup::Fields(FieldVisitor& v) {
  LayoutGroup::Fields(v);
  v.Field("cellSize", cellSize);
  v.Field("spacing", spacing);
  v.Field("startCorner", startCorner);
  v.Field("startAxis", startAxis);
  v.Field("constraint", constraint);
  v.Field("constraintCount", constraintCount);
}

}  // namespace engine
