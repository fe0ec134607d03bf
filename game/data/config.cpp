/*
 * Turns a loaded document into usable settings, vars and paths. LoadData drives the work: it fills
 * in missing lists, adds the built-in paths and default settings, expands the document's paths one
 * after another and, while the application is playing, applies the display settings and reports
 * completion. The lookups read the same shared data and also accept that none is loaded yet. Path
 * expansion depends on order, since ResolvePath sees only the paths added before it.
 */
#include "game/data/config.h"

#include <filesystem>
#include <regex>

#include "engine/render/render_settings.h"
#include "engine/render/screen.h"
#include "engine/runtime/application.h"
#include "game/foundation/extensions/string_extensions.h"
#include "game/foundation/resource_names.h"

namespace game {

namespace {
// Selects the platforms on which ResolvePath gives file addresses three slashes; Android is among
// them despite the name.
bool MacLike() {
  auto p = engine::Application::platform();
  return p == engine::RuntimePlatform::OSXPlayer || p == engine::RuntimePlatform::IPhonePlayer ||
         p == engine::RuntimePlatform::Android;
}

std::string Trimmed(const std::string& s) {
  return ConfigDataParam({}, s).data();
}

bool ParseDecimal(const std::string& text, int& out) {
  std::string t = Trimmed(text);
  if (t.empty()) return false;
  std::size_t used = 0;
  try {
    out = std::stoi(t, &used);
  } catch (const std::exception&) {
    return false;
  }
  // std::stoi stops at the first character it cannot use, so the count has to cover the whole
  // text: "1280" passes, "12px" uses 2 of 4 characters and fails. On such a failure `out` has
  // already been changed, so callers must check the result first.
  return used == t.size();
}
}  // namespace

CursorState& CursorState::Current() {
  return engine::Engine::Require().Service<CursorState>();
}

ConfigDataParam Config::Var(const std::string& name) const {
  const auto& d = Data();
  if (const auto* v = d ? d->GetVar(name) : nullptr) return ConfigDataParam(name, v->value);
  // The cast is needed because Error is not const while lookups are. No loaded data takes this
  // same route as an unknown name.
  const_cast<Config*>(this)->Error("Var named \"{0}\", not found.", name);
  return ConfigDataParam(name, {});
}

ConfigDataParam Config::Setting(const std::string& name) const {
  const auto& d = Data();
  if (const auto* s = d ? d->GetSetting(name) : nullptr) return ConfigDataParam(name, s->value);
  const_cast<Config*>(this)->Error("Setting named \"{0}\", not found.", name);
  return ConfigDataParam(name, {});
}

bool Config::HasVar(const std::string& name) const {
  return Data() && Data()->GetVar(name);
}

void Config::SetVar(const std::string& name, const std::string& value) {
  if (Data()) Data()->SetVar(name, value);
}

bool Config::HasSetting(const std::string& name) const {
  return Data() && Data()->GetSetting(name);
}

bool Config::HasPath(const std::string& tag) const {
  return Data() && Data()->GetPath(tag);
}

std::optional<std::string> Config::Path(const std::string& tag, bool www) const {
  const auto* p = Data() ? Data()->GetPath(tag) : nullptr;
  if (!p) {
    const_cast<Config*>(this)->Error("Path tagged \"{0}\", not found.", tag);
    return std::nullopt;
  }
  return www ? p->value : StringExtensions::ReplaceAll(p->value, "file://", "");
}

std::string Config::ResolvePath(const std::string& path) const {
  // 1. "$tag$" references.
  static const std::regex tagPattern(R"(\$([^\$]+)\$)");
  std::string text;
  auto begin = std::sregex_iterator(path.begin(), path.end(), tagPattern);
  std::size_t last = 0;
  // `last` marks the end of the previous match, so the text between references is copied
  // unchanged. With data = "/d", "$data$/x" gives "/d/x"; an unknown "$foo$/x" gives "foo/x".
  // Inserted values are not scanned again, so a reference inside one would stay as it is.
  for (auto it = begin; it != std::sregex_iterator(); ++it) {
    const auto& m = *it;
    text.append(path, last, m.position(0) - last);
    std::string tag = m[1].str();
    const auto* known = Data() ? Data()->GetPath(tag) : nullptr;
    text += known ? known->value : tag;
    last = m.position(0) + m.length(0);
  }
  text.append(path, last, std::string::npos);
  // 2. Forward slashes, doubled ones collapsed (one pass).
  text = StringExtensions::ReplaceAll(StringExtensions::ReplaceAll(text, "\\", "/"), "//", "/");
  // 3. The double slash after a scheme (or a drive letter) comes back.
  const bool fileUrl = text.rfind("file://", 0) == 0;
  const std::string after = MacLike() && fileUrl ? ":///" : "://";
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ':' && i + 2 < text.size() && text[i + 1] == '/' && text[i + 2] != '/') {
      out += after;
      ++i;  // the slash; the character after it follows normally
      continue;
    }
    out += text[i];
  }
  // 4. File addresses get their third slash on the platforms that need it.
  if (MacLike() && out.rfind("file://", 0) == 0)
    out = StringExtensions::ReplaceAll(out, "file://", "file:///");
  return out;
}

