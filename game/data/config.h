#pragma once
// The configuration service of the start-up scene: reads "config.{0}" (XML by default, from
// the streaming assets folder), adds the built-in folder paths and the default display
// settings, expands the document's paths, applies the display settings and only then completes.
//
// Paths may refer to the built-ins and to any path written before them with "$tag$"; an unknown
// tag stays as its text without the dollar signs. Lookups take the first entry of a name;
// missing ones log "[Loader] Error: '...'" and give an empty value (vars, settings) or none
// (paths). A document without one of its three lists reads as if the list were empty. A
// resolution or quality setting that does not read logs an error and is skipped; the load still
// completes.
#include <optional>
#include <string>

#include "engine/runtime/engine.h"
#include "game/data/config_data.h"
#include "game/data/config_data_param.h"
#include "game/data/data_loader.h"

namespace game {

// The platform cursor's visibility (the headless engine has no cursor of its own).
class CursorState : public engine::EngineService {
 public:
  bool visible = true;
  static CursorState& Current();
};

class Config : public DataLoader<Config, ConfigData> {
 public:
  std::string RelativeDataPath() const override { return "config.{0}"; }
  std::string RelativeResourcesPath() const override { return "config"; }
  std::string RelativeStreamingAssetsPath() const override { return "config.{0}"; }
  std::string RelativePersistentDataPath() const override { return "config.{0}"; }

  ConfigDataParam Var(const std::string& name) const;
  bool HasVar(const std::string& name) const;
  // Changes the first var of that name in memory only; nothing when there is none.
  void SetVar(const std::string& name, const std::string& value);
  bool HasSetting(const std::string& name) const;
  // The expanded path; with www false every "file://" is removed (a local path).
  std::optional<std::string> Path(const std::string& tag, bool www = false) const;
  bool HasPath(const std::string& tag) const;

  // The expansion of a path text against the paths expanded so far.
  std::string ResolvePath(const std::string& path) const;

 protected:
  void LoadData(std::shared_ptr<ConfigData> data) override;
  ConfigDataParam Setting(const std::string& name) const;

 private:
  void LoadDefaults();
  void DoSettings();
};

}  // namespace game
