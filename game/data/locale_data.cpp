/*
 * Implements the in-memory localisation document: reading and writing its XML, finding groups and
 * texts by id, and copying it. Reading passes from the document to its groups and on to each
 * I18nString, and an XmlError from any level travels up to the caller. The current culture is a
 * raw pointer into the document's own culture list, so copies and moves have to keep the two in
 * step.
 */
#include "game/data/locale_data.h"

#include <utility>

#include "game/data/xml_serializer.h"

namespace game {

// The result is cached until SetName clears it. If the lookup throws, nothing is cached and the
// next call tries again.
const CultureInfo& CultureData::Culture() const {
  if (!culture_) culture_ = CultureInfo::GetCultureInfo(name_);
  return *culture_;
}

const TextData* TextGroupData::operator[](std::string_view id) const {
  for (const auto& t : texts_)
    if (t.Id() == id) return &t;
  return nullptr;
}

std::vector<std::string> TextGroupData::GetPopupKeys() const {
  std::vector<std::string> keys;
  keys.reserve(texts_.size());
  for (const auto& t : texts_) keys.push_back(id_ + "/" + t.Id());
  return keys;
}

// A missing id attribute reads as an empty id. Texts are appended, so the group is expected to
// start empty.
void TextGroupData::ReadXml(const pugi::xml_node& element) {
  id_ = element.attribute("id").value();
  for (pugi::xml_node child : element.children()) {
    if (child.type() != pugi::node_element) {
      if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
        throw XmlError("text group \"" + id_ + "\" holds text outside a text element");
      continue;
    }
    auto texts = std::make_shared<I18nString>();
    texts->ReadXml(child);
    texts_.emplace_back(child.attribute("id").value(), std::move(texts));
  }
}

void TextGroupData::WriteXml(pugi::xml_node& element) const {
  element.append_attribute("id") = id_.c_str();
  for (const auto& t : texts_) {
    // Always writes the element name "text", whatever name the entry was read from.
    pugi::xml_node e = element.append_child("text");
    e.append_attribute("id") = t.Id().c_str();
    t.Texts()->WriteXml(e);
  }
}

const TextGroupData* LocaleData::GetGroup(std::string_view id) const {
  for (const auto& g : textGroups_)
    if (g.Id() == id) return &g;
  return nullptr;
}

// Absent sections yield null nodes, whose loops simply do not run. Cultures and groups are added
// to those already held.
void LocaleData::ReadXml(const pugi::xml_node& root) {
  if (pugi::xml_node d = root.child("default_culture")) defaultCulture_.SetName(xml::InnerText(d));
  for (pugi::xml_node c : root.child("available_cultures").children("culture"))
    availableCultures_.emplace_back(xml::InnerText(c));
  for (pugi::xml_node g : root.child("text_groups").children("text_group")) {
    TextGroupData group;
    group.ReadXml(g);
    textGroups_.push_back(std::move(group));
  }
}

void LocaleData::WriteXml(pugi::xml_node& root) const {
  root.append_child("default_culture").text().set(defaultCulture_.Name().c_str());
  pugi::xml_node cultures = root.append_child("available_cultures");
  for (const auto& c : availableCultures_)
    cultures.append_child("culture").text().set(c.Name().c_str());
  pugi::xml_node groups = root.append_child("text_groups");
  for (const auto& g : textGroups_) {
    pugi::xml_node e = groups.append_child("text_group");
    g.WriteXml(e);
  }
}

namespace {
// Translates a pointer into one list to the same position in another: a pointer to from[1] becomes
// &to[1]. current must point into from, otherwise the subtraction has no meaning.
const CultureData* Rebase(const CultureData* current, const std::vector<CultureData>& from,
                          const std::vector<CultureData>& to) {
  if (!current || from.empty()) return nullptr;
  std::size_t index = static_cast<std::size_t>(current - from.data());
  return index < to.size() ? &to[index] : nullptr;
}
}  // namespace

LocaleData::LocaleData(const LocaleData& other)
    : defaultCulture_(other.defaultCulture_),
      availableCultures_(other.availableCultures_),
      textGroups_(other.textGroups_) {
  // Set in the body because currentCulture_ is declared before availableCultures_, so in the
  // initialiser list it would be computed before the list it points into exists.
  currentCulture_ = Rebase(other.currentCulture_, other.availableCultures_, availableCultures_);
}

LocaleData& LocaleData::operator=(const LocaleData& other) {
  if (this == &other) return *this;
  defaultCulture_ = other.defaultCulture_;
  availableCultures_ = other.availableCultures_;
  textGroups_ = other.textGroups_;
  // Comes after the list is assigned, since that assignment may reallocate the elements.
  currentCulture_ = Rebase(other.currentCulture_, other.availableCultures_, availableCultures_);
  return *this;
}

// Moving a vector keeps its elements in place, so the current culture stays valid.
LocaleData::LocaleData(LocaleData&& other) noexcept
    : defaultCulture_(std::move(other.defaultCulture_)),
      currentCulture_(std::exchange(other.currentCulture_, nullptr)),
      availableCultures_(std::move(other.availableCultures_)),
      textGroups_(std::move(other.textGroups_)) {}

LocaleData& LocaleData::operator=(LocaleData&& other) noexcept {
  defaultCulture_ = std::move(other.defaultCulture_);
  // Clearing the source's pointer keeps it from referring to elements that now belong to this
  // object.
  currentCulture_ = std::exchange(other.currentCulture_, nullptr);
  availableCultures_ = std::move(other.availableCultures_);
  textGroups_ = std::move(other.textGroups_);
  return *this;
}

}  // namespace game
