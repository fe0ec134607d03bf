// Bundle files as they come from a download: the header and manifest are read and checked, and
// a bundle that reads is unpacked.
//
// Every entry of a manifest that reads has a safe path; unpacking writes nothing outside its
// target folder (the target sits a few levels down in the run's own folder, so that an entry
// climbing out of it would land where the check sees it), and leaves no temporary behind.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/assets/bundle_format.h"

namespace fs = std::filesystem;

namespace {

const fs::path& Root() {
  static const fs::path root = [] {
    fs::path dir = fs::temp_directory_path() /
                   ("bundle-fuzz-" + std::to_string(static_cast<long>(::getpid())));
    fs::remove_all(dir);
    return dir;
  }();
  return root;
}

[[noreturn]] void Finding(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path work = Root() / "a" / "b" / "c" / "work";
  const fs::path file = work / "input.bundle";
  const fs::path target = work / "out" / "unpacked";
  fs::create_directories(work / "out");
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  std::string error;
  if (const auto manifest = engine::ReadBundleManifest(file.string(), &error)) {
    for (const auto& entry : manifest->entries)
      if (!engine::IsSafeBundlePath(entry.path)) Finding("unsafe entry path " + entry.path);
    const bool unpacked = engine::UnpackBundle(file.string(), *manifest, target.string(), &error);
    if (unpacked != fs::is_directory(target))
      Finding("the target folder does not match the result");
    // `path` is `folder` or lies below it.
    const auto within = [](const fs::path& path, const fs::path& folder) {
      const fs::path rel = path.lexically_relative(folder);
      return !rel.empty() && *rel.begin() != "..";
    };
    for (const auto& item : fs::recursive_directory_iterator(Root())) {
      const fs::path& path = item.path();
      if (path == file || path == work / "out" || within(path, target)) continue;
      if (item.is_directory() && within(work, path)) continue;  // the folders down to work
      Finding("written outside the target folder: " + path.string());
    }
  } else if (error.empty()) {
    Finding("a refused bundle gave no reason");
  }
  fs::remove_all(work / "out");
  return 0;
}
