#pragma once
// The game's one source of translated texts.
//
// Loading: the local document ("xml/texts.{0}" in the loader's source) must be readable, but
// its texts are not used: the service asks the content address service for the download address
// of "media/locale/texts.xml" (no content-delivery network), downloads the document at every
// start (never cached) and reads it as XML. It then chooses the current culture (a forced one,
// else the stored "SAVED_CULTURE", else the device language, which is stored), indexes every
// text under "<group>_<text>" (the first text of a key wins), completes, and raises
// OnCultureChanged. A failed address request or download is logged and the service goes on with
// the document it holds; holding none it stays incomplete.
//
// Culture changes (CurrentCulture, CurrentCultureIndex) are never stored; each raises
// OnCultureChanged, also when the culture was current already, and sets the process culture
// that texts and numbers are formatted in.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/event.h"
#include "game/data/data_loader.h"
#include "game/data/locale_data.h"

namespace game {

class LocaleManager : public DataLoader<LocaleManager, LocaleData> {
 public:
  enum class AVAILABLE_CULTURES { DEFAULT = 0, SPANISH = 1, ENGLISH = 2 };
  static constexpr std::string_view SAVED_CULTURE = "SAVED_CULTURE";
  static constexpr std::string_view CONTENT_KEY = "media/locale/texts.xml";
  using CultureHandler = std::function<void(LocaleManager* sender, const CultureInfo& culture)>;

  LocaleManager();
  LocaleManager(const LocaleManager& other);

  AVAILABLE_CULTURES forcedCulture = AVAILABLE_CULTURES::DEFAULT;

  std::string RelativeDataPath() const override { return "xml/texts.{0}"; }
  std::string RelativeResourcesPath() const override { return "xml/texts"; }
  std::string RelativeStreamingAssetsPath() const override { return "xml/texts.{0}"; }
  std::string RelativePersistentDataPath() const override { return "xml/texts.{0}"; }

  // [SECTION] Cultures
  const CultureInfo* CurrentCulture() const;
  void SetCurrentCulture(const CultureInfo& culture);
  int CurrentCultureIndex() const;
  void SetCurrentCultureIndex(int index);
  std::vector<CultureInfo> AvailableCultures() const;
  const CultureInfo* DefaultCulture() const;
  engine::Event<LocaleManager*, const CultureInfo&> OnCultureChanged;

  // [SECTION] Texts (valid once loaded)
  // By key "<group>_<text>" from the key map; none (with an error line) when missing.
  std::shared_ptr<I18nString> GetText(std::string_view id) const;
  // By group and text id from the document (first group of that id only).
  std::shared_ptr<I18nString> GetText(std::string_view groupId, std::string_view textId) const;
  std::optional<std::string> GetText(std::string_view id, const CultureInfo& culture) const;
  std::optional<std::string> GetText(std::string_view groupId, std::string_view textId,
                                     const CultureInfo& culture) const;
  // The text as a composite format ("{0}", "{1}"...) with `args`; empty without a text.
  std::string GetTextAndFormat(std::string_view id, const std::vector<std::string>& args) const;
  std::string GetTextAndFormat(std::string_view id, const CultureInfo& culture,
                               const std::vector<std::string>& args) const;
  std::string GetTextAndFormat(std::string_view groupId, std::string_view textId,
                               const std::vector<std::string>& args) const;
  std::string GetTextAndFormat(std::string_view groupId, std::string_view textId,
                               const CultureInfo& culture,
                               const std::vector<std::string>& args) const;
  const TextGroupData* GetGroup(std::string_view id) const;
  bool ContainsText(std::string_view groupId, std::string_view textId) const;
  bool ContainsText(std::string_view id) const;
  // Binds the string and adds it; the key must be new (test with ContainsText).
  void AddText(std::string_view groupId, std::string_view textId,
               std::shared_ptr<I18nString> value);
  void AddText(std::string key, std::shared_ptr<I18nString> value);

  void Unload() override;
  void Fields(engine::FieldVisitor& v) override;

 protected:
  void LoadData(std::shared_ptr<LocaleData> data) override;

 private:
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  engine::Routine LoadRoutine();
  engine::Routine DownloadRoutine();
  void AssignData();
  void ChooseCulture();
  void SelectByValue(int value);
  void SelectByName(std::string_view name);
  void SelectFromDeviceLanguage();
  void SetCurrent(const CultureData* entry);
  void RaiseCultureChanged();

  std::unordered_map<std::string, std::shared_ptr<I18nString>, KeyHash, std::equal_to<>> texts_;
};

}  // namespace game
