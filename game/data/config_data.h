#pragma once
// The configuration document: display settings, free-form vars and named paths.
//
//   <config>
//     <settings><setting name="cursor">true</setting></settings>
//     <vars><var name="ui_anim_time">0.75</var></vars>
//     <paths><path tag="saves">$persistentDataPath$/saves</path></paths>
//   </config>
//
// The three lists are read in any order (other elements are skipped) and written in the order
// settings, vars, paths. A list element that is missing leaves its list absent; every reader
// treats an absent list as empty. `expandedPaths` is built at load time and never written.
// Names are compared exactly; the first entry of a name wins.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

namespace game {

class ConfigData {
 public:
  static constexpr std::string_view kXmlRoot = "config";

  struct ConfigSetting {
    std::string name;
    std::string value;
    const std::string& Name() const { return name; }
    const std::string& Value() const { return value; }
    bool operator==(const ConfigSetting&) const = default;
  };
  struct ConfigVar {
    std::string name;
    std::string value;
    const std::string& Name() const { return name; }
    const std::string& Value() const { return value; }
    bool operator==(const ConfigVar&) const = default;
  };
  struct ConfigPath {
    std::string tag;
    std::string value;
    const std::string& Tag() const { return tag; }
    const std::string& Value() const { return value; }
    bool operator==(const ConfigPath&) const = default;
  };

  std::optional<std::vector<ConfigSetting>> settings;
  std::optional<std::vector<ConfigVar>> vars;
  std::optional<std::vector<ConfigPath>> paths;
  std::optional<std::vector<ConfigPath>> expandedPaths;

  const ConfigSetting* GetSetting(std::string_view name) const;
  const ConfigVar* GetVar(std::string_view name) const;
  // Searches expandedPaths.
  const ConfigPath* GetPath(std::string_view tag) const;
  void AddSetting(std::string name, std::string value);
  void AddVar(std::string name, std::string value);
  // Appends to expandedPaths (never to paths).
  void AddPath(std::string tag, std::string value);
  // Changes the first var of that name; nothing when there is none.
  void SetVar(std::string_view name, std::string value);

  void ReadXml(const pugi::xml_node& root);
  void WriteXml(pugi::xml_node& root) const;

  bool operator==(const ConfigData&) const = default;
};

void to_json(nlohmann::json& j, const ConfigData& d);
void from_json(const nlohmann::json& j, ConfigData& d);

}  // namespace game
