/*
 * Fills the tuning structs from JSON: the from_json overloads copy one member after another
 * through ReadKey, with ReadColor in its place for colours. The TitleData overload gathers the
 * whole record and then names its content groups, a step that needs "contents" to be read already.
 * The const lookups work on the filled record and leave it unchanged.
 */
#include "game/services/title_data.h"

#include <cmath>

namespace game {

namespace {
// Reads through a JsonColor that starts as the current colour, so if ReadKey leaves it untouched,
// `out` gets its old value back, such as the struct's default white.
void ReadColor(const Json& j, std::string_view key, glm::vec4& out) {
  JsonColor color{out};
  ReadKey(j, key, color);
  out = color.value;
}
}  // namespace

void from_json(const Json& j, BattleParams& v) {
  ReadColor(j, "blueTeamColor", v.BlueTeamColor);
  ReadColor(j, "redTeamColor", v.RedTeamColor);
  ReadKey(j, "getReadyTime", v.GetReadyTime);
  ReadKey(j, "gameTime", v.GameTime);
  ReadKey(j, "minionWave", v.MinionWave);
  ReadKey(j, "initEnergy", v.InitEnergy);
  ReadKey(j, "energyFill", v.EnergyFill);
  ReadKey(j, "maxEnergy", v.MaxEnergy);
}

void from_json(const Json& j, CameraParams& v) {
  ReadKey(j, "tilt", v.Tilt);
  ReadKey(j, "fov", v.Fov);
  ReadKey(j, "smoothness", v.Smoothness);
  ReadKey(j, "spawnSmoothness", v.SpawnSmoothness);
  ReadKey(j, "heightFactor", v.HeightFactor);
  ReadKey(j, "shiftY", v.ShiftY);
  ReadKey(j, "maxViewY", v.MaxViewY);
  ReadKey(j, "margin", v.Margin);
  ReadKey(j, "minRectSize", v.MinRectSize);
  ReadKey(j, "rectBounds", v.RectBounds);
}

void from_json(const Json& j, ArenaParams::LightingParams& v) {
  ReadColor(j, "skyColor", v.SkyColor);
  ReadColor(j, "equatorColor", v.EquatorColor);
  ReadColor(j, "groundColor", v.GroundColor);
  ReadKey(j, "indirectIntensity", v.IndirectIntensity);
}

void from_json(const Json& j, ArenaParams& v) {
  ReadKey(j, "lighting", v.Lighting);
  ReadKey(j, "monsterProfile", v.MonsterProfile);
  ReadKey(j, "properties", v.Properties);
}

// Returns a copy, so the result outlives the record. A property stored as empty text looks the
// same as an absent one.
std::string ArenaParams::GetProperty(const std::string& key) const {
  const std::string* value = Properties.Find(key);
  return value ? *value : std::string();
}

void from_json(const Json& j, TitleData::EggCostsData& v) {
  ReadKey(j, "boost", v.Boost);
  ReadKey(j, "rank", v.Rank);
}

void from_json(const Json& j, TitleData::LevelExpData& v) {
  ReadKey(j, "base", v.Base);
  ReadKey(j, "mult", v.Mult);
  ReadKey(j, "pow", v.Pow);
}

// Levels count from 1. With Base 100, Mult 10 and Pow 1.5, level 3 gives 100 + 2^1.5 x 10 =
// 128.28, so 128. At level 1 the power term is 0 for a positive Pow, which leaves Base alone.
int TitleData::LevelExpData::ExpForNextlevel(int level) const {
  const double value = static_cast<double>(Base) +
                       std::pow(static_cast<double>(level - 1), static_cast<double>(Pow)) *
                           static_cast<double>(Mult);
  return static_cast<int>(std::trunc(value));
}

void from_json(const Json& j, TitleData& v) {
  ReadKey(j, "arenaParams", v.ArenaParams);
  ReadKey(j, "availableIncubators", v.AvailableIncubators);
  ReadKey(j, "battleParams", v.BattleParams);
  ReadKey(j, "cameraParams", v.CameraParams);
  ReadKey(j, "contents", v.Contents);
  ReadKey(j, "eggCosts", v.EggCosts);
  ReadKey(j, "eggHatchingTime", v.EggHatchingTime);
  ReadKey(j, "levelExp", v.LevelExp);
  ReadKey(j, "maxEggBoost", v.MaxEggBoost);
  ReadKey(j, "monsterLevel", v.MonsterLevel);
  ReadKey(j, "monsterLevelCosts", v.MonsterLevelCosts);
  ReadKey(j, "timeCrystalCost", v.TimeCrystalCost);
  ReadKey(j, "titanCosts", v.TitanCosts);
  ReadKey(j, "incubatorCosts", v.IncubatorCosts);
  ReadKey(j, "cloudScriptRevision", v.CloudScriptRevision);
  ReadKey(j, "lastVersion", v.LastVersion);
  ReadKey(j, "goldToGemsRate", v.GoldToGemsRate);
  // Each content group carries its own name from the catalogue's key.
  OrderedMap<std::string, ContentMetadataGroup> named;
  // The entries are const here, so renamed copies go into a second map, set in the order of the
  // first. The key replaces whatever Name the group held before.
  for (const auto& [name, group] : v.Contents) {
    ContentMetadataGroup copy = group;
    copy.Name = name;
    named.Set(name, std::move(copy));
  }
  v.Contents = std::move(named);
}

// The table is keyed by the level to be reached: for currentLevel 3 the entry under 4 is read.
int TitleData::GetNextMonsterLevel(int currentLevel) const {
  const int* copies = MonsterLevel.Find(currentLevel + 1);
  return copies ? *copies : 15;
}

}  // namespace game
