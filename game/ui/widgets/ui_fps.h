#pragma once
// A frame-rate line for debug builds: every half second of game time the label shows the
// minimum, average and maximum rate of the frames since the last line. Outside debug its
// object switches itself off once the UI loader has completed.
#include <vector>

#include "engine/routine/mono_behaviour.h"
#include "engine/ui/text.h"

namespace game {

class UIFPS : public engine::MonoBehaviour {
 public:
  static constexpr float CYCLE_TIME = 0.5f;
  engine::Ref<engine::Text> fpsLabel;
  const std::vector<int>& Rates() const { return fps_; }
  // "{min} FPS MIN  |  {avg} FPS AVG  |  {max} FPS MAX"; empty rates give 0s.
  static std::string Line(const std::vector<int>& rates);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  void LoadCompleted();
  engine::Routine Cycle();
  std::vector<int> fps_;
};

}  // namespace game
