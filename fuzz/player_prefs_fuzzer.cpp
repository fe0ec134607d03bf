// The preferences file as the data folder holds it, whatever a crash, a full disk or a hand
// left in it.
//
// Loading never fails the game: a file that does not read is moved aside and the preferences
// start empty. Values set afterwards save and load back; a text that is not UTF-8 is refused.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

#include "engine/runtime/player_prefs.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fs::path dir = [] {
    fs::path d =
        fs::temp_directory_path() / ("prefs-fuzz-" + std::to_string(static_cast<long>(::getpid())));
    fs::create_directories(d);
    return d;
  }();
  const fs::path file = dir / "prefs.json";
  fs::remove(dir / "prefs.json.corrupt");
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  bool stored = false;
  {
    engine::PlayerPrefsStore prefs(file.string());
    (void)prefs.GetInt("a");
    (void)prefs.GetFloat("a");
    (void)prefs.GetString("a");
    prefs.SetString("fuzz.text", text);  // refused unless the text is UTF-8
    stored = prefs.HasKey("fuzz.text");
    prefs.SetInt("fuzz.int", static_cast<int>(size));
    if (!prefs.Save()) {
      std::fprintf(stderr, "the preferences could not be saved\n");
      std::abort();
    }
  }
  engine::PlayerPrefsStore back(file.string());
  if (back.GetInt("fuzz.int", -1) != static_cast<int>(size)) std::abort();
  if (stored ? back.GetString("fuzz.text") != text : back.HasKey("fuzz.text")) {
    std::fprintf(stderr, "a saved text came back changed\n");
    std::abort();
  }
  return 0;
}
