// The contrast reading of the content lint: CSS colours, the contrast formula, and which colour
// of words lies on which background in a small example.
#include <gtest/gtest.h>

#include "text_pairs.h"

namespace {

using lint::Piece;

// The ratio is (lighter + 0.05) / (darker + 0.05) on relative luminance, so white with black gives
// 1.05 / 0.05 = 21 and equal colours give 1.
TEST(TextContrast, TheFormulaGivesTheKnownRatios) {
  // [words, background, ratio to two places]
  const struct {
    const char* words;
    const char* back;
    double ratio;
  } cases[] = {
      {"black", "white", 21.00},      {"white", "white", 1.00},         {"white", "darkorange", 2.33},
      {"gray", "white", 3.95},        {"white", "#1e90ff", 3.24},       {"white", "steelblue", 4.11},
      {"white", "orange", 1.97},      {"white", "seagreen", 4.25},      {"#fff", "rgb(0, 0, 0)", 21.00},
      {"rgba(0, 0, 0, 0.5)", "white", 3.98},  // half see-through black: a middle gray
  };
  for (const auto& c : cases) {
    const auto words = lint::colors_in(c.words);
    const auto back = lint::colors_in(c.back);
    // These two checks stop the test on a failure, because the next step indexes the first element
    // of each vector.
    ASSERT_EQ(words.size(), 1u) << c.words;
    ASSERT_EQ(back.size(), 1u) << c.back;
    // The tolerance is half of the last place in the table. For the see-through row the words must
    // first be laid on the background: half black on white is a gray near 127, hence 3.98, where
    // solid black would give 21.
    EXPECT_NEAR(lint::contrast(words[0], back[0]), c.ratio, 0.005) << c.words << " on " << c.back;
  }
}

TEST(TextContrast, ColoursAreFoundInAnyValue) {
  // One variable refers to the other, so var(--shade) has to be followed twice to reach #d62839.
  // An unknown variable yields no colour and is no error.
  const lint::Vars vars = {{"--accent", "#d62839"}, {"--shade", "var(--accent)"}};
  // [value, the colours it holds as #hex]
  const std::pair<const char*, const char*> cases[] = {
      {"linear-gradient(90deg, red, #00f 40%, gold)", "#ff0000 #0000ff #ffd700"},
      {"3px solid White", "#ffffff"},
      {"url(\"stars.jpg\") no-repeat center", ""},
      {"var(--shade)", "#d62839"},
      {"var(--nowhere)", ""},
      {"rgb(10 20 30 / 50%)", "#0a141e"},
      {"cover", ""},
  };
  for (const auto& [value, want] : cases) {
    std::string got;
    // Joins the colours in the order they occur, so a wrong order fails as well. The hex form
    // carries no alpha, which is why the 50% in the rgb row leaves no trace.
    for (const auto& c : lint::colors_in(value, vars)) got += (got.empty() ? "" : " ") + lint::hex_of(c);
    EXPECT_EQ(got, want) << value;
  }
}

// An example's pairs as "what: words on back", in the reader's order.
std::vector<std::string> pairs_of(const std::vector<Piece>& pieces) {
  std::vector<std::string> out;
  // Gives night.jpg a near-black colour; a picture missing from this map would be reported with
  // "(no colour known)" after its name. The ratio is left out of the text, so these cases check
  // the pairing alone.
  for (const auto& p : lint::text_pairs(pieces, {{"night.jpg", lint::Color{10, 10, 40}}}))
    out.push_back(p.what + ": " + p.words + " on " + p.back + (p.large ? " (large)" : ""));
  return out;
}

// In the button case the two plain rules merge to white on navy, since the later background wins.
// The hover rule sets only orange, so it borrows white from the plain selector.
TEST(TextContrast, AnExampleShowsItsPairs) {
  const struct {
    const char* what;
    // Pieces of one case are read as one example: in the last case the html piece gives body its
    // picture and the css piece its white words, and together they make a single pair.
    std::vector<Piece> pieces;
    // Order matters: the page's own pair first, then selectors sorted by their plain form with
    // states in order of appearance, then style attributes. The gradient's h1 gives two pairs, one
    // for each stop, because its transparent colour is dropped and the background's colours stand
    // in as words.
    std::vector<std::string> pairs;
  } cases[] = {
      {"words alone lie on the page",
       {{"html", "<style>\n  p { color: gray; }\n</style>\n<p>Hi</p>"}},
       {"p: gray on white"}},
      {"the page's own colours, and a rule with both",
       {{"css", "body { background-color: ivory; color: darkslategray; }\n.star { color: white; background: darkorange; font-size: 32px; }"}},
       {"body: darkslategray on ivory", ".star: white on darkorange (large)"}},
      {"a later rule wins, and a hover state takes the words of the plain one",
       {{"css", "button { color: white; background-color: steelblue; }\nbutton { background-color: navy; }\nbutton:hover { background-color: orange; }"}},
       {"button: white on navy", "button:hover: white on orange"}},
      {"words inside a box lie on its background",
       {{"css", ".card { background-color: black; }\n.card h2 { color: gold; }"}},
       {".card: black on black", ".card h2: gold on black (large)"}},
      {"words cut out of a gradient are its colours",
       {{"css", "h1 { background-image: linear-gradient(red, blue); background-clip: text; color: transparent; }"}},
       {"h1: #ff0000 on white (large)", "h1: #0000ff on white (large)"}},
      {"a style attribute takes its background from the one around it",
       {{"html", "<div style=\"background-color: black;\">\n  <p style=\"color: white;\">Hi</p>\n</div>"}},
       {"<div style>: black on black", "<p style>: white on black"}},
      {"a picture counts as its colour, and the ways build on one another",
       {{"html", "<style>\n  body { background-image: url(\"night.jpg\"); }\n</style>"}, {"css", "body { color: white; }"}},
       {"body: white on night.jpg"}},
  };
  // Whole lists are compared, so an extra pair fails too. The first case relies on this: with no
  // rule for the page, no body pair may appear.
  for (const auto& c : cases) EXPECT_EQ(pairs_of(c.pieces), c.pairs) << c.what;
}

}  // namespace
