/*
 * Runs the flipbook clock and puts the chosen frame on a UI image. Update feeds the frame time to
 * Tick, which alone moves the frame index forward and calls the virtual ChangeTexture, where the
 * sprite and texture classes fetch the frame and set it on their target. Play and Stop change the
 * same playing flag and counters that Tick reads, and the callbacks run synchronously inside these
 * calls.
 */
#include "game/foundation/animation/graphic_animation.h"

#include "engine/core/field_visitor.h"
#include "engine/runtime/time.h"
#include "engine/ui/image.h"

namespace game {

// [SECTION] GraphicAnimation

void GraphicAnimation::Fields(engine::FieldVisitor& visitor) {
  // Only the configuration is visited; the playing flag, timers and counters are not.
  MonoBehaviour::Fields(visitor);
  visitor.Field("animationId", id_);
  visitor.Field("animationTag", animationTag_);
  visitor.Field("fps", fps_);
  visitor.Field("loopStartFrame", loopStartFrame_);
  visitor.Field("loop", loop_);
  visitor.Field("loopCount", loopCount_);
  visitor.Field("delayNextLoop", delayNextLoop_);
  visitor.Field("snap", snap_);
  visitor.Field("restartOnEnd", restartOnEnd_);
  visitor.Field("autoPlay", autoPlay_);
}

void GraphicAnimation::Start() {
  // The virtual call reaches FrameAnimation::Play, which copies the frames into the played list
  // first.
  if (autoPlay_) Play(false, true, true);
}

void GraphicAnimation::Update() {
  Tick(engine::Time::deltaTime());
}

void GraphicAnimation::Play(bool /*reverse*/, bool reset, bool applyTexture) {
  // With reset, listeners get OnStopped (and OnChanged for frame 0 if it is shown) before
  // OnStarted. Without it the frame index stays, but a pause between loops is cut short.
  if (reset) Stop(applyTexture);
  mActive_ = true;
  restarting_ = false;
  if (OnStarted) OnStarted(this);
}

// The state is cleared before any callback, so handlers already see a stopped animation. OnStopped
// is raised even if nothing was playing.
void GraphicAnimation::Stop(bool applyTexture) {
  mActive_ = false;
  mIndex_ = 0;
  mLoopIndex_ = 0;
  restarting_ = false;
  if (HasTarget() && ItemCount() > 0 && applyTexture) {
    ChangeTexture(0);
    if (OnChanged) OnChanged(this, 0);
  }
  if (OnStopped) OnStopped(this);
}

void GraphicAnimation::Tick(float deltaTime) {
  // The fps test also guards the division below.
  if (!mActive_ || ItemCount() < 2 || fps_ < 1) return;
  mDelay_ += deltaTime;
  if (restarting_ && mDelay_ < static_cast<float>(delayNextLoop_)) return;
  restarting_ = false;
  mDelta_ += deltaTime;
  const float frameTime = 1.0f / static_cast<float>(fps_);
  if (!(mDelta_ > frameTime)) return;
  // The surplus is kept, so a long step is caught up one frame per tick: at 10 fps a step of 0.25
  // s from zero shows one frame and leaves 0.15 s, enough for another on the next tick.
  mDelta_ -= frameTime;
  ++mIndex_;
  if (mIndex_ < ItemCount()) {
    ChangeTexture(mIndex_);
    if (OnChanged) OnChanged(this, mIndex_);
    return;
  }
  mIndex_ = 0;
  ++mLoopIndex_;
  // -1 loops without end. A loopCount of 3 gives three passes in all: the counter reaches 1 and 2
  // and loops, then 3 and completes.
  if (loop_ && (loopCount_ == -1 || mLoopIndex_ < loopCount_)) {
    // The loop start frame is shown before the pause, so the wait is spent on it and not on the
    // last frame.
    mIndex_ = loopStartFrame_;
    mDelay_ = 0.0f;
    restarting_ = true;
    ChangeTexture(mIndex_);
    if (OnChanged) OnChanged(this, mIndex_);
  } else {
    // Cleared before OnCompleted so that a handler can call Play again. Going back to frame 0 here
    // does not raise OnChanged.
    mActive_ = false;
    if (restartOnEnd_) ChangeTexture(0);
    if (OnCompleted) OnCompleted(this);
  }
}

// [SECTION] ImageFrameAnimation

template <class Frame, class Target>
Target* ImageFrameAnimation<Frame, Target>::target() const {
  return dynamic_cast<Target*>(target_.GetObject());
}
template <class Frame, class Target>
void ImageFrameAnimation<Frame, Target>::SetTarget(Target* image) {
  target_ = engine::RefBase(image);
}

template <class Frame, class Target>
void ImageFrameAnimation<Frame, Target>::Fields(engine::FieldVisitor& visitor) {
  FrameAnimation<Frame>::Fields(visitor);
  // The reference is visited through a typed local and copied back only when loading, so saving
  // leaves the target alone.
  engine::Ref<Target> image(target());
  visitor.Field("target", image);
  if (visitor.IsLoading()) SetTarget(image.Get());
}

template <class Frame, class Target>
void ImageFrameAnimation<Frame, Target>::Awake() {
  // A target that is already set wins over the object's own component.
  if (!target()) SetTarget(this->template GetComponent<Target>());
}

// The member definitions live in this file, so another frame and target pair needs its own
// instantiation here to link.
template class ImageFrameAnimation<std::string, engine::Image>;
template class ImageFrameAnimation<engine::UITexture*, engine::RawImage>;

// [SECTION] SpriteAnimation

void SpriteAnimation::Fields(engine::FieldVisitor& visitor) {
  ImageFrameAnimation::Fields(visitor);
  visitor.Field("sprites", frames_);
  visitor.Field("atlas", atlas);
}

void SpriteAnimation::ChangeTexture(int index) {
  engine::Image* image = target();
  const std::string* sprite = FrameAt(index);
  if (!image || !sprite) return;
  image->SetSprite(*sprite, atlas);
  // Sizing comes after the sprite is set, so that it follows the new picture.
  if (Snap()) image->SetNativeSize();
}

// [SECTION] TextureAnimation

void TextureAnimation::ChangeTexture(int index) {
  engine::RawImage* image = target();
  // Points at the list entry, itself a pointer; null means the index lies outside the played list,
  // and the picture stays as it is.
  engine::UITexture* const* texture = FrameAt(index);
  if (!image || !texture) return;
  image->SetTexture(*texture);
  if (Snap()) image->SetNativeSize();
}

}  // namespace game
