#pragma once
// The records of the achievements document: achievements with a step counter towards a total,
// a locked or unlocked state, the time of their last change and localised texts, in groups.
//
//   <data><groups>
//     <group id="battle">
//       <name><en-US>..</en-US></name><description>..</description>
//       <achievements>
//         <achievement id="first_victory" type="Standard" state="Locked">
//           <current_steps>0</current_steps><step_count>1</step_count>
//           <name>..</name><description>..</description>
//           <value>10</value><last_updated>31-12-2026 23:59:58</last_updated>
//         </achievement>
//       </achievements>
//     </group>
//   </groups></data>
//
// An absent element or attribute reads as the record's default (no "groups" list is an empty
// list, no "last_updated" is no date); a value that is present but does not read (an unknown
// type or state, a step count that is not a whole number, a date not exactly in DateFormat)
// makes the document unreadable, with an error naming the achievement and the field.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/event.h"
#include "game/data/i18n_string.h"
#include "game/foundation/extensions/date_time.h"

namespace game {

class Achievement {
 public:
  enum class AchievementType { Standard = 0, Incremental = 1 };
  enum class AchievementState { Locked = 0, Unlocked = 1 };
  using ResetHandler = engine::Event<Achievement*>::Handler;
  using IncrementHandler = engine::Event<Achievement*>::Handler;
  using UnlockHandler = engine::Event<Achievement*>::Handler;

  // Always culture-independent: two-digit day, month, 24-hour hour, minute and second, and a
  // four-digit year.
  static constexpr std::string_view DateFormat = "dd-MM-yyyy HH:mm:ss";
  // The date of a text exactly in DateFormat, or none.
  static std::optional<DateTime> ParseDate(std::string_view text);
  static std::string FormatDate(const DateTime& date);

  // Raised synchronously in subscription order, with the achievement as sender.
  engine::Event<Achievement*> OnReset;
  engine::Event<Achievement*> OnIncrement;
  engine::Event<Achievement*> OnUnlocked;

  const std::string& Id() const { return id_; }
  void SetId(std::string id) { id_ = std::move(id); }
  AchievementType Type() const { return type_; }
  void SetType(AchievementType type) { type_ = type; }
  AchievementState State() const { return state_; }
  void SetState(AchievementState state) { state_ = state; }
  int Steps() const { return steps_; }
  void SetSteps(int steps) { steps_ = steps; }
  int TotalSteps() const { return totalSteps_; }
  void SetTotalSteps(int totalSteps) { totalSteps_ = totalSteps; }
  I18nString& Name() { return name_; }
  const I18nString& Name() const { return name_; }
  I18nString& Description() { return description_; }
  const I18nString& Description() const { return description_; }
  float Value() const { return value_; }
  void SetValue(float value) { value_ = value; }
  // Local date and time of the last change; none after a reset.
  const std::optional<DateTime>& Updated() const { return updated_; }
  void SetUpdated(std::optional<DateTime> updated) { updated_ = std::move(updated); }
  // Updated in DateFormat, or the empty text without a date.
  std::string UpdatedDateString() const;
  // A text that is blank clears the date; any other must be exactly in DateFormat, otherwise
  // std::invalid_argument is thrown and the date is kept.
  void SetUpdatedDateString(std::string_view text);
  // Progress in percent, 0 to 100: steps over total; with a total of 0 (nothing to count) 100
  // once unlocked and 0 before.
  float Percentage() const;

  // Back to locked with no steps and no date; raises OnReset, also when it was locked already.
  void Reset();
  // Adds steps (a negative number takes them away), kept within 0 and the total, stamps the
  // date and raises OnIncrement; reaching the total unlocks it and raises OnUnlocked. An
  // unlocked achievement ignores it.
  void Increment(int numSteps);
  // All steps done, stamped and unlocked, raising OnUnlocked; ignored once unlocked.
  void Unlock();
  // Unlocked and OnUnlocked whatever the state was; steps and date stay.
  void DoUnlock();

  // From and into the "achievement" element. ReadXml throws XmlError naming the field.
  void ReadXml(const pugi::xml_node& element);
  void WriteXml(pugi::xml_node& element) const;

 private:
  std::string id_;
  AchievementType type_ = AchievementType::Standard;
  AchievementState state_ = AchievementState::Locked;
  int steps_ = 0;
  int totalSteps_ = 0;
  I18nString name_;
  I18nString description_;
  float value_ = 0.0f;  // carried with the achievement, not used by the store
  std::optional<DateTime> updated_;
};

class AchievementGroup {
 public:
  const std::string& Id() const { return id_; }
  void SetId(std::string id) { id_ = std::move(id); }
  I18nString& Name() { return name_; }
  const I18nString& Name() const { return name_; }
  I18nString& Description() { return description_; }
  const I18nString& Description() const { return description_; }
  // Document order.
  std::vector<Achievement>& Achievements() { return achievements_; }
  const std::vector<Achievement>& Achievements() const { return achievements_; }
  int AchievementCount() const { return static_cast<int>(achievements_.size()); }
  // Achievements in state Unlocked, whatever their steps.
  int UnlockedAchievementCount() const;

  void ReadXml(const pugi::xml_node& element);
  void WriteXml(pugi::xml_node& element) const;

 private:
  std::string id_;
  I18nString name_;
  I18nString description_;
  std::vector<Achievement> achievements_;
};

class AchievementData {
 public:
  static constexpr std::string_view kXmlRoot = "data";

  // Document order.
  std::vector<AchievementGroup>& Groups() { return groups_; }
  const std::vector<AchievementGroup>& Groups() const { return groups_; }

  void ReadXml(const pugi::xml_node& root);
  void WriteXml(pugi::xml_node& root) const;

 private:
  std::vector<AchievementGroup> groups_;
};

}  // namespace game
