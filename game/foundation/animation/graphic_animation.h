#pragma once
// Flipbooks: a list of pictures shown one after another at a fixed frame rate on a UI image,
// with optional looping, a loop count, a pause between loops, a loop start frame and events.
// SpriteAnimation plays sprites on an Image, TextureAnimation textures on a RawImage.
//
// Each frame (on scaled time): nothing unless playing with at least two frames and fps >= 1;
// while waiting out delayNextLoop nothing advances; a frame advances only once the accumulated
// time exceeds 1 / fps, and at most one frame per step. Past the last frame the animation loops
// (from loopStartFrame, while loopCount allows) or completes (frame 0 again with restartOnEnd).
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/routine/mono_behaviour.h"

namespace engine {
class Image;
class RawImage;
class UITexture;
}  // namespace engine

namespace game {

class GraphicAnimation : public engine::MonoBehaviour {
 public:
  std::function<void(GraphicAnimation*)> OnStarted;
  std::function<void(GraphicAnimation*, int)> OnChanged;
  std::function<void(GraphicAnimation*)> OnStopped;
  std::function<void(GraphicAnimation*)> OnCompleted;

  bool IsPlaying() const { return mActive_; }
  int Id() const { return id_; }
  const std::string& AnimationTag() const { return animationTag_; }
  int Fps() const { return fps_; }
  void SetFps(int fps) { fps_ = fps; }
  void SetLoop(bool loop) { loop_ = loop; }
  void SetLoopCount(int count) { loopCount_ = count; }
  void SetLoopStartFrame(int frame) { loopStartFrame_ = frame; }
  void SetDelayNextLoop(int seconds) { delayNextLoop_ = seconds; }
  void SetRestartOnEnd(bool restart) { restartOnEnd_ = restart; }
  void SetAutoPlay(bool autoPlay) { autoPlay_ = autoPlay; }
  bool Snap() const { return snap_; }
  void SetSnap(bool snap) { snap_ = snap; }
  int CurrentFrame() const { return mIndex_; }

  virtual bool HasTarget() const = 0;
  virtual int ItemCount() const = 0;
  // Reverses the frame list first when `reverse` (so a second reversed play restores it);
  // stops first when `reset`.
  virtual void Play(bool reverse = false, bool reset = true, bool applyTexture = true);
  virtual void Stop(bool applyTexture = true);
  // Keeps the frame and loop position; a later Play without reset goes on from there.
  void Pause() { mActive_ = false; }
  void ResetToBeginning(bool applyTexture = true) { Stop(applyTexture); }

  // One frame step of `deltaTime` seconds (Update calls it with the scaled frame time).
  void Tick(float deltaTime);

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void Start() override;
  void Update() override;
  virtual void ChangeTexture(int index) = 0;

 private:
  int id_ = 0;
  std::string animationTag_;
  int fps_ = 30;
  int loopStartFrame_ = 0;
  bool loop_ = true;
  int loopCount_ = -1;
  int delayNextLoop_ = 0;
  bool snap_ = true;
  bool restartOnEnd_ = true;
  bool autoPlay_ = true;

  bool mActive_ = false;
  float mDelay_ = 0.0f;
  bool restarting_ = false;
  float mDelta_ = 0.0f;
  int mIndex_ = 0;
  int mLoopIndex_ = 0;
};

// The shared part of the two flipbooks: a list of frames and the list being played.
template <class Frame>
class FrameAnimation : public GraphicAnimation {
 public:
  const std::vector<Frame>& Frames() const { return frames_; }
  void SetFrames(std::vector<Frame> frames) { frames_ = std::move(frames); }
  int ItemCount() const override { return list_ ? static_cast<int>(list_->size()) : 0; }

  void Play(bool reverse = false, bool reset = true, bool applyTexture = true) override {
    if (reverse) std::reverse(frames_.begin(), frames_.end());
    list_ = frames_;
    GraphicAnimation::Play(reverse, reset, applyTexture);
  }
  void Play(std::vector<Frame> frames, bool reverse, bool reset, bool applyTexture) {
    frames_ = std::move(frames);
    Play(reverse, reset, applyTexture);
  }
  void Stop(bool applyTexture = true) override {
    if (!list_) list_ = frames_;
    GraphicAnimation::Stop(applyTexture);
  }

 protected:
  // The frame at `index` of the list being played, if there is one.
  const Frame* FrameAt(int index) const {
    if (!list_ || index < 0 || index >= static_cast<int>(list_->size())) return nullptr;
    return &(*list_)[static_cast<std::size_t>(index)];
  }

  std::vector<Frame> frames_;
  std::optional<std::vector<Frame>> list_;
};

// A flipbook on a UI image of type Target ("target"; the object's own when none is set).
template <class Frame, class Target>
class ImageFrameAnimation : public FrameAnimation<Frame> {
 public:
  Target* target() const;
  void SetTarget(Target* image);

  bool HasTarget() const override { return target() != nullptr; }
  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void Awake() override;

 private:
  engine::RefBase target_;
};

// Both flipbooks' target handling is compiled once, in graphic_animation.cpp.
extern template class ImageFrameAnimation<std::string, engine::Image>;
extern template class ImageFrameAnimation<engine::UITexture*, engine::RawImage>;

// Sprites by name (from `atlas`, or loose sprites when it is empty) on an Image.
class SpriteAnimation : public ImageFrameAnimation<std::string, engine::Image> {
 public:
  const std::vector<std::string>& Sprites() const { return Frames(); }
  std::string atlas;

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void ChangeTexture(int index) override;
};

// Textures on a RawImage; the textures must outlive the animation.
class TextureAnimation : public ImageFrameAnimation<engine::UITexture*, engine::RawImage> {
 public:
  const std::vector<engine::UITexture*>& Textures() const { return Frames(); }

 protected:
  void ChangeTexture(int index) override;
};

}  // namespace game
