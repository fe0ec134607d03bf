/*
 * Reads, checks, unpacks and writes single-file bundles. A file is an eight-byte magic, a
 * four-byte manifest length, the JSON manifest, then the entry bodies back to back in manifest
 * order. Offsets are not stored: ReadBundleManifest adds up the sizes, and UnpackBundle reads at
 * those offsets and checks each body's digest. BundleWriter gathers entries in memory and
 * serialises the same layout, so reader and writer must change together.
 */
#include "engine/assets/bundle_format.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/codec/sha256.h"
#include "engine/core/file_io.h"
#include "engine/json/json_reader.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kHeaderBytes = 12;

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// Lower case only, because UnpackBundle compares digests as text.
bool IsHexDigest(const std::string& s) {
  return s.size() == 64 && std::all_of(s.begin(), s.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

// Reads `size` bytes at `offset` into `out`; false on a short read.
bool ReadAt(std::ifstream& in, std::uint64_t offset, std::uint64_t size, std::string& out) {
  // Allocates the whole size before reading, so `size` should already be bounded by the file, as
  // ReadBundleManifest does for the entries.
  out.resize(static_cast<std::size_t>(size));
  in.seekg(static_cast<std::streamoff>(offset));
  if (size == 0) return static_cast<bool>(in);
  in.read(out.data(), static_cast<std::streamsize>(size));
  return static_cast<std::uint64_t>(in.gcount()) == size;
}

}  // namespace

std::vector<std::string> BundleManifest::scenePaths() const {
  std::vector<std::string> out;
  for (const auto& e : entries)
    if (e.path.starts_with("scenes/") && e.path.ends_with(".json")) out.push_back(e.path);
  return out;
}

std::optional<std::string> Sha256OfFile(const std::string& file, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    SetError(error, file + ": cannot be opened");
    return std::nullopt;
  }
  Sha256 hash;
  std::array<char, 1 << 16> buffer{};
  while (in) {
    in.read(buffer.data(), buffer.size());
    // The last block usually comes up short and puts the stream in a failed state, so gcount
    // decides what is hashed: 100000 bytes arrive as 65536 and then 34464.
    if (in.gcount() > 0 &&
        !hash.Update(std::string_view(buffer.data(), static_cast<std::size_t>(in.gcount())))) {
      SetError(error, "SHA-256 failed");
      return std::nullopt;
    }
  }
  // Reaching the end of the file also ends the loop; bad() singles out a real read error, after
  // which the digest would cover only part of the file.
  if (in.bad()) {
    SetError(error, file + ": read error");
    return std::nullopt;
  }
  std::string hex = hash.FinishHex();
  if (hex.empty()) {
    SetError(error, "SHA-256 is not available");
    return std::nullopt;
  }
  return hex;
}

// Accepts relative paths whose segments hold ASCII letters, digits, '.', '_', '-' and spaces.
// Backslashes and colons fail, and so does a segment that is just "." or "..", so a path joined to
// a folder stays below it.
bool IsSafeBundlePath(std::string_view path) {
  if (path.empty() || path.size() > 512) return false;
  std::size_t begin = 0;
  // The `<=` lets a trailing slash yield an empty last segment: for "a/" begin reaches 2, the
  // size, and the path is refused. For "a/b" begin ends at 4, past the size of 3, and the loop
  // stops.
  while (begin <= path.size()) {
    std::size_t end = std::min(path.find('/', begin), path.size());
    std::string_view segment = path.substr(begin, end - begin);
    if (segment.empty() || segment == "." || segment == "..") return false;
    for (char c : segment) {
      bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                c == '.' || c == '_' || c == '-' || c == ' ';
      if (!ok) return false;
    }
    begin = end + 1;
  }
  return true;
}

