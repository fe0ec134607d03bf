// The game's XML documents (configuration, localisation, achievements) as downloads and data
// files bring them. The first byte picks the document, the rest is its text.
//
// Reading fails only with the serializer's own error; a document that reads writes a text that
// reads back to the same document and writes the same text again.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/data/config_data.h"
#include "game/data/locale_data.h"
#include "game/data/xml_serializer.h"
#include "game/services/achievement.h"

namespace {

template <class Document>
void RoundTrip(std::string_view text) {
  using Xml = game::ObjectXMLSerializer<Document>;
  Document first;
  try {
    first = Xml::LoadString(text, "fuzz.xml");
  } catch (const game::XmlError&) {
    return;
  }
  const std::string written = Xml::SaveString(first);
  Document again;
  try {
    again = Xml::LoadString(written, "written.xml");
  } catch (const game::XmlError& e) {
    std::fprintf(stderr, "a written document does not read: %s\n%.4000s\n", e.what(),
                 written.c_str());
    std::abort();
  }
  if (Xml::SaveString(again) != written) {
    std::fprintf(stderr, "a document writes differently once read back\n%.4000s\n",
                 written.c_str());
    std::abort();
  }
  if constexpr (std::equality_comparable<Document>) {
    if (!(again == first)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 3) {
    case 0:
      RoundTrip<game::ConfigData>(text);
      break;
    case 1:
      RoundTrip<game::LocaleData>(text);
      break;
    default:
      RoundTrip<game::AchievementData>(text);
      break;
  }
  return 0;
}
