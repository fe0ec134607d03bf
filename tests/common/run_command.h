#pragma once
// Runs a command line to its end through the shell, with its standard output and error caught in
// files of `dir`, and hands back its exit status and both texts. The command bounds its own time
// (tests wrap it in `timeout`).
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace testing_support {

struct CommandOutcome {
  int status = -1;  // exit status; -1 when it did not exit normally
  std::string out;
  std::string err;
};

inline CommandOutcome RunCommand(const std::string& command, const std::filesystem::path& dir) {
  const auto out = dir / "command-out.txt";
  const auto err = dir / "command-err.txt";
  const int raw =
      std::system((command + " > '" + out.string() + "' 2> '" + err.string() + "'").c_str());
  auto read = [](const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  };
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read(out), read(err)};
}

}  // namespace testing_support
