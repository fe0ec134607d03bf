#pragma once
// The rules of one arena during one match: the registry of its markers (locators), the lanes'
// fight groups, the team buffs won on the arena, the lane markers shown while a monster card is
// dragged, the arena's sounds, pointer picking and the mirror between the two devices' views.
// It lives on the match controller's object for one match.
//
// Each arena kind is a subclass registered under its label (RegisterArena); Create picks the
// first registered class whose label equals the arena content's name (case-sensitive).
//
// On every device the local player is Blue: the two devices see the arena point-mirrored
// through the midpoint between the titan markers, and TransformPosition converts a position.
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/render/color.h"
#include "engine/routine/mono_behaviour.h"
#include "game/battle/arena/arena_locator.h"
#include "game/battle/arena/fight_group.h"
#include "game/battle/match/team_utils.h"
#include "game/battle/units/buff.h"
#include "game/services/title_data.h"

namespace engine {
class AudioSource;
class GameObject;
class Renderer;
}  // namespace engine

namespace game {

class ArenaScene;
class GameManager;
class Titan;
struct EndGameInfo;

class ArenaLogic : public engine::MonoBehaviour {
 public:
  enum class ArenaEffectType { Music = 0, Welcome = 1, Start = 2, Win = 3, Lose = 4 };
  using Factory = std::function<ArenaLogic*(engine::GameObject* host)>;

  ArenaLogic() = default;
  ArenaLogic(const ArenaLogic&) = delete;
  ArenaLogic& operator=(const ArenaLogic&) = delete;

  static constexpr float NAVIGATION_SAMPLE_POS_RADIUS = 10.0f;
  static constexpr float LANE_MARKER_SPEED = 2.0f;
  static constexpr float TITAN_MIN_DISTANCE = 2.0f;

  // Registers an arena class under its label (each label once; later ones are ignored).
  static void RegisterArena(const std::string& label, Factory factory);
  template <class T>
  static void RegisterArena(const std::string& label) {
    RegisterArena(label, [](engine::GameObject* host) { return host->AddComponent<T>(); });
  }
  // What an arena logic is loaded from.
  struct Source {
    std::string name;                        // the arena content's name: the class label
    std::vector<engine::GameObject*> roots;  // the scene's root objects
    ArenaScene* scene = nullptr;             // the content, when there is one
    const ArenaParams* params = nullptr;     // the arena's record; default: the content's
  };
  // The logic of the arena content `name` on `host`, loaded from the scene's `roots`; null
  // (an error, also in `error`) when no class carries that label or the arena cannot be loaded
  // (its record lacks what the arena needs, say).
  static ArenaLogic* Create(const Source& source, engine::GameObject* host,
                            std::string* error = nullptr);
  static ArenaLogic* Create(const std::string& name, const std::vector<engine::GameObject*>& roots,
                            engine::GameObject* host, ArenaScene* scene = nullptr);
  static ArenaLogic* Create(ArenaScene& scene, engine::GameObject* host,
                            std::string* error = nullptr);

  engine::Event<Team, const BuffPtr&> OnBuffAdded;

  ArenaScene* Scene() const { return scene_; }
  // The arena's title-data record; null when it came without one.
  const ArenaParams* Params() const;
  virtual void Load(const std::vector<engine::GameObject*>& roots);
  // Once, when the match is loaded: the music and the welcome sound.
  virtual void Init();
  // The arena's own units of a team (nothing in the base).
  virtual void RegisterArenaUnit(Team team, int syncId);

