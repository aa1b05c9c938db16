// Command-line rules of the entry point.
#include "main/shell/launch_flags.h"

#include <cstdio>
#include <random>

#include "text/utf8.h"

namespace trelvik {
namespace {

// On a match, `rest` receives the text after the prefix, which may be empty; without one it is
// left alone.
bool starts_with(const std::string& s, const char* prefix, std::string& rest) {
  const std::string p(prefix);
  if (s.compare(0, p.size(), p) != 0) return false;
  rest = s.substr(p.size());
  return true;
}

}  // namespace

std::optional<uint64_t> parse_speed_start(const std::string& rest) {
  size_t i = 0;
  if (i < rest.size() && rest[i] == '+') ++i;
  // Empty text and a lone "+" both end here, so at least one character must follow the sign.
  if (i == rest.size()) return std::nullopt;
  uint64_t value = 0;
  for (; i < rest.size(); ++i) {
    const char c = rest[i];
    if (c < '0' || c > '9') return std::nullopt;
    const uint64_t digit = static_cast<uint64_t>(c - '0');
    // Tested before multiplying, because unsigned overflow would wrap silently. With value
    // 1844674407370955161, digit 5 gives exactly UINT64_MAX and passes; digit 6 lowers the bound
    // to 1844674407370955160 and is refused.
    if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

LaunchFlags parse_launch_flags(const std::vector<std::string>& args) {
  LaunchFlags flags;
  for (const auto& arg : args) {
    std::string rest;
    // The rules are defined on text: an argument that is not UTF-8 is neither
    // a flag nor a path, and is skipped.
    if (!is_valid_utf8(arg)) continue;
    if (arg == "--speed-check") {
      flags.speedCheck = true;
    } else if (starts_with(arg, "--speed-start=", rest)) {
      // A later flag replaces an earlier one even when its number is bad: "--speed-start=5
      // --speed-start=x" leaves no value.
      flags.speedStart = parse_speed_start(rest);
    } else if (arg == "--self-test") {
      flags.selfTest = "all";
    } else if (starts_with(arg, "--self-test=", rest)) {
      flags.selfTest = rest;
    } else if (arg == "--smoke-test") {
      flags.smokeTest = true;
    } else if (!arg.empty() && arg[0] == '-') {
      // unknown switches are ignored, never opened
    } else {
      // An empty argument lands here too and counts as a path. A file whose name starts with "-"
      // has to be typed as "./-name".
      flags.pathArgs.push_back(arg);
    }
  }
  return flags;
}

bool is_test_mode(const LaunchFlags& flags) {
  return flags.selfTest.has_value() || flags.speedCheck || flags.smokeTest;
}

std::string join_to_folder(const std::string& folder, const std::string& arg) {
  std::string joined;
  if (!arg.empty() && arg[0] == '/') {
    joined = arg;
  } else {
    joined = folder;
    // Adds a slash only where one is lacking: "/" and "a" give "/a", not "//a". An empty folder
    // also gives "/a".
    if (joined.empty() || joined.back() != '/') joined += '/';
    joined += arg;
  }
  return to_valid_utf8(joined);
}

nlohmann::ordered_json launch_flags_json(const LaunchFlags& flags) {
  nlohmann::ordered_json j;
  j["speedCheck"] = flags.speedCheck;
  j["speedStart"] = flags.speedStart ? nlohmann::ordered_json(*flags.speedStart) : nullptr;
  j["selfTest"] = flags.selfTest ? nlohmann::ordered_json(*flags.selfTest) : nullptr;
  j["smokeTest"] = flags.smokeTest;
  return j;
}

std::string nonce_from_values(uint64_t first, uint64_t second) {
  // Two values of 16 zero-padded digits each, plus the terminator snprintf writes. The padding
  // keeps the length at 32 even for small values.
  char buf[33];
  std::snprintf(buf, sizeof buf, "%016llx%016llx", static_cast<unsigned long long>(first),
                static_cast<unsigned long long>(second));
  return std::string(buf, 32);
}

std::string make_script_nonce() {
  std::random_device source;  // the system's random source
  // Each call to the source yields 32 bits, so two are combined into one 64-bit seed. Both outputs
  // are then XORed with 64 fresh bits, so the nonce does not rest on the generator's seed alone.
  std::mt19937_64 gen((static_cast<uint64_t>(source()) << 32) ^ source());
  const uint64_t first = gen() ^ ((static_cast<uint64_t>(source()) << 32) | source());
  const uint64_t second = gen() ^ ((static_cast<uint64_t>(source()) << 32) | source());
  return nonce_from_values(first, second);
}

}  // namespace trelvik
