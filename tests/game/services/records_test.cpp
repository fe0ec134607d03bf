// Backend records read by their keys: the key -> JSON text converter, title-data lookups, unit
// profile scaling, versions, and typed catalogue items.
#include <gtest/gtest.h>

#include "engine/runtime/engine.h"
#include "game/services/app_version.h"
#include "game/services/base_item_data.h"
#include "game/services/game_data_manager.h"
#include "game/services/monster_data.h"
#include "game/services/player_data.h"
#include "game/services/title_data.h"
#include "game/services/unit_profile.h"
#include "tests/common/test_engine_def.h"

namespace {

using game::JsonObjectDictConverter;

// Each text is parsed as JSON by itself before it becomes a member. An empty entry list still
// gives a record with its defaults, while a bare 1.2.0 is no JSON value and needs its own quotes
// to be read as a string.
TEST(JsonObjectDictConverter, ReadsTextsAsOneObjectAndRefusesBrokenValues) {
  EXPECT_EQ(JsonObjectDictConverter::Write({{"experience", "120"}, {"tester", "true"}}),
            game::Json::parse(R"({"experience": 120, "tester": true})"));
  auto data = JsonObjectDictConverter::Deserialize<game::PlayerData>(
      {{"experience", "120"}, {"tester", "true"}, {"monsters", "{}"}});
  ASSERT_TRUE(data);
  EXPECT_EQ(data->Experience, 120);
  EXPECT_TRUE(data->IsTester);
  EXPECT_TRUE(JsonObjectDictConverter::Deserialize<game::TitleData>({}));
  EXPECT_FALSE(JsonObjectDictConverter::Deserialize<game::TitleData>({{"lastVersion", "1.2.0"}}));
  auto quoted =
      JsonObjectDictConverter::Deserialize<game::TitleData>({{"lastVersion", "\"1.2.0\""}});
  ASSERT_TRUE(quoted);
  EXPECT_EQ(quoted->LastVersion, "1.2.0");
  // The key comes twice, a good 1 first and a string second. The record must be refused, so a
  // readable entry never hides an unreadable one under the same key.
  EXPECT_FALSE(JsonObjectDictConverter::Deserialize<game::TitleData>(
      {{"timeCrystalCost", "1"}, {"timeCrystalCost", "\"x\""}}))
      << "a value of the wrong type makes the record unreadable";
}

TEST(JsonObjectDictConverter, KeysAndValuesCannotAddMembers) {
  // Each text must be one complete value: one that carries more members, or runs past its own
  // end, is refused instead of pasted into the object.
  const std::vector<JsonObjectDictConverter::Entries> refused = {
      {{"levelExp", R"({"base": 1}, "battleParams": {"blueTeamColor": "#000000"})"}},
      {{"timeCrystalCost", "1, \"timeCrystalCost\": 5"}},
      {{"timeCrystalCost", "1}"}},
      {{"timeCrystalCost", ""}},
      {{"timeCrystalCost", "[" + std::string(100'000, '[')}},
  };
  for (const auto& entries : refused) {
    std::string error;
    // Only the first 60 characters are printed, because the last text is 100,001 brackets long.
    EXPECT_FALSE(JsonObjectDictConverter::Deserialize<game::TitleData>(entries, &error))
        << entries[0].second.substr(0, 60);
    // The message is checked as well as the refusal: several of these texts begin with a usable
    // value, and a failure for another reason, such as a wrong type, would not show that the rest
    // of the text was noticed.
    EXPECT_NE(error.find("not one complete JSON value"), std::string::npos) << error;
  }
  // A key is a name, never text of the document.
  const auto object = JsonObjectDictConverter::Write({{R"(a": 1, "gameTime)", "2"}});
  // Pasted in unescaped, this key would give {"a": 1, "gameTime": 2}, two members. Escaped, it
  // stays one member with an odd name, hence the size of 1.
  ASSERT_TRUE(object);
  EXPECT_EQ(object->size(), 1u);
  EXPECT_FALSE(object->contains("gameTime"));
}

TEST(JsonObjectDictConverter, NumbersMustFitTheirMembers) {
  // The library converts numbers by a plain cast; a number past its member's range would be
  // undefined (floating) or wrap (integer), so the record is refused instead.
  struct Case {
    const char* key;
    const char* text;
    bool read;
  };
  // Fractions are cut before the range check: 2147483647.9 becomes the largest int and is read,
  // 2147483648.5 becomes one more and is refused. The limits belong to the member and not to the
  // text: 123456789012 is too large for an int, yet it is read into maxEnergy, which takes values
  // up to about 3.4e38.
  const Case cases[] = {
      {"timeCrystalCost", "1e39", false},
      {"timeCrystalCost", "-1e39", false},
      {"timeCrystalCost", "2147483648", false},
      {"timeCrystalCost", "-2147483649", false},
      {"timeCrystalCost", "18446744073709551615", false},
      {"timeCrystalCost", "2147483648.5", false},
      {"timeCrystalCost", "2147483647.9", true},
      {"timeCrystalCost", "-2147483648", true},
      {"timeCrystalCost", "1.9", true},
      {"battleParams", R"({"maxEnergy": 1e39})", false},
      {"battleParams", R"({"maxEnergy": -1e39})", false},
      {"battleParams", R"({"maxEnergy": 3e38})", true},
      {"battleParams", R"({"maxEnergy": 123456789012})", true},
  };
  for (const auto& c : cases) {
    std::string error;
    const bool read =
        JsonObjectDictConverter::Deserialize<game::TitleData>({{c.key, c.text}}, &error)
            .has_value();
    EXPECT_EQ(read, c.read) << c.key << " = " << c.text << ": " << error;
  }
  // Truncation is toward zero, so -1.5 becomes -1, which no unsigned type holds, while -0.5
  // becomes 0.
  EXPECT_FALSE(game::NumberFits<unsigned>(game::Json(-1.5)));
  EXPECT_TRUE(game::NumberFits<unsigned>(game::Json(-0.5))) << "truncates to 0";
  EXPECT_FALSE(game::NumberFits<unsigned>(game::Json(-1)));
  // The limits of 64-bit integers need care in floating point. The largest uint64 is 2^64 - 1,
  // which a double cannot hold and rounds up to 2^64, so a plain "not above the maximum" test
  // would let this value through. The same goes for 2^63 on the next line, while -2^63 is exactly
  // the smallest int64 and fits.
  EXPECT_FALSE(game::NumberFits<std::uint64_t>(game::Json(18446744073709551616.0)));
  EXPECT_FALSE(game::NumberFits<std::int64_t>(game::Json(9223372036854775808.0)));
  EXPECT_TRUE(game::NumberFits<std::int64_t>(game::Json(-9223372036854775808.0)));
}

TEST(TitleData, MapsKeepDocumentOrderAndColoursRead) {
  auto title = JsonObjectDictConverter::Deserialize<game::TitleData>(
      {{"incubatorCosts", R"({"2": 30, "0": 10, "1": 20})"},
       {"monsterLevel", R"({"14": 12, "15": 14})"},
       {"levelExp", R"({"base": 100, "mult": 50, "pow": 1.5})"},
       {"battleParams", R"({"blueTeamColor": "#FF8000", "redTeamColor": "#FF800080"})"}});
  ASSERT_TRUE(title);
  std::vector<int> order;
  // The costs are gathered in iteration order. A map sorted by key would give 10, 20, 30 here.
  for (const auto& [id, cost] : title->IncubatorCosts) order.push_back(cost);
  EXPECT_EQ(order, (std::vector<int>{30, 10, 20}));
  // 14 gives the 14 stored under key 15, not the 12 under its own key. The table has no key 16,
  // and 15 comes back as 15.
  EXPECT_EQ(title->GetNextMonsterLevel(14), 14);
  EXPECT_EQ(title->GetNextMonsterLevel(15), 15);
  // The values follow base + mult * (level - 1)^pow: level 1 gives 100 + 0, level 2 gives 100 +
  // 50, and level 3 gives 100 + 50 * 2^1.5 = 241.4, kept as 241.
  EXPECT_EQ(title->LevelExp.ExpForNextlevel(1), 100);
  EXPECT_EQ(title->LevelExp.ExpForNextlevel(2), 150);
  EXPECT_EQ(title->LevelExp.ExpForNextlevel(3), 241);
  // Six hex digits leave the colour opaque; with eight, the last pair is the alpha, here 0x80 =
  // 128 of 255.
  EXPECT_FLOAT_EQ(title->BattleParams.BlueTeamColor.a, 1.0f);
  EXPECT_FLOAT_EQ(title->BattleParams.RedTeamColor.a, 128.0f / 255.0f);
  EXPECT_FALSE(
      JsonObjectDictConverter::Deserialize<game::TitleData>({{"incubatorCosts", R"({"one": 1})"}}))
      << "integer map keys must be decimal";
}

TEST(UnitProfile, LevelsScaleInSinglePrecisionWithHalvesToEven) {
  game::MonsterData::MonsterProfile profile;
  from_json(game::Json::parse(R"({"combat": {"hitPoints": 1000, "minDamage": 3, "maxDamage": 3,
      "critical": 1.0}, "levelUp": {"hitPoints": 1.1, "damage": 1.5, "skill": 1.15},
      "skill": {"damage": 40}})"),
            profile);
  // Level 1 is the unscaled profile, so level 3 applies the factor twice: 1000 * 1.1^2 = 1210.
  profile.Init(3);
  EXPECT_EQ(profile.HitPoints, 1210);
  profile.UpdateLevel(2);
  EXPECT_EQ(profile.MinDamage, 4) << "4.5 rounds to the even 4";
  profile.UpdateLevel(5);
  // Four steps above level 1: 40 * 1.15^4 = 69.96, rounded to 70.
  EXPECT_EQ(profile.Skill.Damage, 70);
  game::MonsterData::MonsterProfile stepped = profile;
  stepped.Init(1);
  // Each update must scale from the level 1 values. Applying the level 3 factor to the already
  // scaled 1100 would give 1100 * 1.21 = 1331 instead of 1210.
  stepped.UpdateLevel(2);
  stepped.UpdateLevel(3);
  game::MonsterData::MonsterProfile direct = profile;
  direct.Init(3);
  EXPECT_EQ(stepped.HitPoints, direct.HitPoints);
  EXPECT_EQ(stepped.Skill.Damage, direct.Skill.Damage);

  // Each call to QueryDamage takes two draws, and the second decides the critical hit: 0.999 is
  // below the chance of 1.0, and 1.0 is not. Minimum and maximum damage are equal, so the other
  // draw does not change the result. There are just enough values for two calls.
  std::vector<float> draws{0.5f, 0.999f, 0.5f, 1.0f};
  std::size_t next = 0;
  game::UnitProfile::Random() = [&] { return draws[next++]; };
  bool critical = false;
  EXPECT_FLOAT_EQ(profile.QueryDamage(critical), 2.0f * static_cast<float>(profile.MinDamage));
  EXPECT_TRUE(critical);
  profile.QueryDamage(critical);
  EXPECT_FALSE(critical) << "a draw of exactly 1 is not critical";
  // The replacement refers to this test's local variables, so it must be taken out before they go
  // out of scope.
  game::UnitProfile::Random() = &game::UnitProfile::DefaultRandom;

  game::MonsterData::MonsterProfile broken;
  EXPECT_THROW(from_json(game::Json::parse(R"({"combat": {"hitsPerAttack": 0}})"), broken),
               game::Json::exception);
}

TEST(AppVersion, ComparesNumbersAndMissingPartsCountLower) {
  // The parse result is dereferenced unchecked, so this helper is for well-formed versions only.
  auto v = [](const char* text) { return *game::AppVersion::Parse(text); };
  EXPECT_FALSE(v("1.0.3") < v("1.0.3"));
  // Parts compare as numbers; as text, "1.0.10" would sort before "1.0.9".
  EXPECT_TRUE(v("1.0.9") < v("1.0.10"));
  EXPECT_TRUE(v("1.1") < v("1.1.0"));
  EXPECT_FALSE(v("1.1.0") < v("1.1"));
  for (const char* bad : {"", "1", "1..2", "1.2.3.4.5", "1.a", "-1.2"})
    EXPECT_FALSE(game::AppVersion::Parse(bad)) << bad;
}

// Items of a catalogue class of their own.
struct ProbeItem : game::BaseItemData<ProbeItem> {
  static constexpr std::string_view ItemDefinition = "Probe";
};

backend::protocol::ItemInstance ProbeInstance(const std::string& instanceId, int uses) {
  backend::protocol::ItemInstance i;
  i.itemId = "probe";
  i.itemInstanceId = instanceId;
  i.itemClass = "Probe";
  i.remainingUses = uses;
  return i;
}

// One engine of the process read its items from the catalogue; another knows its two items of
// one catalogue id by their instances only, so an update reaches the instance it names.
TEST(BaseItemData, ItemsFromTheCatalogueInOneEngineLeaveTheOtherMatchingByInstance) {
  // Whether items came from the catalogue is remembered per engine and not per item class, so the
  // answers below change with the engine that is current.
  engine::Engine first(testing_support::TestEngineDef());
  backend::protocol::CatalogItem item;
  item.itemId = "probe";
  item.itemClass = "Probe";
  ASSERT_EQ(ProbeItem::Create(std::vector{item}).size(), 1u);
  EXPECT_TRUE(ProbeItem::LoadedFromCatalog());

  engine::Engine second(testing_support::TestEngineDef());
  second.MakeCurrent();
  EXPECT_FALSE(ProbeItem::LoadedFromCatalog());
  auto owned = ProbeItem::Create(std::vector{ProbeInstance("i-1", 1), ProbeInstance("i-2", 1)});
  ASSERT_EQ(owned.size(), 2u);
  // Both owned items have the catalogue id "probe", so only the instance id can tell them apart.
  // The update names i-2 alone, and i-1 must keep its count of 1.
  ProbeItem::Update(owned, std::vector{ProbeInstance("i-2", 5)});
  EXPECT_EQ(owned[0]->Count(), 1);
  EXPECT_EQ(owned[1]->Count(), 5);

  first.MakeCurrent();
  EXPECT_TRUE(ProbeItem::LoadedFromCatalog()) << "the first engine's items still match by id";
}

}  // namespace