// Works from the header and manifest alone, without reading the bodies, and stops at the first
// problem.
std::optional<BundleManifest> ReadBundleManifest(const std::string& file, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<BundleManifest> {
    SetError(error, file + ": " + why);
    return std::nullopt;
  };
  std::error_code ec;
  const std::uint64_t fileSize = fs::file_size(file, ec);
  if (ec) return fail("cannot be read (" + ec.message() + ")");
  std::ifstream in(file, std::ios::binary);
  if (!in) return fail("cannot be opened");
  std::string header;
  if (fileSize < kHeaderBytes || !ReadAt(in, 0, kHeaderBytes, header))
    return fail("too short for a bundle header");
  if (std::string_view(header).substr(0, 8) != kBundleMagic) return fail("not a bundle");
  // Least significant byte first: 2C 01 00 00 gives 300. The unsigned char cast keeps bytes from
  // 0x80 up from sign-extending into the higher ones.
  std::uint32_t manifestBytes = 0;
  for (int i = 0; i < 4; ++i)
    manifestBytes |= static_cast<std::uint32_t>(static_cast<unsigned char>(header[8 + i]))
                     << (8 * i);
  // Tested before the text is allocated, so a bogus length cannot ask for more than the cap or the
  // file allows.
  if (manifestBytes > kBundleMaxManifestBytes || kHeaderBytes + manifestBytes > fileSize)
    return fail("manifest length " + std::to_string(manifestBytes) + " runs past the file");
  std::string text;
  if (!ReadAt(in, kHeaderBytes, manifestBytes, text)) return fail("manifest cut short");
  std::string reason;
  const auto parsed = ReadJson(text, &reason);
  if (!parsed) return fail("manifest is not JSON: " + reason);
  const nlohmann::json& doc = *parsed;
  if (!doc.is_object()) return fail("manifest is not a JSON object");

  BundleManifest m;
  const auto name = doc.find("name");
  const auto kind = doc.find("kind");
  const auto version = doc.find("version");
  const auto entries = doc.find("entries");
  if (name == doc.end() || !name->is_string()) return fail("manifest field 'name' missing");
  if (kind == doc.end() || !kind->is_string() || (*kind != "assets" && *kind != "scene"))
    return fail("manifest field 'kind' must be \"assets\" or \"scene\"");
  // Compared as 64 bits before narrowing: 4294967296 is refused instead of becoming version 0.
  // Negative and fractional numbers are not unsigned and fail as well.
  if (version == doc.end() || !version->is_number_unsigned() ||
      version->get<std::uint64_t>() > UINT32_MAX)
    return fail("manifest field 'version' must be an unsigned 32-bit number");
  if (entries == doc.end() || !entries->is_array()) return fail("manifest field 'entries' missing");
  m.name = name->get<std::string>();
  m.kind = kind->get<std::string>();
  m.version = version->get<std::uint32_t>();

  // Bodies start right after the manifest: with 300 manifest bytes and sizes of 50 and 20, the
  // entries lie at 312 and 362 and the file must be 382 bytes long.
  std::uint64_t offset = kHeaderBytes + manifestBytes;
  std::vector<std::string> seen;
  for (std::size_t i = 0; i < entries->size(); ++i) {
    const auto& e = (*entries)[i];
    const std::string where = "entry " + std::to_string(i);
    if (!e.is_object()) return fail(where + " is not an object");
    auto p = e.find("path");
    auto s = e.find("size");
    auto h = e.find("sha256");
    if (p == e.end() || !p->is_string() || !IsSafeBundlePath(p->get<std::string>()))
      return fail(where + ": 'path' missing or unsafe");
    if (s == e.end() || !s->is_number_unsigned()) return fail(where + ": 'size' missing");
    if (h == e.end() || !h->is_string() || !IsHexDigest(h->get<std::string>()))
      return fail(where + ": 'sha256' must be 64 lower-case hex digits");
    BundleEntry entry{p->get<std::string>(), s->get<std::uint64_t>(), h->get<std::string>(),
                      offset};
    // offset never exceeds fileSize, so this subtraction cannot wrap, whereas offset + size could
    // for a huge size.
    if (entry.size > fileSize - offset)
      return fail(where + " ('" + entry.path + "') runs past the end of the file");
    offset += entry.size;
    seen.push_back(entry.path);
    m.entries.push_back(std::move(entry));
  }
  if (offset != fileSize) return fail("trailing bytes after the last entry");
  // Only this copy of the paths is sorted; m.entries keeps the manifest order that the offsets
  // follow.
  std::sort(seen.begin(), seen.end());
  if (std::adjacent_find(seen.begin(), seen.end()) != seen.end())
    return fail("an entry path appears twice");
  // One entry must not be a folder of another ("a" and "a/b").
  for (std::size_t i = 0; i + 1 < seen.size(); ++i)
    if (seen[i + 1].starts_with(seen[i] + "/")) return fail("'" + seen[i] + "' is file and folder");
  return m;
}