// The built-in paths go in before the document's own. Lookups take the first entry, so a document
// path with the tag "data" cannot replace the built-in one.
void Config::LoadDefaults() {
  ConfigData& d = *Data();
  d.AddPath("data", DataPathLocal());
  d.AddPath("dataPath", engine::Application::dataPath());
  d.AddPath("persistentDataPath", engine::Application::persistentDataPath());
  d.AddPath("streamingAssetsPath", engine::Application::streamingAssetsPath());
  d.AddPath("temporaryCachePath",
            (std::filesystem::temp_directory_path() / engine::Application::identifier()).string());
  // An entry for each of these names keeps DoSettings from logging a missing setting; one already
  // in the document is kept.
  const std::pair<std::string_view, std::string_view> defaults[] = {{R::Setting::cursor, "true"},
                                                                    {R::Setting::resolution, ""},
                                                                    {R::Setting::fullscreen, ""},
                                                                    {R::Setting::quality, ""}};
  for (const auto& [name, value] : defaults)
    if (!d.GetSetting(name)) d.AddSetting(std::string(name), std::string(value));
}

void Config::DoSettings() {
  ConfigDataParam cursor = Setting(std::string(R::Setting::cursor));
  // In this method an empty value means the current state is left alone, for each of the four
  // settings.
  if (!cursor.data().empty()) CursorState::Current().visible = cursor.ToBool();

  // Comes before the resolution, because SetResolution is passed the full screen state read at
  // that moment.
  ConfigDataParam fullscreen = Setting(std::string(R::Setting::fullscreen));
  if (!fullscreen.data().empty()) engine::Screen::SetFullScreen(fullscreen.ToBool());

  ConfigDataParam resolution = Setting(std::string(R::Setting::resolution));
  if (!resolution.data().empty()) {
    std::string text = resolution.data();
    auto x = text.find('x');
    int w = 0, h = 0;
    std::string second = x == std::string::npos ? std::string() : text.substr(x + 1);
    // Anything from a second "x" on is dropped: "1280x720x60" splits into "1280" and "720x60",
    // which is cut to "720".
    if (auto y = second.find('x'); y != std::string::npos) second.resize(y);
    if (x != std::string::npos && ParseDecimal(text.substr(0, x), w) && ParseDecimal(second, h) &&
        w > 0 && h > 0)
      engine::Screen::SetResolution(w, h, engine::Screen::fullScreen());
    else
      Error("Setting \"resolution\" must be width x height, not \"{0}\"", text);
  }

  ConfigDataParam quality = Setting(std::string(R::Setting::quality));
  if (!quality.data().empty()) {
    int level = 0;
    if (ParseDecimal(quality.data(), level))
      engine::QualitySettings::SetQualityLevel(level);
    else
      Error("Setting \"quality\" must be a whole number, not \"{0}\"", quality.data());
  }
}

// `data` must not be null, since it is dereferenced straight after being stored.
void Config::LoadData(std::shared_ptr<ConfigData> data) {
  SetData(std::move(data));
  ConfigData& d = *Data();
  // Every lookup and the expansion expect the three lists; a document without one reads as if
  // it were empty.
  if (!d.settings) d.settings.emplace();
  if (!d.vars) d.vars.emplace();
  if (!d.paths) d.paths.emplace();
  LoadDefaults();
  // Results go into the separate expanded list, so the list being walked does not change. With
  // root = "/r" listed first, "$root$/a" becomes "/r/a"; listed after it, the reference would give
  // "root/a".
  for (const auto& p : *d.paths) d.AddPath(p.tag, ResolvePath(p.value));
  // Outside play the paths are ready, but the display is not touched and LoadCompleted is not
  // called.
  if (!engine::Application::isPlaying()) return;
  DoSettings();
  LoadCompleted();
}

}  // namespace game
