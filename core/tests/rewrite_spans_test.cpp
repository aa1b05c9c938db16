// Planned replacements, in byte and in editor (UTF-16) offsets.
#include "files/rewrite_spans.h"

#include <gtest/gtest.h>

namespace {

using trelvik::RewriteSpan;

// One row of the table. A null `result` expects the call to fail with "cannot_write", and a
// non-null one is the whole text after the replacements. `name` is printed when a check fails, so
// it should stay unique enough to find the row.
struct SpanCase {
  const char* name;
  std::string text;
  std::vector<RewriteSpan> spans;
  bool utf16;
  const char* result;  // nullptr: "cannot_write"
};

TEST(ApplyRewriteSpans, Table) {
  // Inserting inside the pair must fail. The row with units 1 to 3 starts between the emoji's two
  // halves, a place that has no byte offset.
  const std::string emoji = "\xF0\x9F\x98\x80";  // two UTF-16 units, four bytes
  // A span is from, to, old text, new text, with `to` exclusive. Offsets count in the original
  // text: in "touching", "ab" shrinks to "X" and the second span still starts at 2. Spans 0-2 and
  // 2-4 may meet, but 0-3 and 2-4 share byte 2 and are refused. The old text must match what
  // stands there.
  const SpanCase cases[] = {
      {"none", "abc", {}, false, "abc"},
      {"one", "<a href=\"a.html\">", {{9, 15, "a.html", "b.html"}}, false, "<a href=\"b.html\">"},
      {"reverse order", "a.css b.css", {{6, 11, "b.css", "y.css"}, {0, 5, "a.css", "x.css"}}, false, "x.css y.css"},
      {"touching", "abcd", {{0, 2, "ab", "X"}, {2, 4, "cd", "Y"}}, false, "XY"},
      {"empty insert", "ab", {{1, 1, "", "-"}}, false, "a-b"},
      {"overlapping", "abcd", {{0, 3, "abc", "X"}, {2, 4, "cd", "Y"}}, false, nullptr},
      {"to before from", "abcd", {{3, 2, "", "X"}}, false, nullptr},
      {"stale old text", "abcd", {{0, 2, "xy", "X"}}, false, nullptr},
      {"past the end", "ab", {{1, 3, "b", "X"}}, false, nullptr},
      {"inside a character", "\xC3\xA9x", {{1, 2, "", "X"}}, false, nullptr},
      {"utf16 inside an emoji", emoji + "a", {{1, 3, "", "X"}}, true, nullptr},
      {"utf16 past the end", "ab", {{1, 3, "b", "X"}}, true, nullptr},
      {"utf16 at the end", "ab", {{2, 2, "", "c"}}, true, "abc"},
  };
  for (const auto& c : cases) {
    const auto r = trelvik::apply_rewrite_spans(c.text, c.spans, c.utf16);
    if (!c.result) {
      // The assertion comes first because `error()` is meaningful only for a failed result. A
      // failing ASSERT leaves the whole test, so the rows after it do not run.
      ASSERT_FALSE(r.ok()) << c.name;
      EXPECT_EQ(r.error(), "cannot_write") << c.name;
    } else {
      ASSERT_TRUE(r.ok()) << c.name;
      EXPECT_EQ(*r, c.result) << c.name;
    }
  }
  // The span after an emoji, given in UTF-16 units, lands four bytes on.
  const auto after = trelvik::apply_rewrite_spans(emoji + "a.css", {{2, 7, "a.css", "b.css"}}, true);
  // The emoji takes units 0 and 1, so units 2 to 7 become bytes 4 to 9.
  ASSERT_TRUE(after.ok());
  EXPECT_EQ(*after, emoji + "b.css");
}

TEST(Utf16ToByteOffsets, Cases) {
  const std::string text = "a\xC3\xA9\xF0\x9F\x98\x80z";  // a, é, emoji, z: units 0 1 2 4 5
  using V = std::vector<uint64_t>;
  // Bytes per character are 1, 2, 4 and 1, so the characters start at 0, 1, 3 and 7. Unit 5 is the
  // end of the text and maps to its length, 8.
  EXPECT_EQ(trelvik::utf16_to_byte_offsets(text, {0, 1, 2, 4, 5}), (V{0, 1, 3, 7, 8}));
  // Equal neighbours are accepted, which an empty span needs, since its two ends are the same
  // offset.
  EXPECT_EQ(trelvik::utf16_to_byte_offsets(text, {2, 2}), (V{3, 3}));
  EXPECT_EQ(trelvik::utf16_to_byte_offsets(text, {}), V{});
  EXPECT_EQ(trelvik::utf16_to_byte_offsets(text, {3}), std::nullopt);  // between the halves
  EXPECT_EQ(trelvik::utf16_to_byte_offsets(text, {6}), std::nullopt);
  // Units 4 and 2 are both valid alone (bytes 7 and 3), so it is the falling order that is
  // refused. Callers have to pass offsets sorted.
  EXPECT_EQ(trelvik::utf16_to_byte_offsets(text, {4, 2}), std::nullopt);
}

}  // namespace
