// The command-line rules: first matching rule wins, last selfTest/speedStart wins.
#include "main/shell/launch_flags.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using trelvik::LaunchFlags;
using trelvik::launch_flags_json;
using trelvik::parse_launch_flags;

TEST(LaunchFlags, NoArgumentsIsNoTestRun) {
  const LaunchFlags f = parse_launch_flags({});
  // Options that were not given are written as null instead of being left out. The comparison is
  // on the dumped text, so the order of the keys counts too.
  EXPECT_EQ(launch_flags_json(f).dump(), R"({"speedCheck":false,"speedStart":null,"selfTest":null,"smokeTest":false})");
  EXPECT_FALSE(trelvik::is_test_mode(f));
  EXPECT_TRUE(f.pathArgs.empty());
}

// Flags match exactly and by case: --SELF-TEST, --smoke-test=1 and --speed-check=1 set nothing. An
// argument that starts with a dash but fits no rule is dropped and does not become a path, while
// an empty argument is kept as one. A later --speed-start=x clears an earlier 5, yet a later one
// that is not UTF-8 is passed over before it can, so 5 stays.
TEST(LaunchFlags, RulesTable) {
  const struct {
    std::vector<std::string> args;
    const char* json;
    // Set by any accepted form of --self-test, --speed-check or --smoke-test, even --self-test=
    // with nothing after it. --speed-start alone leaves it false.
    bool test_run;
    std::vector<std::string> paths;
  } cases[] = {
      {{"--self-test"}, R"({"speedCheck":false,"speedStart":null,"selfTest":"all","smokeTest":false})", true, {}},
      {{"--self-test=files"}, R"({"speedCheck":false,"speedStart":null,"selfTest":"files","smokeTest":false})", true, {}},
      {{"--self-test="}, R"({"speedCheck":false,"speedStart":null,"selfTest":"","smokeTest":false})", true, {}},
      {{"--self-test=files", "--self-test"}, R"({"speedCheck":false,"speedStart":null,"selfTest":"all","smokeTest":false})", true, {}},
      {{"--speed-start=+42"}, R"({"speedCheck":false,"speedStart":42,"selfTest":null,"smokeTest":false})", false, {}},
      {{"--speed-start=007"}, R"({"speedCheck":false,"speedStart":7,"selfTest":null,"smokeTest":false})", false, {}},
      {{"--speed-start=18446744073709551615"}, R"({"speedCheck":false,"speedStart":18446744073709551615,"selfTest":null,"smokeTest":false})", false, {}},
      {{"--speed-start=5", "--speed-start=x"}, R"({"speedCheck":false,"speedStart":null,"selfTest":null,"smokeTest":false})", false, {}},
      {{"--speed-check", "--speed-check"}, R"({"speedCheck":true,"speedStart":null,"selfTest":null,"smokeTest":false})", true, {}},
      {{"--smoke-test"}, R"({"speedCheck":false,"speedStart":null,"selfTest":null,"smokeTest":true})", true, {}},
      {{"--smoke-test=1", "--SELF-TEST", "-", "-x", "--speed-check=1"}, R"({"speedCheck":false,"speedStart":null,"selfTest":null,"smokeTest":false})", false, {}},
      {{"a.html", "--smoke-test", "", "b/c.css"}, R"({"speedCheck":false,"speedStart":null,"selfTest":null,"smokeTest":true})", true, {"a.html", "", "b/c.css"}},
      // Not UTF-8: never a flag, never a path.
      {{"--self-test=\xFF", "--smoke-test\xFF", "--speed-start=1\xFF", "bad\xFFname.html"},
       R"({"speedCheck":false,"speedStart":null,"selfTest":null,"smokeTest":false})", false, {}},
      {{"--speed-start=5", "--speed-start=\xC0"}, R"({"speedCheck":false,"speedStart":5,"selfTest":null,"smokeTest":false})", false, {}},
  };
  for (const auto& c : cases) {
    const LaunchFlags f = parse_launch_flags(c.args);
    // front() needs at least one argument in each row, which is why the empty command line has a
    // test of its own.
    EXPECT_EQ(launch_flags_json(f).dump(), c.json) << c.args.front();
    EXPECT_EQ(trelvik::is_test_mode(f), c.test_run) << c.args.front();
    EXPECT_EQ(f.pathArgs, c.paths) << c.args.front();
  }
}

// One optional plus sign, then nothing but digits, with a value that fits 64 bits. Leading zeros
// are harmless, so 007 is 7. 18446744073709551615 is the largest accepted value and the next
// number up gives no value; it neither wraps nor clamps.
TEST(LaunchFlags, SpeedStartNumberRule) {
  const struct {
    const char* rest;
    std::optional<uint64_t> value;
  } cases[] = {
      {"+42", 42}, {"007", 7}, {"0", 0}, {"", std::nullopt}, {"+", std::nullopt}, {"-5", std::nullopt},
      {"12a", std::nullopt}, {" 1", std::nullopt}, {"++1", std::nullopt},
      {"18446744073709551615", UINT64_MAX}, {"18446744073709551616", std::nullopt},
      {"100000000000000000000", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(trelvik::parse_speed_start(c.rest), c.value) << c.rest;
}

// The join works on text and never looks at the disk. An absolute argument replaces the folder,
// ".." stays in the result, an empty argument leaves a trailing slash, and the folder "/" does not
// get a second one. A byte that is not UTF-8 comes out as the three bytes of U+FFFD.
TEST(LaunchFlags, PathsJoinToTheCurrentFolderUnnormalised) {
  const struct {
    const char* folder;
    const char* arg;
    const char* joined;
  } cases[] = {
      {"/work/site", "page.html", "/work/site/page.html"},
      {"/work/site", "/tmp/a.css", "/tmp/a.css"},
      {"/work/site", "../b", "/work/site/../b"},
      {"/work/site", "", "/work/site/"},
      {"/", "x", "/x"},
      {"/work/site", "bad\xFFname", "/work/site/bad\xEF\xBF\xBDname"},
  };
  for (const auto& c : cases) EXPECT_EQ(trelvik::join_to_folder(c.folder, c.arg), c.joined) << c.arg;
}

TEST(LaunchFlags, NoncesAreHexAndDiffer) {
  std::set<std::string> seen;
  for (int i = 0; i < 50; ++i) {
    const std::string n = trelvik::make_script_nonce();
    ASSERT_EQ(n.size(), 32u);
    for (char ch : n) EXPECT_TRUE((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f')) << n;
    seen.insert(n);
  }
  EXPECT_EQ(seen.size(), 50u);
  // Each 64-bit value becomes 16 lower-case digits, padded with zeros, the first value in front.
  // Without the padding, 1 and 0xabc would give only four digits.
  EXPECT_EQ(trelvik::nonce_from_values(1, 0xabc), "00000000000000010000000000000abc");
}

}  // namespace
