/*
 * Tracks the steps, state and last change date of achievements, raises events as they change, and
 * reads and writes them as XML. Increment and Unlock move an achievement forward and stamp the
 * date, while Reset takes it back to the start. Data, groups and achievements each handle their
 * own element and pass the nested ones down. Bad enumeration names and dates surface as XmlError
 * naming the achievement, so its id is read first.
 */
#include "game/services/achievement.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "game/data/xml_serializer.h"

namespace game {

namespace {

// The order in both tables must match the enumerations' values: reading casts the index to the
// enumeration and writing indexes by it.
constexpr std::string_view kTypeNames[] = {"Standard", "Incremental"};
constexpr std::string_view kStateNames[] = {"Locked", "Unlocked"};

// The enumeration value named by an attribute; the first value when the attribute is absent.
template <class E, std::size_t N>
E ReadEnum(const pugi::xml_node& element, const char* attribute, const std::string_view (&names)[N],
           const std::string& owner) {
  pugi::xml_attribute a = element.attribute(attribute);
  // Only a missing attribute gets the default. One that is present but empty matches no name and
  // throws, and the comparison is case-sensitive.
  if (!a) return static_cast<E>(0);
  for (std::size_t i = 0; i < N; ++i)
    if (names[i] == a.value()) return static_cast<E>(i);
  throw XmlError(
      fmt::format("achievement \"{}\": {} \"{}\" is not known", owner, attribute, a.value()));
}

// The number written in `count` digits at `at`; -1 when one of them is not a digit.
int Digits(std::string_view text, std::size_t at, std::size_t count) {
  // The caller must have checked the length, as no bounds are tested here. "07" gives 0 * 10 + 0
  // and then 0 * 10 + 7, so 7.
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

void AppendText(pugi::xml_node& parent, const char* name, const I18nString& text) {
  pugi::xml_node e = parent.append_child(name);
  text.WriteXml(e);
}

// Empty text counts as blank too.
bool Blank(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

}  // namespace

// [SECTION] Dates

std::optional<DateTime> Achievement::ParseDate(std::string_view text) {
  // "dd-MM-yyyy HH:mm:ss": separators at fixed places, every other character a digit.
  constexpr std::string_view shape = "00-00-0000 00:00:00";
  // The length has to be checked first: the loop and Digits index the text without any test of
  // their own.
  if (text.size() != shape.size()) return std::nullopt;
  // A '0' in the shape is skipped here and left to Digits, which gives -1 for a non-digit.
  // "05/11-2024 09:30:00" fails in this loop at the slash, "0x-11-2024 09:30:00" at the minimum
  // below.
  for (std::size_t i = 0; i < shape.size(); ++i)
    if (shape[i] != '0' && text[i] != shape[i]) return std::nullopt;
  int day = Digits(text, 0, 2), month = Digits(text, 3, 2), year = Digits(text, 6, 4);
  int hour = Digits(text, 11, 2), minute = Digits(text, 14, 2), second = Digits(text, 17, 2);
  if (std::min({day, month, year, hour, minute, second}) < 0) return std::nullopt;
  try {
    return DateTime(year, month, day, hour, minute, second, 0, DateTimeKind::Local);
  } catch (const std::out_of_range&) {
    return std::nullopt;  // 31-02, hour 24 and the like
  }
}

// Writes the form ParseDate reads. Fractions of a second are dropped, so a date taken from the
// clock comes back cut to the whole second.
std::string Achievement::FormatDate(const DateTime& date) {
  return fmt::format("{:02}-{:02}-{:04} {:02}:{:02}:{:02}", date.day(), date.month(), date.year(),
                     date.hour(), date.minute(), date.second());
}

std::string Achievement::UpdatedDateString() const {
  return updated_ ? FormatDate(*updated_) : std::string();
}

void Achievement::SetUpdatedDateString(std::string_view text) {
  if (Blank(text)) {
    updated_.reset();
    return;
  }
  auto date = ParseDate(text);
  // The earlier date survives a failed parse, since it is replaced only after this test.
  if (!date)
    throw std::invalid_argument(fmt::format("'{}' is not a date in the form {}", text, DateFormat));
  updated_ = date;
}

float Achievement::Percentage() const {
  // Without a step count there is nothing to divide by, so the state alone decides between 0 and
  // 100.
  if (totalSteps_ <= 0) return state_ == AchievementState::Unlocked ? 100.0f : 0.0f;
  float percent = 100.0f * static_cast<float>(steps_) / static_cast<float>(totalSteps_);
  // Steps read from XML are not checked against the total, so 6 of 4 would give 150 without the
  // clamp; 3 of 4 gives 75.
  return std::clamp(percent, 0.0f, 100.0f);
}

// [SECTION] Operations

void Achievement::Reset() {
  // The total is kept, so the achievement can be earned again. The event comes last and its
  // handlers see the cleared values.
  steps_ = 0;
  updated_.reset();
  state_ = AchievementState::Locked;
  OnReset.Raise(this);
}

// Does nothing once unlocked. A negative count takes steps away, but not below 0, and the date is
// stamped even when the count stays the same.
void Achievement::Increment(int numSteps) {
  if (state_ == AchievementState::Unlocked) return;
  // Widened so that a huge step count cannot overflow before the clamp.
  long long sum = static_cast<long long>(steps_) + numSteps;
  // With 3 of 5 steps, adding 4 gives 7, clamped to 5, which unlocks. The inner max keeps the
  // upper bound from falling below 0, which clamp does not allow. A total of 0 unlocks on the
  // first call, since 0 equals 0.
  steps_ = static_cast<int>(std::clamp<long long>(sum, 0, std::max(totalSteps_, 0)));
  updated_ = DateTime::Now();
  // Raised before the state changes, so handlers still see a locked achievement even on the last
  // step.
  OnIncrement.Raise(this);
  if (steps_ == totalSteps_) {
    state_ = AchievementState::Unlocked;
    OnUnlocked.Raise(this);
  }
}

void Achievement::Unlock() {
  if (state_ == AchievementState::Unlocked) return;
  // Filled up so that Percentage gives 100 for a positive total. No increment event is raised for
  // the jump.
  steps_ = totalSteps_;
  updated_ = DateTime::Now();
  state_ = AchievementState::Unlocked;
  OnUnlocked.Raise(this);
}

// Unlike Unlock, it has no guard and leaves steps and date alone: each call raises the event
// again, and Percentage may stay below 100.
void Achievement::DoUnlock() {
  state_ = AchievementState::Unlocked;
  OnUnlocked.Raise(this);
}

// [SECTION] XML

void Achievement::ReadXml(const pugi::xml_node& element) {
  id_ = element.attribute("id").value();
  type_ = ReadEnum<AchievementType>(element, "type", kTypeNames, id_);
  state_ = ReadEnum<AchievementState>(element, "state", kStateNames, id_);
  std::string owner = "achievement \"" + id_ + "\"";
  // An absent number element keeps the value the object already has.
  if (auto e = element.child("current_steps")) steps_ = xml::ToInt(e, owner);
  if (auto e = element.child("step_count")) totalSteps_ = xml::ToInt(e, owner);
  name_.ReadXml(element.child("name"));
  description_.ReadXml(element.child("description"));
  if (auto e = element.child("value")) value_ = xml::ToFloat(e, owner);
  std::string updated = xml::InnerText(element.child("last_updated"));
  try {
    // Blank text clears the date; anything else must parse.
    SetUpdatedDateString(updated);
  } catch (const std::invalid_argument& e) {
    throw XmlError(owner + ": last_updated " + e.what());
  }
}

void Achievement::WriteXml(pugi::xml_node& element) const {
  element.append_attribute("id") = id_.c_str();
  element.append_attribute("type") = kTypeNames[static_cast<int>(type_)].data();
  element.append_attribute("state") = kStateNames[static_cast<int>(state_)].data();
  element.append_child("current_steps").text().set(steps_);
  element.append_child("step_count").text().set(totalSteps_);
  AppendText(element, "name", name_);
  AppendText(element, "description", description_);
  element.append_child("value").text().set(xml::FormatFloat(value_).c_str());
  pugi::xml_node updated = element.append_child("last_updated");
  // Without a date the element is written empty, which reads back as no date.
  if (updated_) updated.text().set(UpdatedDateString().c_str());
}

int AchievementGroup::UnlockedAchievementCount() const {
  return static_cast<int>(std::count_if(achievements_.begin(), achievements_.end(), [](auto& a) {
    return a.State() == Achievement::AchievementState::Unlocked;
  }));
}

void AchievementGroup::ReadXml(const pugi::xml_node& element) {
  id_ = element.attribute("id").value();
  name_.ReadXml(element.child("name"));
  description_.ReadXml(element.child("description"));
  // Entries are appended to those already there, so reading twice into one group doubles them.
  // Each is added before it is filled, and one that throws stays in the list half read. A missing
  // list adds none.
  for (pugi::xml_node a : element.child("achievements").children("achievement"))
    achievements_.emplace_back().ReadXml(a);
}

void AchievementGroup::WriteXml(pugi::xml_node& element) const {
  element.append_attribute("id") = id_.c_str();
  AppendText(element, "name", name_);
  AppendText(element, "description", description_);
  pugi::xml_node list = element.append_child("achievements");
  for (const Achievement& a : achievements_) {
    pugi::xml_node e = list.append_child("achievement");
    a.WriteXml(e);
  }
}

void AchievementData::ReadXml(const pugi::xml_node& root) {
  // Appends in the same way, so it expects an object without groups.
  for (pugi::xml_node g : root.child("groups").children("group")) groups_.emplace_back().ReadXml(g);
}

void AchievementData::WriteXml(pugi::xml_node& root) const {
  pugi::xml_node list = root.append_child("groups");
  for (const AchievementGroup& g : groups_) {
    pugi::xml_node e = list.append_child("group");
    g.WriteXml(e);
  }
}

}  // namespace game
