/*
 * Turns an argument list into calls of registered callbacks. Switch, Option and Number each append
 * an entry to flags_, so they must run before Parse, which walks the arguments once from left to
 * right and applies each flag as it meets it. Mistakes travel as exceptions and end in Parse as
 * one line on err.
 */
#include "server/common/command_line.h"

#include <charconv>
#include <ostream>

namespace services {

long long ParseWholeNumber(const std::string& what, const std::string& text, long long min,
                           long long max) {
  long long value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // from_chars takes no leading space or plus sign and stops where the number ends, so "80x"
  // leaves stop short of end and fails here. A number too big for long long still has its digits
  // consumed and falls through to the range error.
  if (text.empty() || error == std::errc::invalid_argument || stop != end) {
    throw UsageError(what + ": '" + text + "' is not a whole number");
  }
  if (error == std::errc::result_out_of_range || value < min || value > max) {
    throw UsageError(what + ": " + text + " is outside " + std::to_string(min) + " to " +
                     std::to_string(max));
  }
  return value;
}

CommandLine::CommandLine(std::string program, std::string usage, std::string version)
    : program_(std::move(program)), usage_(std::move(usage)), version_(std::move(version)) {}

void CommandLine::Switch(std::string name, std::function<void()> apply) {
  flags_.push_back(
      {std::move(name), false, [apply = std::move(apply)](const std::string&) { apply(); }});
}

void CommandLine::Option(std::string name, std::function<void(const std::string&)> apply) {
  flags_.push_back({std::move(name), true, std::move(apply)});
}

void CommandLine::Number(std::string name, long long min, long long max,
                         std::function<void(long long)> apply) {
  Option(name, [name, min, max, apply = std::move(apply)](const std::string& text) {
    apply(ParseWholeNumber(name, text, min, max));
  });
}

std::optional<int> CommandLine::Parse(const std::vector<std::string>& args, std::ostream& out,
                                      std::ostream& err) const {
  try {
    for (std::size_t i = 0; i < args.size(); ++i) {
      const std::string& arg = args[i];
      if (arg == "--help" || arg == "-h") {
        out << usage_;
        return 0;
      }
      if (arg == "--version") {
        out << program_ << " " << version_ << "\n";
        return 0;
      }
      const Flag* flag = nullptr;
      for (const auto& candidate : flags_) {
        // The search goes on after a match, so of two entries with the same name the later one
        // wins.
        if (candidate.name == arg) flag = &candidate;
      }
      if (flag == nullptr) throw UsageError("unknown flag '" + arg + "' (see --help)");
      if (!flag->takesValue) {
        flag->apply({});
        continue;
      }
      if (i + 1 >= args.size()) throw UsageError(arg + " needs a value");
      // The next argument is taken as it stands, even "--help".
      flag->apply(args[++i]);
    }
  } catch (const std::exception& error) {
    // Flags applied before the mistake stay applied.
    err << program_ << ": " << error.what() << "\n";
    return 2;
  }
  return std::nullopt;
}

}  // namespace services
