#pragma once
// A data asset that holds one localisation document, in the XML form of the asset itself: a
// "LocaleAsset" root whose "data" element is the document. The running game reads its texts
// through the localisation service instead; the asset is for tools that bundle a document.
#include <istream>
#include <memory>
#include <string_view>

#include <pugixml.hpp>

#include "game/data/locale_data.h"

namespace game {

class LocaleAsset {
 public:
  static constexpr std::string_view kXmlRoot = "LocaleAsset";

  const LocaleData& Data() const { return data_; }
  LocaleData& Data() { return data_; }
  void SetData(LocaleData data) { data_ = std::move(data); }

  // The asset read from the stream; none (with an error line) when the stream holds no asset:
  // malformed markup, another root or a document that does not read.
  static std::shared_ptr<LocaleAsset> Deserialize(std::istream& stream);

  void ReadXml(const pugi::xml_node& root);
  void WriteXml(pugi::xml_node& root) const;

 private:
  LocaleData data_;
};

}  // namespace game