  // [SECTION] locators and lanes
  template <class T>
  std::vector<T*> GetLocators(Team mask = static_cast<Team>(~0)) const {
    std::vector<T*> out;
    for (const auto& l : locators_)
      if (auto* t = dynamic_cast<T*>(l.Get()); t && TeamUtils::Contains(mask, t->Team()))
        out.push_back(t);
    return out;
  }
  template <class T>
  T* GetLocator(Team mask) const {
    auto all = GetLocators<T>(mask);
    return all.empty() ? nullptr : all.front();
  }
  // Every spawn locator of `side` leads to the T of its own team (or of its enemies).
  template <class T>
  void LinkSpawnTarget(SpawnLocator::SpawnSide side, bool ownTeam) {
    for (SpawnLocator* s : GetLocators<SpawnLocator>())
      if (s->Side() == side)
        s->SetTarget(GetLocator<T>(ownTeam ? s->Team() : TeamUtils::Enemies(s->Team())));
  }
  void CreateFightGroup(SpawnLocator::SpawnSide side);
  void CreateFightGroup(SpawnLocator::SpawnSide blueSide, SpawnLocator::SpawnSide redSide);
  SpawnLocator* GetSpawnLocator(SpawnLocator::SpawnSide side, Team team) const;
  std::vector<FightGroup*> GetFightGroups() const;
  FightGroup* GetFightGroup(const SpawnLocator* locator) const;
  void RegisterTitan(BattleUnit* titan);

  // [SECTION] team buffs
  void AddBuff(Team team, const BuffPtr& buff);
  void RemoveBuff(const BuffPtr& buff);
  std::vector<BuffPtr> GetBuffs(Team team) const;

  // [SECTION] sounds and lane markers
  void PlayAudio(ArenaEffectType type, bool loop);
  engine::AudioSource* GetAudio(ArenaEffectType type) const;
  void MarkAllSpawners();
  void MarkSpawner(SpawnLocator* spawner);
  void UnmarkSpawners();
  SpawnLocator* MarkedSpawner() const { return markedSpawner_.Get(); }
  // The lane marker colour of a Blue spawn locator (alpha 0 when hidden); none without one.
  bool LaneMarkerColor(const SpawnLocator* locator, engine::Color& color) const;

  // [SECTION] geometry
  // How a screen point becomes a ray: the battle camera sets it; by default the main camera.
  std::function<engine::Ray(glm::vec2)> pointerToRay;
  glm::vec3 PointerToArena(glm::vec2 pointer) const;
  glm::vec3 PointerToNavPoint(glm::vec2 pointer, bool& found) const;
  // Whether a monster may be dropped under the pointer, and on which lane.
  bool GetSpawnLocator(glm::vec2 pointer, SpawnLocator*& spawn) const;
  bool GetSpawnLocatorAt(const glm::vec3& navPoint, SpawnLocator*& spawn) const;
  SpawnLocator* GetSpawnLocator(const glm::vec3& navPoint) const;
  bool GetClosestNavPoint(const glm::vec3& point, glm::vec3& navPoint) const;
  glm::vec3 TransformPosition(const glm::vec3& p) const;
  const engine::Plane& InteractionPlane() const { return interactionPlane_; }
  const glm::vec3& MidPoint() const { return midPoint_; }

 protected:
  void Update() override;
  void OnDestroy() override;
  // Called from Load: the arena cannot be played; Create refuses it with this error.
  void FailLoad(const std::string& error);

 private:
  struct LaneMarker {
    engine::Ref<SpawnLocator> locator;
    engine::Ref<engine::Renderer> renderer;
  };
  struct TeamBuff {
    Team team;
    BuffPtr buff;
    engine::EventToken destroyToken;
  };
  void FindLocators(const std::vector<engine::GameObject*>& roots);
  void MakeInteractionPlane();
  void FindLaneMarkers();
  void FindAudio(const std::vector<engine::GameObject*>& roots);
  void SubscribeMatchEvents();
  void TweenMarker(const LaneMarker& marker, engine::Color to, float duration);
  const LaneMarker* MarkerOf(const SpawnLocator* locator) const;

  ArenaScene* scene_ = nullptr;
  std::unique_ptr<ArenaParams> params_;
  std::string loadError_;
  std::vector<engine::Ref<ArenaLocator>> locators_;
  std::vector<std::unique_ptr<FightGroup>> fightGroups_;
  std::vector<TeamBuff> buffs_;
  engine::Plane interactionPlane_;
  glm::vec3 midPoint_{0.0f};
  engine::Ref<SpawnLocator> markedSpawner_;
  std::vector<LaneMarker> laneMarkers_;
  engine::Color initColor_{1.0f};
  std::vector<std::pair<ArenaEffectType, engine::Ref<engine::AudioSource>>> audios_;
  engine::RefBase manager_;
  std::vector<engine::EventToken> matchTokens_;
};

}  // namespace game
