// Checks the screenshots of a scripted run: each PNG named on the command line must read as a
// picture that is not blank (not a single colour) and no two may be the same picture.
//
//   png_checkpoints FILE...
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "engine/core/file_io.h"
#include "engine/render/texture.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: png_checkpoints FILE...\n");
    return 2;
  }
  int failures = 0;
  std::vector<std::vector<std::uint8_t>> seen;
  std::vector<std::string> names;
  for (int i = 1; i < argc; ++i) {
    std::string name = argv[i], error;
    auto bytes = engine::ReadFile(name, &error);
    engine::Texture2D image(1, 1, engine::TextureFormat::RGBA32, false);
    if (!bytes ||
        !image.LoadImage({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()})) {
      std::fprintf(stderr, "%s: not a PNG picture %s\n", name.c_str(), error.c_str());
      ++failures;
      continue;
    }
    auto raw = image.GetRawTextureData();
    std::set<std::uint32_t> colours;
    for (std::size_t p = 0; p + 3 < raw.size() && colours.size() < 2; p += 4)
      colours.insert(raw[p] | raw[p + 1] << 8 | raw[p + 2] << 16);
    if (colours.size() < 2) {
      std::fprintf(stderr, "%s: blank (one colour)\n", name.c_str());
      ++failures;
    }
    std::vector<std::uint8_t> pixels(raw.begin(), raw.end());
    for (std::size_t k = 0; k < seen.size(); ++k)
      if (seen[k] == pixels) {
        std::fprintf(stderr, "%s: the same picture as %s\n", name.c_str(), names[k].c_str());
        ++failures;
      }
    seen.push_back(std::move(pixels));
    names.push_back(name);
    std::printf("%s: %dx%d\n", name.c_str(), image.width(), image.height());
  }
  return failures == 0 ? 0 : 1;
}
