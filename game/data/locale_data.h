#pragma once
// The localisation document: the offered cultures and every text of the game in text groups.
//
//   <data>
//     <default_culture>en-US</default_culture>
//     <available_cultures><culture>en-US</culture><culture>es-ES</culture></available_cultures>
//     <text_groups>
//       <text_group id="general">
//         <text id="accept"><en-US><![CDATA[Accept]]></en-US><es-ES>...</es-ES></text>
//       </text_group>
//     </text_groups>
//   </data>
//
// Any element name stands for a text inside a group; text straight inside a group or a text
// fails the whole document. The current culture is chosen at run time and never written.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "game/data/i18n_string.h"
#include "game/foundation/extensions/culture_info.h"

namespace game {

class CultureData {
 public:
  CultureData() = default;
  explicit CultureData(std::string name) : name_(std::move(name)) {}
  explicit CultureData(const CultureInfo& culture) : name_(culture.Name()), culture_(culture) {}

  const std::string& Name() const { return name_; }
  void SetName(std::string name) {
    name_ = std::move(name);
    culture_.reset();
  }
  // Made from the name on first use; throws CultureNotFoundError for an unknown name.
  const CultureInfo& Culture() const;

  bool operator==(const CultureData& other) const { return name_ == other.name_; }

 private:
  std::string name_;
  mutable std::optional<CultureInfo> culture_;
};

class TextData {
 public:
  TextData() : texts_(std::make_shared<I18nString>()) {}
  TextData(std::string id, std::shared_ptr<I18nString> texts)
      : id_(std::move(id)), texts_(std::move(texts)) {}
  const std::string& Id() const { return id_; }
  void SetId(std::string id) { id_ = std::move(id); }
  // Shared with the localisation service's key map.
  const std::shared_ptr<I18nString>& Texts() const { return texts_; }

 private:
  std::string id_;
  std::shared_ptr<I18nString> texts_;
};

class TextGroupData {
 public:
  const std::string& Id() const { return id_; }
  void SetId(std::string id) { id_ = std::move(id); }
  std::vector<TextData>& Texts() { return texts_; }
  const std::vector<TextData>& Texts() const { return texts_; }
  const TextData* operator[](std::size_t index) const {
    return index < texts_.size() ? &texts_[index] : nullptr;
  }
  // The first text with that id, or none.
  const TextData* operator[](std::string_view id) const;
  // "group/text" for every text, in order.
  std::vector<std::string> GetPopupKeys() const;

  void ReadXml(const pugi::xml_node& element);
  void WriteXml(pugi::xml_node& element) const;

 private:
  std::string id_;
  std::vector<TextData> texts_;
};

class LocaleData {
 public:
  static constexpr std::string_view kXmlRoot = "data";

  CultureData& DefaultCulture() { return defaultCulture_; }
  const CultureData& DefaultCulture() const { return defaultCulture_; }
  // One of AvailableCultures, or none.
  const CultureData* CurrentCulture() const { return currentCulture_; }
  void SetCurrentCulture(const CultureData* culture) { currentCulture_ = culture; }
  std::vector<CultureData>& AvailableCultures() { return availableCultures_; }
  const std::vector<CultureData>& AvailableCultures() const { return availableCultures_; }
  std::vector<TextGroupData>& TextGroups() { return textGroups_; }
  const std::vector<TextGroupData>& TextGroups() const { return textGroups_; }
  const TextGroupData* GetGroup(std::string_view id) const;

  void ReadXml(const pugi::xml_node& root);
  void WriteXml(pugi::xml_node& root) const;

  LocaleData() = default;
  // Copies share the strings; the current culture points into the copy's own list.
  LocaleData(const LocaleData& other);
  LocaleData& operator=(const LocaleData& other);
  LocaleData(LocaleData&& other) noexcept;
  LocaleData& operator=(LocaleData&& other) noexcept;

 private:
  CultureData defaultCulture_;
  const CultureData* currentCulture_ = nullptr;
  std::vector<CultureData> availableCultures_;
  std::vector<TextGroupData> textGroups_;
};

}  // namespace game
