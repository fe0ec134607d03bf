/*
 * Turns a named arena object into a typed locator and reads from the name what the locator needs.
 * Create cleans the name, picks the first class whose label it contains, adds that component and
 * hands it name and team; the component's own Init then reads further details. Only spawn locators
 * do so, taking their lane side from what is left of the name.
 */
#include "game/battle/arena/arena_locator.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/foundation/game_debug.h"

namespace game {

namespace {

std::string Lower(std::string s) {
  // tolower is undefined for negative values, hence the unsigned char.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// "{SpawnLeft}" -> "SpawnLeft": the text from the first "{" to the last "}" loses its braces.
std::string StripBraces(const std::string& name) {
  const auto open = name.find('{');
  const auto close = name.rfind('}');
  if (open == std::string::npos || close == std::string::npos || close < open) return name;
  return name.substr(0, open) + name.substr(open + 1, close - open - 1) + name.substr(close + 1);
}

struct LocatorClass {
  const char* label;
  std::function<ArenaLocator*(engine::GameObject*)> add;
};

// Order matters: the first label found wins, so "{TitanSpawn}" becomes a spawn locator.
const std::vector<LocatorClass>& LocatorClasses() {
  static const std::vector<LocatorClass> classes = {
      {"spawn", [](engine::GameObject* go) { return go->AddComponent<SpawnLocator>(); }},
      {"titan", [](engine::GameObject* go) { return go->AddComponent<TitanLocator>(); }},
      {"gemstone", [](engine::GameObject* go) { return go->AddComponent<GemstoneLocator>(); }},
      {"gemguardian",
       [](engine::GameObject* go) { return go->AddComponent<GemGuardianLocator>(); }},
  };
  return classes;
}

std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

}  // namespace

glm::vec3 ArenaLocator::Position() const {
  return transform()->position();
}
glm::quat ArenaLocator::Rotation() const {
  return transform()->rotation();
}

ArenaLocator* ArenaLocator::Create(engine::GameObject* object, game::Team team) {
  const std::string name = Lower(StripBraces(object->name()));
  for (const LocatorClass& c : LocatorClasses()) {
    if (name.find(c.label) == std::string::npos) continue;
    ArenaLocator* locator = c.add(object);
    locator->Init(name, team);
    return locator;
  }
  GameDebug::LogWarning("No custom ArenaLocator class for the object \"" + name + "\"");
  return nullptr;
}

// Name and team are stored before the virtual Init runs, because overrides read them through
// Name() and Team().
void ArenaLocator::Init(const std::string& name, game::Team team) {
  name_ = name;
  team_ = team;
  Init();
}

void SpawnLocator::Init() {
  // "spawn left" becomes " left", then "left". "{SpawnLeft} (1)" arrives as "spawnleft (1)" and
  // ends as "left (1)", which matches no side.
  std::string rest = Name();
  for (auto at = rest.find("spawn"); at != std::string::npos; at = rest.find("spawn"))
    rest.erase(at, 5);
  rest = Lower(Trim(rest));
  hasSide_ = true;
  if (rest == "left")
    side_ = SpawnSide::Left;
  else if (rest == "center")
    side_ = SpawnSide::Center;
  else if (rest == "right")
    side_ = SpawnSide::Right;
  else {
    // side_ stays at Center here, so only HasSide() tells a bad name from a real center lane.
    hasSide_ = false;
    GameDebug::LogError(GameDebug::Tag::Content, "Spawn locator \"" + Name() +
                                                     "\" names no lane side (left, center, right)");
  }
}

// The cast also gives null for a lane without a target, so such a lane sends no minions.
bool SpawnLocator::CanSpawnMinion() const {
  return dynamic_cast<TitanLocator*>(target_.Get()) != nullptr;
}

}  // namespace game