// Unpacks into a sibling folder and renames it at the end, so a folder under the final name is a
// complete one. `damaged` becomes true for faults in the bundle's content (path, length, digest),
// not for a failure to open it or to write the output.
bool UnpackBundle(const std::string& file, const BundleManifest& manifest,
                  const std::string& folder, std::string* error, bool* damaged) {
  if (damaged) *damaged = false;
  std::error_code ec;
  const fs::path target(folder);
  const fs::path temp = target.string() + ".unpacking";
  // An interrupted run may have left this folder behind.
  fs::remove_all(temp, ec);
  fs::create_directories(temp, ec);
  if (ec) {
    SetError(error, temp.string() + ": cannot be created (" + ec.message() + ")");
    return false;
  }
  auto fail = [&](const std::string& why) {
    SetError(error, why);
    std::error_code ignored;
    fs::remove_all(temp, ignored);
    return false;
  };
  auto broken = [&](const std::string& why) {
    if (damaged) *damaged = true;
    return fail(why);
  };
  std::ifstream in(file, std::ios::binary);
  if (!in) return fail(file + ": cannot be opened");
  std::string bytes;
  for (const auto& e : manifest.entries) {
    // Checked here too, because the path is about to be joined to the output folder and the
    // manifest comes from the caller.
    if (!IsSafeBundlePath(e.path)) return broken(file + ": unsafe entry path '" + e.path + "'");
    if (!ReadAt(in, e.offset, e.size, bytes))
      return broken(file + ": entry '" + e.path + "' cut short");
    auto span = std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    // The bytes are hashed in memory before writing, so a body that does not match never reaches
    // the disk.
    if (Sha256Hex(span) != e.sha256)
      return broken(file + ": entry '" + e.path + "' does not match its SHA-256");
    const fs::path out = temp / e.path;
    fs::create_directories(out.parent_path(), ec);
    std::ofstream o(out, std::ios::binary | std::ios::trunc);
    o.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes buffered bytes, and a full disk may show only then, so the stream is tested
    // afterwards. A parent folder that could not be made shows here too, since the file fails to
    // open.
    o.close();
    if (!o) return fail(out.string() + ": cannot be written (disk full?)");
  }
  // A rename cannot replace a folder that still has files in it, so the old one goes first.
  fs::remove_all(target, ec);
  fs::rename(temp, target, ec);
  if (ec) return fail(target.string() + ": cannot be moved into place (" + ec.message() + ")");
  return true;
}

// `kind` must be "assets" or "scene" for ReadBundleManifest to accept the written file.
BundleWriter::BundleWriter(std::string name, std::string kind, std::uint32_t version)
    : name_(std::move(name)), kind_(std::move(kind)), version_(version) {}

// A refused entry leaves the writer as it was.
bool BundleWriter::Add(std::string path, std::vector<std::uint8_t> bytes, std::string* error) {
  if (!IsSafeBundlePath(path)) {
    SetError(error, "unsafe entry path '" + path + "'");
    return false;
  }
  for (const auto& [p, b] : entries_)
    if (p == path) {
      SetError(error, "entry '" + path + "' added twice");
      return false;
    }
  entries_.emplace_back(std::move(path), std::move(bytes));
  return true;
}

// Names each file by its path relative to `folder`. It stops at the first failure, and entries
// added before that stay in the writer.
bool BundleWriter::AddFolder(const std::string& folder, std::string* error) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    SetError(error, folder + ": not a folder");
    return false;
  }
  // increment(ec) reports a listing error through ec, which ends the loop; the test after the loop
  // tells that from a normal end.
  for (auto it = fs::recursive_directory_iterator(folder, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    std::string readError;
    auto text = ReadFile(it->path().string(), &readError);
    if (!text) {
      SetError(error, readError);
      return false;
    }
    // generic_string gives '/' separators on every platform, as IsSafeBundlePath requires.
    std::string rel = fs::relative(it->path(), folder).generic_string();
    if (!Add(rel, std::vector<std::uint8_t>(text->begin(), text->end()), error)) return false;
  }
  if (ec) {
    SetError(error, folder + ": " + ec.message());
    return false;
  }
  return true;
}

// Sorting by path makes the output independent of the order of Add calls, which matters for
// AddFolder because directory listing order is unspecified. The same sorted copy feeds both the
// manifest and the bodies, since readers derive offsets from that shared order.
std::vector<std::uint8_t> BundleWriter::Serialize() const {
  auto sorted = entries_;
  std::sort(sorted.begin(), sorted.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  nlohmann::json entries = nlohmann::json::array();
  for (const auto& [path, bytes] : sorted)
    entries.push_back({{"path", path}, {"size", bytes.size()}, {"sha256", Sha256Hex(bytes)}});
  nlohmann::ordered_json doc;
  doc["name"] = name_;
  doc["kind"] = kind_;
  doc["version"] = version_;
  doc["entries"] = entries;
  const std::string manifest = doc.dump();
  std::vector<std::uint8_t> out(kBundleMagic.begin(), kBundleMagic.end());
  const auto n = static_cast<std::uint32_t>(manifest.size());
  // Low byte first, as the reader expects: 300 is written as 2C 01 00 00.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(n >> (8 * i)));
  out.insert(out.end(), manifest.begin(), manifest.end());
  for (const auto& [path, bytes] : sorted) out.insert(out.end(), bytes.begin(), bytes.end());
  return out;
}

bool BundleWriter::Write(const std::string& file, std::string* error) const {
  auto bytes = Serialize();
  std::error_code ec;
  fs::path parent = fs::path(file).parent_path();
  // A bare file name has an empty parent and needs no folder. ec is not looked at; a folder that
  // cannot be made surfaces as a failure of the write.
  if (!parent.empty()) fs::create_directories(parent, ec);
  return WriteFileAtomic(
      file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
}

}  // namespace engine
