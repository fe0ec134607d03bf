/*
 * Resizes its own rectangle to a measured size, one axis at a time, when the layout pass calls it;
 * mode setters only mark the layout for that pass.
 */
#include "engine/ui/content_size_fitter.h"

#include "engine/ui/rect_transform.h"

namespace engine {

void ContentSizeFitter::SetDirty() {
  if (auto* rt = AsRectTransform(transform())) LayoutRebuilder::MarkLayoutForRebuild(rt);
}
void ContentSizeFitter::SetHorizontalFit(FitMode m) {
  fit_[0] = m;
  SetDirty();
}
void ContentSizeFitter::SetVerticalFit(FitMode m) {
  fit_[1] = m;
  SetDirty();
}

// The axis is 0 for horizontal or 1 for vertical and indexes both fit_ and the size.
void ContentSizeFitter::HandleSelfFittingAlongAxis(int axis) {
  RectTransform* rt = AsRectTransform(transform());
  if (!rt || fit_[axis] == FitMode::Unconstrained) return;
  float size = fit_[axis] == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis)
                                              : LayoutUtility::GetPreferredSize(rt, axis);
  auto a = axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical;
  // An already matching size is left alone, so the rectangle is not written needlessly.
  if (rt->rect().size()[axis] != size) rt->SetSizeWithCurrentAnchors(a, size);
}

void ContentSizeFitter::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("horizontalFit", fit_[0]);
  v.Field("verticalFit", fit_[1]);
}

}  // namespace engine
