#pragma once
// The monster code -> skill class table: each of the eighteen monster codes and the class a
// monster model of that code is made with. Each class names its code in its `Code` constant.
#include <string_view>
#include <vector>

namespace game {

// Registers every class of the table with Monster::RegisterClass (once per process).
void RegisterSkillClasses();
// The codes of the table, in table order.
const std::vector<std::string_view>& SkillCodes();

}  // namespace game
