#pragma once
// The command line of the services: flags that take a value and flags that do not, "--help"
// (the usage text, exit 0) and "--version" (exit 0) for free, and every mistake named in one
// clear line with exit status 2: an unknown flag, a missing value, a number that is not one
// or is out of range.
#include <functional>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace services {

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// `text` as a whole number from `min` to `max`; UsageError naming `what` otherwise.
long long ParseWholeNumber(const std::string& what, const std::string& text, long long min,
                           long long max);

class CommandLine {
 public:
  CommandLine(std::string program, std::string usage, std::string version);

  // A flag without a value, e.g. "--check".
  void Switch(std::string name, std::function<void()> apply);
  // A flag followed by its value, e.g. "--port 8420"; `apply` may throw UsageError.
  void Option(std::string name, std::function<void(const std::string&)> apply);
  // A flag whose value is a whole number in a range.
  void Number(std::string name, long long min, long long max, std::function<void(long long)> apply);

  // Applies the arguments. Nothing when the program goes on; an exit status when it should end
  // now (0 after --help or --version, 2 after a mistake, said on `err`).
  std::optional<int> Parse(const std::vector<std::string>& args, std::ostream& out,
                           std::ostream& err) const;

 private:
  struct Flag {
    std::string name;
    bool takesValue = false;
    std::function<void(const std::string&)> apply;
  };
  std::string program_;
  std::string usage_;
  std::string version_;
  std::vector<Flag> flags_;
};

}  // namespace services
