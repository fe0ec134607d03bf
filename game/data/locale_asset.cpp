/*
 * Loads and saves a localisation document wrapped in an asset root, leaving the document's content
 * to LocaleData.
 */
#include "game/data/locale_asset.h"

#include "engine/core/debug.h"
#include "game/data/xml_serializer.h"

namespace game {

std::shared_ptr<LocaleAsset> LocaleAsset::Deserialize(std::istream& stream) {
  try {
    return std::make_shared<LocaleAsset>(ObjectXMLSerializer<LocaleAsset>::Load(stream));
  } catch (const XmlError& e) {
    engine::Debug::LogError(std::string("[LocaleAsset] ") + e.what());
    return nullptr;
  }
}

void LocaleAsset::ReadXml(const pugi::xml_node& root) {
  // Starts from an empty document because LocaleData::ReadXml appends; a root without a data
  // element therefore leaves the asset empty.
  data_ = LocaleData();
  if (pugi::xml_node data = root.child(LocaleData::kXmlRoot.data())) data_.ReadXml(data);
}

void LocaleAsset::WriteXml(pugi::xml_node& root) const {
  pugi::xml_node data = root.append_child(LocaleData::kXmlRoot.data());
  data_.WriteXml(data);
}

}  // namespace game
