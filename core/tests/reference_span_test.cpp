// The span step: hits in text order, one per place, with their lines ready for display.
#include "refs/reference_span.h"

#include <gtest/gtest.h>

namespace {

using trelvik::RawReference;
using trelvik::ReferenceTarget;

// Lies in the root; the names are written in lower case because nothing folds them here.
const ReferenceTarget CAT{{}, "cat.png", "dog.png", true};

RawReference ref(const std::string& text, const std::string& inner, size_t from = 0) {
  // Finds the first `inner` at or after `from` and leaves its quotes outside the range. The text
  // must contain it, or the range means nothing.
  const size_t at = text.find(inner, from);
  return {trelvik::Delimiters::DoubleQuote, at, at + inner.size(), false, 0};
}

TEST(ReferenceSpan, OrderedOnePerPlaceWithLines) {
  // Mixes CR LF, a lone CR and LF, so each kind of line end is crossed once.
  const std::string text = "a\r\nb \"cat.png\"\rc \"x.png\" \"cat.png\"\n\"cat.png\"";
  const auto second = text.find("cat.png", text.find("x.png"));
  // Given out of order, with one place twice and one reference to another file. Starting at second
  // + 8 steps past the seven letters of that "cat.png" and finds the one on the last line.
  trelvik::RawReferences refs = {ref(text, "cat.png", second), ref(text, "x.png"), ref(text, "cat.png"),
                                 ref(text, "cat.png"), ref(text, "cat.png", second + 8)};
  const auto spans = trelvik::reference_spans(text, refs, {}, CAT, false);
  // Five references make three spans: x.png does not match and the repeated place counts once.
  ASSERT_EQ(spans.size(), 3u);
  EXPECT_EQ(spans[0].line, 2u);
  EXPECT_EQ(spans[0].lineText, "b \"cat.png\"");
  // Positions within the shown line: b, a space and the quote are 3, and seven letters end at 10.
  EXPECT_EQ(spans[0].lineFrom, 3u);
  EXPECT_EQ(spans[0].lineTo, 10u);
  EXPECT_EQ(spans[1].line, 3u);  // a lone CR ends a line too
  EXPECT_EQ(spans[1].from, second);
  EXPECT_EQ(spans[1].lineText, "c \"x.png\" \"cat.png\"");
  EXPECT_EQ(spans[2].line, 4u);
  EXPECT_EQ(spans[2].oldText, "cat.png");
  EXPECT_EQ(spans[2].newText, "dog.png");
}

TEST(ReferenceSpan, LongLinesShowAWindow) {
  const struct {
    size_t before, after;  // characters around the 10-character reference
    std::string lineText;
    uint64_t lineFrom;
  } cases[] = {
      {200, 290, "..." + std::string(120, 'a') + "cat_xx.png" + std::string(120, 'b') + "...", 123},
      {50, 290, std::string(50, 'a') + "cat_xx.png" + std::string(120, 'b') + "...", 50},
      {250, 100, "..." + std::string(120, 'a') + "cat_xx.png" + std::string(100, 'b'), 123},
      {140, 150, std::string(140, 'a') + "cat_xx.png" + std::string(150, 'b'), 140},  // 300 characters
  };
  const ReferenceTarget t{{}, "cat_xx.png", "dog.png", true};
  for (const auto& c : cases) {
    // The following line must not count towards the length or show in the window.
    const std::string text = std::string(c.before, 'a') + "cat_xx.png" + std::string(c.after, 'b') + "\nnext";
    const trelvik::RawReferences refs = {{trelvik::Delimiters::DoubleQuote, c.before, c.before + 10, false, 0}};
    const auto spans = trelvik::reference_spans(text, refs, {}, t, false);
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_EQ(spans[0].lineText, c.lineText) << c.before << "/" << c.after;
    EXPECT_EQ(spans[0].lineFrom, c.lineFrom);
    EXPECT_EQ(spans[0].lineTo, c.lineFrom + 10);
  }
}

TEST(ReferenceSpan, WindowCountsCharactersNotBytes) {
  // 301 characters: a window of 120 characters (240 bytes) on each side.
  const std::string e = "\xC3\xA9";
  std::string text;
  // 150 + 7 + 144 characters make 301, one over the limit for showing a line whole.
  for (int i = 0; i < 150; ++i) text += e;
  const size_t at = text.size();
  text += "cat.png";
  for (int i = 0; i < 144; ++i) text += e;
  const trelvik::RawReferences refs = {{trelvik::Delimiters::DoubleQuote, at, at + 7, false, 0}};
  const auto spans = trelvik::reference_spans(text, refs, {}, CAT, false);
  ASSERT_EQ(spans.size(), 1u);
  EXPECT_TRUE(spans[0].lineText.starts_with("..."));
  EXPECT_TRUE(spans[0].lineText.ends_with("..."));
  EXPECT_EQ(spans[0].lineText.size(), 3 + 240 + 7 + 240 + 3u);
  // Three dots and 120 characters of one unit each. The last argument asks for byte positions in
  // the text, yet the position in the shown line is not in bytes, or it would be 243.
  EXPECT_EQ(spans[0].lineFrom, 123u);
}

TEST(ReferenceSpan, EditorPositionsCountUtf16Units) {
  const std::string text = "\xF0\x9F\x98\x80 \xC3\xA9 \"cat.png\"";  // emoji, space, é, space, quote
  const trelvik::RawReferences refs = {ref(text, "cat.png")};
  const auto bytes = trelvik::reference_spans(text, refs, {}, CAT, false);
  const auto units = trelvik::reference_spans(text, refs, {}, CAT, true);
  ASSERT_EQ(bytes.size(), 1u);
  ASSERT_EQ(units.size(), 1u);
  // 4 + 1 + 2 + 1 + 1 bytes stand before the name; in UTF-16 units they are 2 + 1 + 1 + 1 + 1 = 6.
  EXPECT_EQ(bytes[0].from, 9u);
  EXPECT_EQ(units[0].from, 6u);
  EXPECT_EQ(units[0].to, 13u);
  EXPECT_EQ(units[0].lineFrom, 6u);
}

TEST(ReferenceSpan, JsonKeysInOrder) {
  // Eight fields filled by position; distinct values make two swapped keys visible.
  const trelvik::ReferenceSpan span{1, 2, 3, "a", "b", "line", 4, 5};
  EXPECT_EQ(trelvik::reference_span_json(span).dump(),
            R"({"line":1,"from":2,"to":3,"oldText":"a","newText":"b","lineText":"line","lineFrom":4,"lineTo":5})");
}

}  // namespace
