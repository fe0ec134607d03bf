// Builds asset bundles from source folders.
//
//   bundle_tool pack <folder> --name <name> --kind assets|scene --version <n> --out <file>
//   bundle_tool catalogue --title-data <title_data.json> --sources <folder> --platform <tag>
//                         --out <folder>
//   bundle_tool show <file>
//
// "catalogue" reads the title data's "contents" table and builds one bundle per entry from
// <sources>/<group>/<name>/ into <out>/<key>, with the key and cache version worked out as the
// game does (the group's path with {0} = platform and {1} = name; version = entry version +
// global version x 10000 + 10000), plus the listing <out>/bundles/<platform>/index.json of
// every key with its version, size and SHA-256, which the game checks each download against.
// Bundles are byte-for-byte reproducible; files whose bytes would not change are left alone.
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/bundle_format.h"
#include "engine/core/file_io.h"

namespace fs = std::filesystem;

namespace {

// Returns the exit code for a wrong command line, so callers can write `return Usage()`. Work that
// fails returns 1 instead.
int Usage() {
  std::cerr << "usage:\n"
               "  bundle_tool pack <folder> --name <name> --kind assets|scene --version <n> "
               "--out <file>\n"
               "  bundle_tool catalogue --title-data <file> --sources <folder> --platform <tag> "
               "--out <folder>\n"
               "  bundle_tool show <file>\n";
  return 2;
}

// Splits the words after the command into "--key value" pairs and the rest. The word after a key
// is taken as its value whatever it looks like, and a repeated key keeps the last value. A
// trailing key without a value becomes positional, which the counts in main then reject.
std::map<std::string, std::string> Options(int argc, char** argv, int from,
                                           std::vector<std::string>& positional) {
  std::map<std::string, std::string> out;
  for (int i = from; i < argc; ++i) {
    std::string a = argv[i];
    if (a.starts_with("--") && i + 1 < argc)
      out[a.substr(2)] = argv[++i];
    else
      positional.push_back(a);
  }
  return out;
}

// Accepts a number only if the whole text was used and it fits 32 bits: "12a" stops after two
// characters and 4294967296 is too large. Empty text makes stoull throw, which also gives nullopt.
std::optional<std::uint32_t> ParseVersion(const std::string& text) {
  try {
    std::size_t used = 0;
    unsigned long long v = std::stoull(text, &used);
    if (used != text.size() || v > UINT32_MAX) return std::nullopt;
    return static_cast<std::uint32_t>(v);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// The search goes on after the inserted text, so a replacement that contains `from` is not
// replaced again. `from` must not be empty.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
  for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
  return s;
}

// Writes only when the bytes differ, so a rebuild leaves unchanged bundles untouched.
bool WriteIfChanged(const std::string& file, std::string_view bytes, std::string* error) {
  // A file that cannot be read counts as changed and is written.
  if (auto old = engine::ReadFile(file); old && *old == bytes) return true;
  std::error_code ec;
  // A bare file name has an empty parent path, which cannot be created; the error_code overload
  // lets that pass without throwing, and the write decides the outcome.
  fs::create_directories(fs::path(file).parent_path(), ec);
  return engine::WriteFileAtomic(file, bytes, error);
}

std::string AsText(const std::vector<std::uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

int Pack(const std::string& folder, const std::map<std::string, std::string>& o) {
  // Checked before the calls to `at`, which throw on a missing key.
  if (!o.count("name") || !o.count("kind") || !o.count("version") || !o.count("out"))
    return Usage();
  auto version = ParseVersion(o.at("version"));
  if (!version || (o.at("kind") != "assets" && o.at("kind") != "scene")) return Usage();
  engine::BundleWriter writer(o.at("name"), o.at("kind"), *version);
  std::string error;
  // The || stops after a failed AddFolder, so an incomplete bundle is not written.
  if (!writer.AddFolder(folder, &error) ||
      !WriteIfChanged(o.at("out"), AsText(writer.Serialize()), &error)) {
    std::cerr << "bundle_tool: " << error << "\n";
    return 1;
  }
  return 0;
}

int Catalogue(const std::map<std::string, std::string>& o) {
  for (const char* k : {"title-data", "sources", "platform", "out"})
    if (!o.count(k)) return Usage();
  const std::string titleFile = o.at("title-data");
  std::string error;
  auto text = engine::ReadFile(titleFile, &error);
  if (!text) {
    std::cerr << "bundle_tool: " << error << "\n";
    return 1;
  }
  // With exceptions turned off, bad JSON gives a discarded value that is not an object, so it ends
  // in the "no contents" message below. The ordered type keeps the title data's order in the
  // listing.
  auto doc = nlohmann::ordered_json::parse(*text, nullptr, false);
  // The title data holds each value as a JSON text or as the value itself.
  nlohmann::ordered_json contents;
  if (doc.is_object() && doc.contains("contents")) {
    contents = doc["contents"];
    if (contents.is_string())
      contents = nlohmann::ordered_json::parse(contents.get<std::string>(), nullptr, false);
  }
  if (!contents.is_object()) {
    std::cerr << "bundle_tool: " << titleFile << ": no \"contents\" object\n";
    return 1;
  }
  const std::string platform = o.at("platform");
  const fs::path out = o.at("out");
  // Starts as an object so that an empty table is written as {} and not null.
  nlohmann::ordered_json index = nlohmann::ordered_json::object();
  for (const auto& [group, record] : contents.items()) {
    const std::string where = titleFile + ": contents." + group;
    if (!record.is_object() || !record.contains("path") || !record["path"].is_string()) {
      std::cerr << "bundle_tool: " << where << ": field \"path\" missing\n";
      return 1;
    }
    // A missing global version counts as 0, and a missing "contents" list gives a group without
    // bundles.
    const std::uint32_t global = record.value("globalVersion", 0u);
    for (const auto& entry : record.value("contents", nlohmann::ordered_json::array())) {
      if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) {
        std::cerr << "bundle_tool: " << where << ": an entry has no \"name\"\n";
        return 1;
      }
      const std::string name = entry["name"].get<std::string>();
      // Entry version 3 with global version 2 gives 3 + 20000 + 10000 = 30003. Entry versions
      // below 10000 do not run into the global part.
      const std::uint32_t version = entry.value("version", 0u) + global * 10000u + 10000u;
      // A path of "bundles/{0}/{1}" with platform "android" and name "forest" becomes
      // "bundles/android/forest".
      const std::string key =
          Replace(Replace(record["path"].get<std::string>(), "{0}", platform), "{1}", name);
      // The key comes from the title data and is joined to the output folder, so it is tested
      // before its source is read or its bundle written.
      if (!engine::IsSafeBundlePath(key)) {
        std::cerr << "bundle_tool: " << where << ": key '" << key << "' is not a plain path\n";
        return 1;
      }
      // Only the "arenas" group is packed as scenes.
      engine::BundleWriter writer(name, group == "arenas" ? "scene" : "assets", version);
      const fs::path source = fs::path(o.at("sources")) / group / name;
      if (!writer.AddFolder(source.string(), &error)) {
        std::cerr << "bundle_tool: " << where << " '" << name << "': " << error << "\n";
        return 1;
      }
      const auto bytes = writer.Serialize();
      if (!WriteIfChanged((out / key).string(), AsText(bytes), &error)) {
        std::cerr << "bundle_tool: " << error << "\n";
        return 1;
      }
      // Size and hash come from the same bytes that were handed to the file, so the listing
      // matches it even when the write was skipped as unchanged.
      index[key] = {
          {"version", version}, {"size", bytes.size()}, {"sha256", engine::Sha256Hex(bytes)}};
    }
  }
  // Written last: a run that stops on an error leaves the previous listing in place, though
  // bundles already built stay.
  const fs::path indexFile = out / "bundles" / platform / "index.json";
  if (!WriteIfChanged(indexFile.string(), index.dump(1) + "\n", &error)) {
    std::cerr << "bundle_tool: " << error << "\n";
    return 1;
  }
  std::cout << "bundle_tool: " << index.size() << " bundles for \"" << platform << "\" in "
            << out.string() << "\n";
  return 0;
}

// Prints the manifest's heading, then one line per entry with path, size and hash.
int Show(const std::string& file) {
  std::string error;
  auto m = engine::ReadBundleManifest(file, &error);
  if (!m) {
    std::cerr << "bundle_tool: " << error << "\n";
    return 1;
  }
  std::cout << m->name << " (" << m->kind << ", version " << m->version << ")\n";
  for (const auto& e : m->entries)
    std::cout << "  " << e.path << "  " << e.size << "  " << e.sha256 << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  std::vector<std::string> positional;
  auto options = Options(argc, argv, 2, positional);
  // The positional counts catch stray words, so a mistyped command line reaches Usage instead of
  // running partly understood.
  if (command == "pack" && positional.size() == 1) return Pack(positional[0], options);
  if (command == "catalogue" && positional.empty()) return Catalogue(options);
  if (command == "show" && positional.size() == 1) return Show(positional[0]);
  return Usage();
}
