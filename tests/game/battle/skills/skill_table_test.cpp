// The monster code -> skill class table and the binding of a class to a monster model.
#include <gtest/gtest.h>

#include <set>
#include <typeindex>

#include "game/battle/skills/monster_01_000.h"
#include "game/battle/skills/monster_01_001.h"
#include "game/battle/skills/monster_01_002.h"
#include "game/battle/skills/monster_01_003.h"
#include "game/battle/skills/monster_01_004.h"
#include "game/battle/skills/monster_01_005.h"
#include "game/battle/skills/monster_01_006.h"
#include "game/battle/skills/monster_02_000.h"
#include "game/battle/skills/monster_02_001.h"
#include "game/battle/skills/monster_02_002.h"
#include "game/battle/skills/monster_02_003.h"
#include "game/battle/skills/monster_02_004.h"
#include "game/battle/skills/monster_03_000.h"
#include "game/battle/skills/monster_03_001.h"
#include "game/battle/skills/monster_03_002.h"
#include "game/battle/skills/monster_03_003.h"
#include "game/battle/skills/monster_04_000.h"
#include "game/battle/skills/monster_04_001.h"
#include "game/battle/skills/skill_table.h"
#include "tests/game/battle/skills/skill_test_support.h"

namespace {

using namespace game;

// One expected pair: a monster code and the class AddClass must make for it. The code is a bare
// pointer into T::Code, so that constant must outlive the rows and end in a null character,
// because the tests read it as a C string.
struct Row {
  const char* code;
  // A type_index can be copied and compared inside a vector element; a type_info cannot be copied.
  std::type_index type;
};

template <class T>
Row Of() {
  return {T::Code.data(), std::type_index(typeid(T))};
}

// Built on the first call and shared by both tests. A new skill class needs its own Of entry here
// before either test checks it.
const std::vector<Row>& Expected() {
  static const std::vector<Row> rows = {
      Of<Monster_01_000>(), Of<Monster_01_001>(), Of<Monster_01_002>(), Of<Monster_01_003>(),
      Of<Monster_01_004>(), Of<Monster_01_005>(), Of<Monster_01_006>(), Of<Monster_02_000>(),
      Of<Monster_02_001>(), Of<Monster_02_002>(), Of<Monster_02_003>(), Of<Monster_02_004>(),
      Of<Monster_03_000>(), Of<Monster_03_001>(), Of<Monster_03_002>(), Of<Monster_03_003>(),
      Of<Monster_04_000>(), Of<Monster_04_001>(),
  };
  return rows;
}

TEST(SkillTableTest, EachCodeMakesItsOwnClassAndNoOther) {
  match_harness::RegisterHarnessTypes();
  engine::Engine engine(match_harness::HarnessEngineDef("skill_table"));
  engine.MakeCurrent();
  // The set folds equal codes together, so a code listed twice makes it smaller than the table.
  std::set<std::string_view> codes(SkillCodes().begin(), SkillCodes().end());
  EXPECT_EQ(codes.size(), SkillCodes().size()) << "a code is in the table twice";
  for (const Row& row : Expected()) {
    SCOPED_TRACE(row.code);
    EXPECT_TRUE(codes.count(row.code));
    auto* go = engine::GameObject::Create(row.code);
    Monster* monster = Monster::AddClass(row.code, go);
    ASSERT_NE(monster, nullptr);
    // typeid on the dereferenced pointer gives the class of the object itself; on the pointer it
    // would give the same type for each row.
    EXPECT_EQ(std::type_index(typeid(*monster)), row.type);
    EXPECT_EQ(go->GetComponents<Monster>().size(), 1u);
  }
  // A code outside the table must give null and also leave the object without a Monster component.
  auto* go = engine::GameObject::Create("unknown");
  EXPECT_EQ(Monster::AddClass("09-999", go), nullptr);
  EXPECT_EQ(go->GetComponent<Monster>(), nullptr);
}

class SkillModelTest : public skill_test::SkillTest {};

// The match spawns each code from its committed model as the code's class, with the skill
// template found and put away, and every 01 monster with projectile children can fire them.
TEST_F(SkillModelTest, EveryModelSpawnsItsClassWithItsSkillTemplate) {
  std::vector<std::string> codes;
  for (const Row& row : Expected()) codes.emplace_back(row.code);
  LoadArmy(codes);
  for (const Row& row : Expected()) {
    SCOPED_TRACE(row.code);
    Monster* m = Spawn(Team::Blue, row.code, {0, 0, 0});
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(std::type_index(typeid(*m)), row.type);
    ASSERT_NE(m->SkillObject(), nullptr);
    EXPECT_EQ(m->SkillObject()->transform()->parent(), m->transform());
    // The profile decides this, not the family in the code, so a monster of any family with a
    // projectile attack must have both objects.
    if (m->Profile().HasProjectileAttack) {
      EXPECT_NE(m->ProjectileRoot(), nullptr);
      EXPECT_NE(m->ProjectileSource(), nullptr);
    }
    // Each monster goes back before the next code is spawned, so the rows do not share the field.
    d_->manager->GetMonsterController(Team::Blue, row.code)->Return();
    Frame();
  }
}

}  // namespace
