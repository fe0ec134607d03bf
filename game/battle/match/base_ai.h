#pragma once
// The computer opponent of a match, as the match controller drives it: Init once when play
// starts (every match), UpdateLogic once per frame of play (offline matches only).
namespace game {

class IBaseAI {
 public:
  virtual ~IBaseAI() = default;
  virtual void Init() = 0;
  virtual void UpdateLogic() = 0;
};

}  // namespace game
