// Encoding the editor's text back into the file's own format, and whole round trips.
#include "files/text_encode.h"

#include <gtest/gtest.h>

#include "files/text_decode.h"
#include "files/text_style.h"
#include "editor_text.h"

namespace {

// Checks that encode_text turns text into exact file bytes for a named encoding and line ending,
// and that names it does not know are refused, including ones that differ only in case or a
// trailing space. The round-trip test chains decode_text, sniff_text_style, editor_text and
// encode_text, so the style sniffed from a file has to be enough to rebuild it. Both tests compare
// whole byte strings, marks included.
struct EncodeCase {
  std::string text;
  bool bom;
  const char* encoding;
  const char* eol;
  const char* error;  // nullptr: encodes to `bytes`
  std::string bytes = {};
};

TEST(EncodeText, Table) {
  // With "crlf" only an LF without a CR before it gains one, so "a\r\nb" is not doubled and the
  // lone CR in "a\rb\n" stays. UTF-16 output starts with a mark even when bom is false: "A\n" as
  // utf16le with crlf is 2 mark bytes plus 3 units of 2, hence the length 8. That literal is split
  // after \xFE because the A would otherwise be read as another hex digit.
  const EncodeCase cases[] = {
      {"a\nb\n", false, "utf8", "crlf", nullptr, "a\r\nb\r\n"},
      {"a\nb\n", false, "utf8", "cr", nullptr, "a\rb\r"},
      {"a\nb\n", false, "utf8", "lf", nullptr, "a\nb\n"},
      {"a\nb\n", false, "", "", nullptr, "a\nb\n"},
      {"a\r\nb", false, "utf8", "crlf", nullptr, "a\r\nb"},
      {"a\r\nb", false, "utf8", "cr", nullptr, "a\rb"},
      {"a\r\nb", false, "utf8", "lf", nullptr, "a\r\nb"},
      {"a\rb\n", false, "utf8", "crlf", nullptr, "a\rb\r\n"},
      {"a\rb", false, "utf8", "cr", nullptr, "a\rb"},
      {"a\rb", false, "utf8", "lf", nullptr, "a\rb"},
      {"x", true, "utf8", "lf", nullptr, "\xEF\xBB\xBFx"},
      {"x", false, "utf8", "lf", nullptr, "x"},
      {"A\n", false, "utf16le", "crlf", nullptr, std::string("\xFF\xFE" "A\0\r\0\n\0", 8)},
      {"A", true, "utf16be", "", nullptr, std::string("\xFE\xFF\0A", 4)},
      {"\xF0\x9F\x98\x80", false, "utf16be", "lf", nullptr, std::string("\xFE\xFF\xD8\x3D\xDE\x00", 6)},
      {"", false, "utf16le", "lf", nullptr, "\xFF\xFE"},
      {"", false, "utf8", "lf", nullptr, ""},
      {"x", false, "UTF8", "lf", "cannot_write"},
      {"x", false, "utf-8", "lf", "cannot_write"},
      {"x", false, "utf8", "CRLF", "cannot_write"},
      {"x", false, "utf8", "crlf ", "cannot_write"},
      {"x", false, "latin1", "lf", "cannot_write"},
  };
  for (const auto& c : cases) {
    const auto r = trelvik::encode_text(c.text, c.bom, c.encoding, c.eol);
    const std::string what = std::string(c.encoding) + "/" + c.eol + ": " + c.text;
    if (c.error) {
      ASSERT_FALSE(r.ok()) << what;
      EXPECT_EQ(r.error(), c.error) << what;
    } else {
      ASSERT_TRUE(r.ok()) << what;
      EXPECT_EQ(*r, c.bytes) << what;
    }
  }
}

TEST(EncodeText, FilesComeBackByteForByte) {
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"utf8 mark and crlf", "\xEF\xBB\xBF<p>a</p>\r\n<p>b</p>\r\n"},
      {"lf without final newline", "a {\n  color: red;\n}"},
      {"cr only", "one\rtwo\r"},
      {"empty", ""},
      {"utf16le and crlf", std::string("\xFF\xFE" "a\0\r\0\n\0b\0\r\0\n\0", 14)},
      {"utf16be with a character above the basic plane", std::string("\xFE\xFF\0x\xD8\x3D\xDE\x00\0\n", 10)},
  };
  for (const auto& c : cases) {
    const auto decoded = trelvik::decode_text(c.bytes);
    ASSERT_TRUE(decoded.ok()) << c.name;
    // The mark is already gone from the decoded text, so the flag and encoding must be carried
    // over from decoding. The last argument only affects indentation here, which encode_text is
    // not given.
    const auto style = trelvik::sniff_text_style(decoded->text, decoded->bom, decoded->encoding, true);
    const auto encoded = trelvik::encode_text(trelvik_test::editor_text(decoded->text), style.bom,
                                              trelvik::encoding_name(style.encoding),
                                              trelvik::line_ending_name(style.eol));
    ASSERT_TRUE(encoded.ok()) << c.name;
    EXPECT_EQ(*encoded, c.bytes) << c.name;
  }
}

}  // namespace
