#include "game/battle/skills/skill_table.h"

#include <string>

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

namespace game {

namespace {

struct SkillClass {
  std::string_view code;
  Monster::Factory factory;
};

template <class T>
SkillClass Entry() {
  return {T::Code, [](engine::GameObject* go) -> Monster* { return go->AddComponent<T>(); }};
}

const std::vector<SkillClass>& Table() {
  static const std::vector<SkillClass> table = {
      Entry<Monster_01_000>(), Entry<Monster_01_001>(), Entry<Monster_01_002>(),
      Entry<Monster_01_003>(), Entry<Monster_01_004>(), Entry<Monster_01_005>(),
      Entry<Monster_01_006>(), Entry<Monster_02_000>(), Entry<Monster_02_001>(),
      Entry<Monster_02_002>(), Entry<Monster_02_003>(), Entry<Monster_02_004>(),
      Entry<Monster_03_000>(), Entry<Monster_03_001>(), Entry<Monster_03_002>(),
      Entry<Monster_03_003>(), Entry<Monster_04_000>(), Entry<Monster_04_001>(),
  };
  return table;
}

}  // namespace

void RegisterSkillClasses() {
  for (const SkillClass& entry : Table())
    Monster::RegisterClass(std::string(entry.code), entry.factory);
}

const std::vector<std::string_view>& SkillCodes() {
  static const std::vector<std::string_view> codes = [] {
    std::vector<std::string_view> out;
    for (const SkillClass& entry : Table()) out.push_back(entry.code);
    return out;
  }();
  return codes;
}

}  // namespace game
