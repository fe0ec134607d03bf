#pragma once
// The title data: every tuning record of the game, read whole from the backend's title data
// (key -> JSON text). Maps keyed by integers are JSON objects with decimal member names and keep
// the document's order, which two lookups depend on.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "game/battle/content/content_metadata_group.h"
#include "game/services/json_record.h"
#include "game/services/monster_data.h"

namespace game {

struct BattleParams {
  glm::vec4 BlueTeamColor{1.0f};  // "blueTeamColor"
  glm::vec4 RedTeamColor{1.0f};   // "redTeamColor"
  float GetReadyTime = 0.0f;      // "getReadyTime", seconds
  int GameTime = 0;               // "gameTime", seconds
  float MinionWave = 0.0f;        // "minionWave", seconds between waves
  float InitEnergy = 0.0f;        // "initEnergy"
  float EnergyFill = 0.0f;        // "energyFill", per second
  float MaxEnergy = 0.0f;         // "maxEnergy"
};

struct CameraParams {
  float Tilt = 0.0f;             // "tilt", degrees
  float Fov = 0.0f;              // "fov", degrees
  float Smoothness = 0.0f;       // "smoothness", seconds
  float SpawnSmoothness = 0.0f;  // "spawnSmoothness", seconds
  float HeightFactor = 0.0f;     // "heightFactor"
  float ShiftY = 0.0f;           // "shiftY"
  float MaxViewY = 0.0f;         // "maxViewY"
  glm::vec2 Margin{0.0f};        // "margin"
  float MinRectSize = 0.0f;      // "minRectSize"
  glm::vec2 RectBounds{0.0f};    // "rectBounds"
};

struct ArenaParams {
  struct LightingParams {
    glm::vec4 SkyColor{1.0f};        // "skyColor"
    glm::vec4 EquatorColor{1.0f};    // "equatorColor"
    glm::vec4 GroundColor{1.0f};     // "groundColor"
    float IndirectIntensity = 0.0f;  // "indirectIntensity"
  };
  LightingParams Lighting;                          // "lighting"
  MonsterData::MonsterProfile MonsterProfile;       // "monsterProfile": the gem guardian
  OrderedMap<std::string, std::string> Properties;  // "properties"

  // The property, or empty when absent.
  std::string GetProperty(const std::string& key) const;
};

struct TitleData {
  struct EggCostsData {
    OrderedMap<int, int> Boost;  // "boost": boost index -> crystals added
    OrderedMap<int, int> Rank;   // "rank": rank -> cost
  };
  struct LevelExpData {
    float Base = 0.0f;  // "base"
    float Mult = 0.0f;  // "mult"
    float Pow = 0.0f;   // "pow"
    // Experience needed at `level` to reach the next level: Base + (level - 1)^Pow x Mult,
    // truncated toward zero.
    int ExpForNextlevel(int level) const;
  };

  OrderedMap<std::string, game::ArenaParams> ArenaParams;  // "arenaParams"
  OrderedMap<int, int> AvailableIncubators;                // "availableIncubators"
  game::BattleParams BattleParams;                         // "battleParams"
  game::CameraParams CameraParams;                         // "cameraParams"
  OrderedMap<std::string, ContentMetadataGroup> Contents;  // "contents"
  EggCostsData EggCosts;                                   // "eggCosts"
  OrderedMap<int, float> EggHatchingTime;                  // "eggHatchingTime": rank -> hours
  LevelExpData LevelExp;                                   // "levelExp"
  int MaxEggBoost = 0;                                     // "maxEggBoost"
  OrderedMap<int, int> MonsterLevel;                       // "monsterLevel": level -> copies
  OrderedMap<int, int> MonsterLevelCosts;                  // "monsterLevelCosts": level -> gold
  int TimeCrystalCost = 0;                                 // "timeCrystalCost": seconds per crystal
  OrderedMap<int, int> TitanCosts;                         // "titanCosts": owned -> crystals
  OrderedMap<int, int> IncubatorCosts;                     // "incubatorCosts": id -> gold
  int CloudScriptRevision = 0;                             // "cloudScriptRevision"
  std::string LastVersion;                                 // "lastVersion"
  float GoldToGemsRate = 0.0f;                             // "goldToGemsRate"

  // Copies needed for the level after `currentLevel`; 15 when the table has no such level.
  int GetNextMonsterLevel(int currentLevel) const;
};

void from_json(const Json& j, BattleParams& v);
void from_json(const Json& j, CameraParams& v);
void from_json(const Json& j, ArenaParams::LightingParams& v);
void from_json(const Json& j, ArenaParams& v);
void from_json(const Json& j, TitleData::EggCostsData& v);
void from_json(const Json& j, TitleData::LevelExpData& v);
void from_json(const Json& j, TitleData& v);

}  // namespace game
