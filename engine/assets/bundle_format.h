#pragma once
// The asset bundle container: one file that carries templates, scenes and media with a manifest.
//
//   bytes 0..7    magic "MBUNDLE1"
//   bytes 8..11   manifest length N, unsigned 32-bit little endian
//   N bytes       manifest, JSON: {"name", "kind": "assets" | "scene", "version",
//                                  "entries": [{"path", "size", "sha256"}, ...]}
//   then          the entries' bytes, back to back, in manifest order
//
// The file ends exactly after the last entry. Entry paths are relative, '/'-separated plain
// names (letters, digits, '.', '_', '-', ' '), never "." or ".."; a scene bundle keeps its
// scenes as "scenes/<name>.json". Everything read from a bundle is outside input: every length,
// offset and path is checked before use, and each entry's SHA-256 when it is unpacked.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/codec/sha256.h"

namespace engine {

inline constexpr std::string_view kBundleMagic = "MBUNDLE1";
inline constexpr std::uint32_t kBundleMaxManifestBytes = 16u << 20;

struct BundleEntry {
  std::string path;
  std::uint64_t size = 0;
  std::string sha256;        // lower-case hex
  std::uint64_t offset = 0;  // from the start of the file (filled in when read)
};

struct BundleManifest {
  std::string name;
  std::string kind = "assets";  // "assets" or "scene"
  std::uint32_t version = 0;
  std::vector<BundleEntry> entries;

  bool isScene() const { return kind == "scene"; }
  // "scenes/<name>.json" entries in manifest order.
  std::vector<std::string> scenePaths() const;
};

// Lower-case hex SHA-256 of a whole file (nullopt when it cannot be read); of bytes in memory,
// engine::Sha256Hex (engine/codec/sha256.h, included here for the callers).
std::optional<std::string> Sha256OfFile(const std::string& file, std::string* error = nullptr);

// A path that may name a bundle entry or a cache key segment list (see the layout above).
bool IsSafeBundlePath(std::string_view path);

// Reads and checks the header and the manifest of a bundle file; nullopt with `error` naming the
// file and the fault otherwise.
std::optional<BundleManifest> ReadBundleManifest(const std::string& file, std::string* error);

// Checks every entry against its SHA-256 and writes them under `folder` (which must not exist):
// they go to a temporary sibling first, which is renamed into place only when all were written.
// `damaged` (optional) tells a fault of the bundle file itself (an entry cut short, failing its
// checksum or with an unsafe path) from one of the target folder (a full disk, no rights).
bool UnpackBundle(const std::string& file, const BundleManifest& manifest,
                  const std::string& folder, std::string* error, bool* damaged = nullptr);

// Collects entries and writes a bundle file atomically. Entries are written sorted by path, so
// the same sources always give the same bytes.
class BundleWriter {
 public:
  BundleWriter(std::string name, std::string kind, std::uint32_t version);
  // False (with `error`) for an unsafe or repeated path.
  bool Add(std::string path, std::vector<std::uint8_t> bytes, std::string* error);
  // Adds every regular file under `folder`, with paths relative to it.
  bool AddFolder(const std::string& folder, std::string* error);
  bool Write(const std::string& file, std::string* error) const;
  std::vector<std::uint8_t> Serialize() const;

 private:
  std::string name_;
  std::string kind_;
  std::uint32_t version_;
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> entries_;
};

}  // namespace engine
