/*
 * Holds the configuration's lists and converts them to and from XML and JSON. Small templates do
 * the searching, reading and writing, and a pointer to member tells them which field is the key,
 * so settings, vars and paths share the same code. A list that is absent stays distinct from an
 * empty one in both formats. Paths exist twice: as written in the document, and expanded, which is
 * the list that lookups use.
 */
#include "game/data/config_data.h"

#include "game/data/xml_serializer.h"

namespace game {

namespace {
// The result points into the vector, so adding to that list may invalidate it. Among duplicates
// the earliest entry wins.
template <class T, class Key>
const T* First(const std::optional<std::vector<T>>& list, std::string_view key, Key T::*field) {
  if (!list) return nullptr;
  for (const T& e : *list)
    if (e.*field == key) return &e;
  return nullptr;
}

template <class T>
void ReadList(const pugi::xml_node& root, const char* listName, const char* itemName,
              const char* keyAttr, std::string T::*key, std::optional<std::vector<T>>& out) {
  pugi::xml_node list = root.child(listName);
  // A missing list element leaves `out` as it was, while one without items gives a present but
  // empty list.
  if (!list) return;
  std::vector<T> items;
  for (pugi::xml_node item : list.children(itemName)) {
    T e;
    // An item without the attribute is still kept, with an empty key, because pugixml returns an
    // empty text for a missing attribute.
    e.*key = item.attribute(keyAttr).value();
    e.value = xml::InnerText(item);
    items.push_back(std::move(e));
  }
  out = std::move(items);
}

template <class T>
void WriteList(pugi::xml_node& root, const char* listName, const char* itemName,
               const char* keyAttr, std::string T::*key, const std::optional<std::vector<T>>& in) {
  // An absent list writes no element and an empty one writes an element without items, so ReadList
  // can tell them apart again.
  if (!in) return;
  pugi::xml_node list = root.append_child(listName);
  for (const T& e : *in) {
    pugi::xml_node item = list.append_child(itemName);
    item.append_attribute(keyAttr) = (e.*key).c_str();
    if (!e.value.empty()) item.text().set(e.value.c_str());
  }
}

template <class T>
nlohmann::json ListJson(const std::optional<std::vector<T>>& in, const char* keyName,
                        std::string T::*key) {
  // Absence becomes a JSON null, which ListFromJson skips when reading.
  if (!in) return nullptr;
  nlohmann::json a = nlohmann::json::array();
  // The nested braces build an object, not an array, because each inner pair starts with a string:
  // {"name": "a", "value": "b"}.
  for (const T& e : *in) a.push_back({{keyName, e.*key}, {"value", e.value}});
  return a;
}

template <class T>
void ListFromJson(const nlohmann::json& j, const char* field, const char* keyName,
                  std::string T::*key, std::optional<std::vector<T>>& out) {
  auto it = j.find(field);
  if (it == j.end() || it->is_null()) return;
  // Entries are gathered here first, so `out` keeps its old content if a value of the wrong type
  // throws halfway. A missing key or value only gives an empty text.
  std::vector<T> items;
  for (const auto& e : it->template get<std::vector<nlohmann::json>>()) {
    T t;
    t.*key = e.value(keyName, std::string());
    t.value = e.value("value", std::string());
    items.push_back(std::move(t));
  }
  out = std::move(items);
}
}  // namespace

const ConfigData::ConfigSetting* ConfigData::GetSetting(std::string_view name) const {
  return First(settings, name, &ConfigSetting::name);
}
const ConfigData::ConfigVar* ConfigData::GetVar(std::string_view name) const {
  return First(vars, name, &ConfigVar::name);
}
// Searches the expanded list, so a path read from a document is not found until its expansion has
// been added with AddPath.
const ConfigData::ConfigPath* ConfigData::GetPath(std::string_view tag) const {
  return First(expandedPaths, tag, &ConfigPath::tag);
}
// Duplicates are not checked: a second entry of the same name is stored, but GetSetting goes on
// returning the first.
void ConfigData::AddSetting(std::string name, std::string value) {
  if (!settings) settings.emplace();
  settings->push_back({std::move(name), std::move(value)});
}
void ConfigData::AddVar(std::string name, std::string value) {
  if (!vars) vars.emplace();
  vars->push_back({std::move(name), std::move(value)});
}
void ConfigData::AddPath(std::string tag, std::string value) {
  if (!expandedPaths) expandedPaths.emplace();
  expandedPaths->push_back({std::move(tag), std::move(value)});
}
void ConfigData::SetVar(std::string_view name, std::string value) {
  if (!vars) return;
  for (ConfigVar& v : *vars)
    if (v.name == name) {
      v.value = std::move(value);
      // Returning here matters, because `value` has been moved from and a second match would
      // receive its leftover.
      return;
    }
}

void ConfigData::ReadXml(const pugi::xml_node& root) {
  ReadList(root, "settings", "setting", "name", &ConfigSetting::name, settings);
  ReadList(root, "vars", "var", "name", &ConfigVar::name, vars);
  ReadList(root, "paths", "path", "tag", &ConfigPath::tag, paths);
}

// Expanded paths are left out, so the XML keeps the paths as written, with their "$tag$"
// references.
void ConfigData::WriteXml(pugi::xml_node& root) const {
  WriteList(root, "settings", "setting", "name", &ConfigSetting::name, settings);
  WriteList(root, "vars", "var", "name", &ConfigVar::name, vars);
  WriteList(root, "paths", "path", "tag", &ConfigPath::tag, paths);
}

// Unlike the XML, the JSON form carries the expanded paths as well, so they can be looked up after
// reading without a new expansion.
void to_json(nlohmann::json& j, const ConfigData& d) {
  j = nlohmann::json{
      {"settings", ListJson(d.settings, "name", &ConfigData::ConfigSetting::name)},
      {"vars", ListJson(d.vars, "name", &ConfigData::ConfigVar::name)},
      {"paths", ListJson(d.paths, "tag", &ConfigData::ConfigPath::tag)},
      {"expandedPaths", ListJson(d.expandedPaths, "tag", &ConfigData::ConfigPath::tag)}};
}

void from_json(const nlohmann::json& j, ConfigData& d) {
  // Starts from an empty object because ListFromJson leaves its target alone when a field is
  // missing or null; otherwise old lists would survive.
  d = ConfigData{};
  ListFromJson(j, "settings", "name", &ConfigData::ConfigSetting::name, d.settings);
  ListFromJson(j, "vars", "name", &ConfigData::ConfigVar::name, d.vars);
  ListFromJson(j, "paths", "tag", &ConfigData::ConfigPath::tag, d.paths);
  ListFromJson(j, "expandedPaths", "tag", &ConfigData::ConfigPath::tag, d.expandedPaths);
}

}  // namespace game
