// What the command line asked for, and the per-run preview nonce.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace trelvik {

struct LaunchFlags {
  std::optional<std::string> selfTest;
  bool smokeTest = false;
  bool speedCheck = false;
  std::optional<uint64_t> speedStart;
  std::vector<std::string> pathArgs;  // exactly as typed, in order
};

// Reads the arguments after the program name; the first matching rule wins.
// Arguments that are not valid UTF-8 are skipped.
LaunchFlags parse_launch_flags(const std::vector<std::string>& args);

// "+"? digits, fitting 64 bits; anything else is no number.
std::optional<uint64_t> parse_speed_start(const std::string& rest);

// A test run: selfTest present (even empty), or speedCheck or smokeTest.
bool is_test_mode(const LaunchFlags& flags);

// An argument joined to the current folder: absolute paths unchanged, nothing
// normalised, invalid UTF-8 replaced by U+FFFD.
std::string join_to_folder(const std::string& folder, const std::string& arg);

// The reply of get_launch_flags, keys in their fixed order.
nlohmann::ordered_json launch_flags_json(const LaunchFlags& flags);

// 32 lower-case hex digits from two random 64-bit values.
std::string make_script_nonce();
std::string nonce_from_values(uint64_t first, uint64_t second);

}  // namespace trelvik
