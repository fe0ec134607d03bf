/*
 * Loads a JSON file into a typed map at construction, answers lookups from memory and writes the
 * whole map back in Save. Setters and deletes change only the map and mark it dirty; a successful
 * Save clears the mark. The static PlayerPrefs functions forward to the store of the current
 * engine.
 */
#include "engine/runtime/player_prefs.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/debug.h"
#include "engine/core/file_io.h"
#include "engine/json/json_reader.h"
#include "engine/runtime/engine.h"

namespace engine {

namespace {
// The file is JSON, which holds only UTF-8 text: a key or text that is not would make every later
// save fail, so it is refused when set.
bool Storable(std::string_view key, std::string_view text = {}) {
  // Building the JSON value accepts bytes of any kind; it is dump that throws type_error on
  // invalid UTF-8, so a throwaway dump serves as the check.
  try {
    (void)nlohmann::json{{key, text}}.dump();
    return true;
  } catch (const nlohmann::json::type_error&) {
    Debug::LogError("[PlayerPrefs] keys and texts must be UTF-8 text; the value is not stored");
    return false;
  }
}
}  // namespace

PlayerPrefsStore::PlayerPrefsStore(std::string path) : path_(std::move(path)) {
  Load();
}
// Nothing is written here: changes not saved before destruction are lost.
PlayerPrefsStore::~PlayerPrefsStore() = default;

void PlayerPrefsStore::Load() {
  // A missing file, as on a first run, is no error and leaves the map empty.
  if (!std::filesystem::exists(path_)) return;
  std::string error;
  auto text = ReadFile(path_, &error);
  std::optional<nlohmann::json> doc;
  if (text) {
    doc = ReadJson(*text, &error);
    if (doc && !doc->is_object()) {
      doc.reset();
      error = "not a JSON object";
    }
    if (!doc) error = "corrupt preferences file " + path_ + ": " + error;
  }
  if (!doc) {
    // Keep the damaged file for inspection and start from empty preferences.
    std::string aside = path_ + ".corrupt";
    // With an error_code, a failing rename does not throw out of the constructor.
    std::error_code ec;
    std::filesystem::rename(path_, aside, ec);
    Debug::LogError("[PlayerPrefs] " + error + "; moved to " + aside + " and starting empty");
    return;
  }
  // Integers are tested first because is_number is true for them too. A bare 1.5 loads as a float,
  // as does the tagged form {"f": 1.5}. Values of other kinds, such as booleans or arrays, are
  // skipped, and the next Save that writes leaves them out of the file. Filling values_ directly
  // keeps dirty_ false.
  for (auto& [key, value] : doc->items()) {
    if (value.is_number_integer())
      values_[key] = value.get<int>();
    else if (value.is_number())
      values_[key] = value.get<float>();
    else if (value.is_string())
      values_[key] = value.get<std::string>();
    else if (value.is_object() && value.contains("f") && value["f"].is_number())
      values_[key] = value["f"].get<float>();
  }
}

bool PlayerPrefsStore::Save() {
  if (!dirty_) return true;
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [key, value] : values_) {
    if (auto* i = std::get_if<int>(&value)) doc[key] = *i;
    // Floats are tagged so that 2.0f does not come back as the int 2.
    else if (auto* f = std::get_if<float>(&value))
      doc[key] = {{"f", *f}};
    else
      doc[key] = std::get<std::string>(value);
  }
  std::string error;
  // On failure dirty_ stays set, so the next Save tries again.
  if (!WriteFileAtomic(path_, doc.dump(2), &error)) {
    Debug::LogError("[PlayerPrefs] cannot save preferences: " + error);
    return false;
  }
  dirty_ = false;
  return true;
}

int PlayerPrefsStore::GetInt(std::string_view key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  // The stored type must match; nothing is converted. After SetFloat("x", 2.0f), GetInt("x", 7)
  // returns 7.
  if (auto* i = std::get_if<int>(&it->second)) return *i;
  return fallback;
}
float PlayerPrefsStore::GetFloat(std::string_view key, float fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* f = std::get_if<float>(&it->second)) return *f;
  return fallback;
}
std::string PlayerPrefsStore::GetString(std::string_view key, std::string_view fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(fallback);
  if (auto* s = std::get_if<std::string>(&it->second)) return *s;
  return std::string(fallback);
}
// A refused key changes neither the map nor dirty_. An accepted one replaces the old value along
// with its type, and marks the store dirty even when the value is the same.
void PlayerPrefsStore::SetInt(std::string_view key, int value) {
  if (!Storable(key)) return;
  values_[std::string(key)] = value;
  dirty_ = true;
}
void PlayerPrefsStore::SetFloat(std::string_view key, float value) {
  if (!Storable(key)) return;
  values_[std::string(key)] = value;
  dirty_ = true;
}
void PlayerPrefsStore::SetString(std::string_view key, std::string_view value) {
  if (!Storable(key, value)) return;
  values_[std::string(key)] = std::string(value);
  dirty_ = true;
}
// True whatever the stored type, so a getter of another type can still return its fallback.
bool PlayerPrefsStore::HasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}
void PlayerPrefsStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  // Deleting an absent key leaves the store unmarked, which spares a file write.
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_ = true;
}
void PlayerPrefsStore::DeleteAll() {
  if (values_.empty()) return;
  values_.clear();
  dirty_ = true;
}

namespace {
PlayerPrefsStore& P() {
  return Engine::Require().prefs();
}
}  // namespace

int PlayerPrefs::GetInt(std::string_view k, int f) {
  return P().GetInt(k, f);
}
float PlayerPrefs::GetFloat(std::string_view k, float f) {
  return P().GetFloat(k, f);
}
std::string PlayerPrefs::GetString(std::string_view k, std::string_view f) {
  return P().GetString(k, f);
}
void PlayerPrefs::SetInt(std::string_view k, int v) {
  P().SetInt(k, v);
}
void PlayerPrefs::SetFloat(std::string_view k, float v) {
  P().SetFloat(k, v);
}
void PlayerPrefs::SetString(std::string_view k, std::string_view v) {
  P().SetString(k, v);
}
bool PlayerPrefs::HasKey(std::string_view k) {
  return P().HasKey(k);
}
void PlayerPrefs::DeleteKey(std::string_view k) {
  P().DeleteKey(k);
}
void PlayerPrefs::DeleteAll() {
  P().DeleteAll();
}
void PlayerPrefs::Save() {
  // The result is dropped here; a failed write shows only in the log.
  P().Save();
}

}  // namespace engine
