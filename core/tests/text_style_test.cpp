// Sniffing a text's line endings and indentation.
#include "files/text_style.h"

#include <gtest/gtest.h>

namespace {

using trelvik::LineEnding;
using trelvik::TextEncoding;

// Runs sniff_text_style on small texts and checks the line ending, flags and indentation it
// reports. The most frequent line ending wins, and indentation comes from comparing tab lines with
// space lines and from the most frequent step between neighbouring leads. The last test also pins
// how the result is written as JSON.
struct EolCase {
  const char* text;
  LineEnding eol;
  bool mixed;
  bool final_newline;
};

TEST(SniffTextStyle, LineEndings) {
  // A CR directly followed by LF counts once, as CRLF. In "a\r\nb\r\nc\n" two CRLF outvote one LF,
  // and mixed is set because more than one kind occurs. A text without endings reports Lf.
  const EolCase cases[] = {
      {"", LineEnding::Lf, false, false},
      {"no ending", LineEnding::Lf, false, false},
      {"a\nb\n", LineEnding::Lf, false, true},
      {"a\r\nb\r\n", LineEnding::CrLf, false, true},
      {"a\rb\r", LineEnding::Cr, false, true},
      {"a\r\nb\r\nc\n", LineEnding::CrLf, true, true},
      {"a\r\nb\n", LineEnding::Lf, true, true},  // tie: lf first
      {"a\rb\r\n", LineEnding::CrLf, true, true},  // tie: crlf before cr
      {"a\rb\r\nc\nd", LineEnding::Lf, true, false},
      {"a\r\r\n", LineEnding::CrLf, true, true},  // CR, then one CRLF
      {"\n\r", LineEnding::Lf, true, true},  // LF then a lone CR, not a pair
      {"ends in cr\r", LineEnding::Cr, false, true},
  };
  for (const auto& c : cases) {
    const auto s = trelvik::sniff_text_style(c.text, false, TextEncoding::Utf8, false);
    EXPECT_EQ(s.eol, c.eol) << c.text;
    EXPECT_EQ(s.mixedEol, c.mixed) << c.text;
    EXPECT_EQ(s.finalNewline, c.final_newline) << c.text;
  }
}

struct IndentCase {
  const char* name;
  std::string text;
  // Goes in as the last argument and picks the width when no step counts: 2 if true, 4 if false.
  bool has_kind;
  bool tabs;
  int width;
};

TEST(SniffTextStyle, Indentation) {
  // Steps count in both directions. The leads 0, 3, 0, 2, 0 give the steps 3, 3, 2, 2, and the tie
  // goes to 2. Only steps from 2 to 8 count, so a jump of 10 leaves the fallback width. Tabs win
  // only with more lines than spaces; one of each reports spaces.
  const IndentCase cases[] = {
      {"empty, with kind", "", true, false, 2},
      {"empty, without kind", "", false, false, 4},
      {"0 4 8 4 0", "a\n    b\n        c\n    d\ne\n", true, false, 4},
      {"0 2 4 6", "a\n  b\n    c\n      d\n", false, false, 2},
      {"0 3", "a\n   b\n", true, false, 3},
      {"blank and space-only lines keep the count", "a\n    b\n\n      \n        c\n", true, false, 4},
      {"tabs in css", "a {\n\tb: c;\n\td: e;\n}\n", true, true, 2},
      {"tabs in python", "def f():\n\treturn 1\n", false, true, 4},
      {"tie of tabs and spaces", "a\n\tb\n  c\n", false, false, 2},
      {"tab line keeps the previous lead", "a\n    b\n\tc\n        d\n", true, false, 4},
      {"steps above 8 do not count", "a\n          b\n", true, false, 2},
      {"step of 1 does not count", "a\n b\n", false, false, 4},
      {"tie of steps goes to the smaller", "a\n   b\na\n  b\nc\n", false, false, 2},
      {"no-break space line is blank", "a\n  b\n\xC2\xA0\xC2\xA0\n    c\n", true, false, 2},
      {"crlf makes blank lines between", "a\r\n    b\r\n        c\r\n", false, false, 4},
      {"tab-only line is blank", "a\n\t\n  b\n", false, false, 2},
      // Counted as unindented, each of these skipped lines would add two steps of 6.
      {"blank line between 6 and 8 spaces", "a\n      b\n\n      c\n        d\n", false, false, 2},
      {"no-break spaces between 6 and 8 spaces", "a\n      b\n\xC2\xA0\n      c\n        d\n", false, false, 2},
      {"tab-only lines are no tab lines", "a\n\t\n\t\n  b\n", false, false, 2},
  };
  for (const auto& c : cases) {
    const auto s = trelvik::sniff_text_style(c.text, false, TextEncoding::Utf8, c.has_kind);
    EXPECT_EQ(s.indent.tabs, c.tabs) << c.name;
    EXPECT_EQ(s.indent.width, c.width) << c.name;
  }
}

TEST(SniffTextStyle, CopiesMarkAndEncodingAndWritesCompactJson) {
  const auto s = trelvik::sniff_text_style("a\n", true, TextEncoding::Utf16Be, true);
  // Comparing the dumped string pins key order and spacing as well as values. The order is not
  // alphabetical, mixedEol standing before finalNewline, so output with sorted keys would fail.
  EXPECT_EQ(trelvik::text_style_json(s).dump(),
            R"({"bom":true,"encoding":"utf16be","eol":"lf","mixedEol":false,"finalNewline":true,)"
            R"("indent":{"tabs":false,"width":2}})");
}

}  // namespace
