// Decoding a file's bytes: marks, zero units, odd lengths, surrogates, ill-formed UTF-8.
#include "files/text_decode.h"

#include <gtest/gtest.h>

namespace {

using trelvik::TextEncoding;

// Feeds byte strings to decode_text and compares either the error code or the decoded text, mark
// flag and encoding. A row with an error ends after the code is compared, so its other fields keep
// their defaults. Expected text is UTF-8 with one leading mark removed, whichever encoding the
// bytes were in.
struct DecodeCase {
  const char* name;
  std::string bytes;
  const char* error;  // nullptr: decodes
  std::string text = {};
  bool bom = false;
  TextEncoding encoding = TextEncoding::Utf8;
};

// Builds the bytes from numbers so that zeros survive: a plain literal turned into a std::string
// would end at its first zero byte.
std::string b(std::initializer_list<int> v) {
  std::string s;
  for (int c : v) s += static_cast<char>(c);
  return s;
}

TEST(DecodeText, Table) {
  // In the pair rows the units are D83D and DE00, so the character is 0x10000 + (0x3D << 10) +
  // 0x200 = 0x1F600, which is F0 9F 98 80 in UTF-8. Where two faults meet, the zero one decides:
  // FF FE 00 00 41 has an odd length but gives "not_text". A lone FF is too short for a mark and
  // fails as UTF-8.
  const DecodeCase cases[] = {
      {"empty", "", nullptr, "", false},
      {"plain utf8", "<p>caf\xC3\xA9</p>\n", nullptr, "<p>caf\xC3\xA9</p>\n"},
      {"utf8 mark", "\xEF\xBB\xBFhi", nullptr, "hi", true},
      {"utf8 mark alone", "\xEF\xBB\xBF", nullptr, "", true},
      {"mark written twice keeps the second", "\xEF\xBB\xBF\xEF\xBB\xBF", nullptr, "\xEF\xBB\xBF", true},
      {"utf16le", b({0xFF, 0xFE, 0x41, 0x00, 0x0A, 0x00}), nullptr, "A\n", true, TextEncoding::Utf16Le},
      {"utf16be", b({0xFE, 0xFF, 0x00, 0x41, 0x00, 0x0A}), nullptr, "A\n", true, TextEncoding::Utf16Be},
      {"utf16le mark alone", b({0xFF, 0xFE}), nullptr, "", true, TextEncoding::Utf16Le},
      {"utf16be mark alone", b({0xFE, 0xFF}), nullptr, "", true, TextEncoding::Utf16Be},
      {"utf16le pair", b({0xFF, 0xFE, 0x3D, 0xD8, 0x00, 0xDE}), nullptr, "\xF0\x9F\x98\x80", true,
       TextEncoding::Utf16Le},
      {"utf16be pair", b({0xFE, 0xFF, 0xD8, 0x3D, 0xDE, 0x00}), nullptr, "\xF0\x9F\x98\x80", true,
       TextEncoding::Utf16Be},
      {"utf16 odd length", b({0xFF, 0xFE, 0x41, 0x00, 0x42}), "other_encoding"},
      {"utf16 mark and one byte", b({0xFF, 0xFE, 0x41}), "other_encoding"},
      {"utf32 mark is a zero unit", b({0xFF, 0xFE, 0x00, 0x00}), "not_text"},
      {"zero unit wins over odd length", b({0xFF, 0xFE, 0x00, 0x00, 0x41}), "not_text"},
      {"utf16 zero unit late", b({0xFE, 0xFF, 0x00, 0x41, 0x00, 0x00}), "not_text"},
      {"lone high surrogate", b({0xFF, 0xFE, 0x3D, 0xD8, 0x41, 0x00}), "other_encoding"},
      {"high surrogate at end", b({0xFF, 0xFE, 0x41, 0x00, 0x3D, 0xD8}), "other_encoding"},
      {"lone low surrogate", b({0xFE, 0xFF, 0xDE, 0x00}), "other_encoding"},
      {"nul byte", std::string("a\0b", 3), "not_text"},
      {"nul after utf8 mark", std::string("\xEF\xBB\xBF\0", 4), "not_text"},
      {"nul wins over ill-formed utf8", std::string("caf\xE9\0", 5), "not_text"},
      {"latin1", "caf\xE9", "other_encoding"},
      {"overlong slash", "\xC0\xAF", "other_encoding"},
      {"overlong three byte", "\xE0\x80\xAF", "other_encoding"},
      {"encoded surrogate", "\xED\xA0\x80", "other_encoding"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", "other_encoding"},
      {"cut-off sequence", "ab\xE2\x82", "other_encoding"},
      {"stray continuation", "\x80", "other_encoding"},
      {"one byte FF", "\xFF", "other_encoding"},
  };
  for (const auto& c : cases) {
    const auto r = trelvik::decode_text(c.bytes);
    if (c.error) {
      // ASSERT leaves the whole test at the first row that fails here, so later rows do not run;
      // the name tells which row it was.
      ASSERT_FALSE(r.ok()) << c.name;
      EXPECT_EQ(r.error(), c.error) << c.name;
      continue;
    }
    ASSERT_TRUE(r.ok()) << c.name << ": " << r.error();
    EXPECT_EQ(r->text, c.text) << c.name;
    EXPECT_EQ(r->bom, c.bom) << c.name;
    EXPECT_EQ(r->encoding, c.encoding) << c.name;
  }
}

}  // namespace
