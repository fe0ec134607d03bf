#pragma once
// One group of the downloadable content catalogue, as the title data's "contents" holds it
// (group name -> this record, in document order).
#include <cstdint>
#include <string>
#include <vector>

#include "game/services/json_record.h"

namespace game {

struct ContentMetadata {
  std::string Name;           // "name": monster code, titan kind, arena name, "common"
  std::uint32_t Version = 0;  // "version"
  bool Preload = false;       // "preload"
};

struct ContentMetadataGroup {
  std::string Path;                       // "path": key format, {0} platform tag, {1} content name
  std::uint32_t GlobalVersion = 0;        // "globalVersion"
  bool Preload = false;                   // "preload"
  std::vector<ContentMetadata> Contents;  // "contents"
  std::string Name;                       // not in JSON: the group's key in the catalogue
};

inline void from_json(const Json& j, ContentMetadata& v) {
  ReadKey(j, "name", v.Name);
  ReadKey(j, "version", v.Version);
  ReadKey(j, "preload", v.Preload);
}

inline void from_json(const Json& j, ContentMetadataGroup& v) {
  ReadKey(j, "path", v.Path);
  ReadKey(j, "globalVersion", v.GlobalVersion);
  ReadKey(j, "preload", v.Preload);
  ReadKey(j, "contents", v.Contents);
}

}  // namespace game
