// Well-formedness and repair of UTF-8 bytes.
#include "text/utf8.h"

#include <gtest/gtest.h>

namespace {

// Checks that is_valid_utf8 and to_valid_utf8 agree on the same bytes: valid input comes back
// unchanged, and each ill-formed piece becomes one U+FFFD.
struct Utf8Case {
  const char* name;
  std::string bytes;
  bool valid;
  std::string repaired;
};

const std::string FFFD = "\xEF\xBF\xBD";

TEST(Utf8, ValidatesAndRepairsByMaximalSubpart) {
  // E2 82 is a correct start of a longer sequence, so cut off it costs one U+FFFD. ED A0 80 costs
  // three, because A0 may not follow ED and each byte then stands alone.
  const Utf8Case cases[] = {
      {"ascii", "page.html", true, "page.html"},
      {"empty", "", true, ""},
      {"two byte", "caf\xC3\xA9", true, "caf\xC3\xA9"},
      {"astral", "\xF0\x9F\x98\x80", true, "\xF0\x9F\x98\x80"},
      {"overlong slash", "\xC0\xAF", false, FFFD + FFFD},
      {"overlong three", "\xE0\x80\xAF", false, FFFD + FFFD + FFFD},
      {"surrogate", "\xED\xA0\x80", false, FFFD + FFFD + FFFD},
      {"above max", "\xF4\x90\x80\x80", false, FFFD + FFFD + FFFD + FFFD},
      {"truncated at end", "a\xE2\x82", false, "a" + FFFD},
      {"stray continuation", "\x80x", false, FFFD + "x"},
      {"bad in middle", "a\xE2\x28\xA1", false, "a" + FFFD + "(" + FFFD},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(trelvik::is_valid_utf8(c.bytes), c.valid) << c.name;
    EXPECT_EQ(trelvik::to_valid_utf8(c.bytes), c.repaired) << c.name;
  }
}

}  // namespace
