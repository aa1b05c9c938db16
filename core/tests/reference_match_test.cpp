// Matching a raw reference against the file being renamed, and writing the new name the same way.
#include "refs/reference_match.h"

#include <gtest/gtest.h>

#include "files/name_forms.h"
#include "refs/reference_span.h"

namespace {

using trelvik::RawReference;
using trelvik::ReferenceTarget;

// Builds a target in the shape the matcher expects: folders and old name go through folded_name,
// since they are only compared, while the new name stays as typed because it is written into the
// page. The closing true asks for normalised comparing; the last test here passes false instead.
ReferenceTarget target(std::vector<std::string> folders, std::string old_name, std::string new_name) {
  for (auto& f : folders) f = trelvik::folded_name(f);
  return {folders, trelvik::folded_name(old_name), new_name, true};
}

// The whole text is one reference standing where `delimiters` say: a quote, or an unquoted attribute value.
std::optional<trelvik::ReferenceHit> match(const std::string& text, const ReferenceTarget& t,
                                           std::string delimiters = "\"", uint8_t import_style = 0,
                                           bool module = false, std::vector<std::string> folders = {}) {
  // One character is taken as a quote, anything longer as an unquoted attribute value.
  const trelvik::Delimiters set(delimiters.size() == 1 ? trelvik::Delimiters::quote(delimiters[0])
                                                       : trelvik::Delimiters::UnquotedAttribute);
  // Catches a table row whose delimiter string is not the set it was turned into, which would
  // otherwise test the wrong escaping without notice.
  EXPECT_EQ(set, delimiters);
  // The reference spans the whole text, so offsets in the hit index straight into it. `folders` is
  // where the page itself lies, counted from the project root; empty means the root.
  return trelvik::rewrite_reference(text, folders, t, RawReference{set, 0, text.size(), module, import_style});
}

TEST(ReferenceMatch, ImagesCatFamily) {
  const auto t = target({"images"}, "cat.png", "dog.png");
  // Paths are resolved before they are compared: "x/../images/cat.png" drops x and lands on the
  // target, while "../images/cat.png" from a page in the root climbs out and misses. Schemes,
  // hosts, backslashes, a trailing slash and an escape that is not UTF-8 (%ff) are all misses.
  const struct {
    const char* text;
    bool hit;
  } cases[] = {
      {"images/cat.png", true},        {"./images/cat.png", true},       {"/images/cat.png", true},
      {"images//cat.png", true},       {"x/../images/cat.png", true},    {"Images/cat.png", true},
      {"images/Cat.png", true},        {"  images/cat.png \t", true},    {"images/cat.png?v=2#top", true},
      {"images/c%61t.png", true},      {"im%61ges/cat.png", true},       {"../images/cat.png", false},
      {"images/cat.png/", false},      {"file:images/cat.png", false},   {"//cdn/images/cat.png", false},
      {"#cat.png", false},             {"cat.png", false},               {"other/cat.png", false},
      {"images/cat.png.bak", false},   {"\\images\\cat.png", false},     {"images/%ff.png", false},
      {"https://x.org/images/cat.png", false}, {"C:/images/cat.png", false}, {"images/.", false},
  };
  for (const auto& c : cases) {
    const auto hit = match(c.text, t);
    ASSERT_EQ(hit.has_value(), c.hit) << c.text;
    if (!hit) continue;
    const std::string text = c.text;
    // The hit covers the last name alone, in its raw spelling. "images/cat.png?v=2#top" gives
    // "cat.png" and "images/c%61t.png" gives "c%61t.png", so a rewrite leaves folders, query,
    // fragment and blanks as they were.
    const std::string old = text.substr(hit->from, hit->to - hit->from);
    EXPECT_TRUE(old == "cat.png" || old == "Cat.png" || old == "c%61t.png") << c.text << " -> " << old;
  }
  // From a page inside a folder, "../" goes up to the root.
  EXPECT_TRUE(match("../images/cat.png", t, "\"", 0, false, {"pages"}));
  // From a page in pages this text means pages/images/cat.png, a different file from the target.
  EXPECT_FALSE(match("images/cat.png", t, "\"", 0, false, {"pages"}));
}

TEST(ReferenceMatch, NewNameWrittenAsTheOldOneWas) {
  // An escape in the old name makes the new one escaped too: "c%61t.png" turns the space into %20,
  // a quoted "cat.png" keeps it. Unquoted values escape it regardless, as a space would end them.
  // Hex digits keep their letter case (%c3 or %C3). The characters #, ? and % are escaped because
  // they would change the URL's meaning, and so are control characters and the quote that closes
  // the reference. The last row matches a decomposed accent to its precomposed form.
  const struct {
    const char* text;
    const char* old_name;
    const char* new_name;
    const char* delimiters;
    const char* written;
  } cases[] = {
      {"images/c%61t.png", "cat.png", "my dog.png", "\"", "my%20dog.png"},
      {"images/cat.png", "cat.png", "my dog.png", "\"", "my dog.png"},
      {"images/cat.png", "cat.png", "my dog.png", " \t\n\r\f\"'=<>`", "my%20dog.png"},
      {"caf%c3%a9.png", "caf\xC3\xA9.png", "th\xC3\xA9.png", "\"", "th%c3%a9.png"},
      {"caf%C3%A9.png", "caf\xC3\xA9.png", "th\xC3\xA9.png", "\"", "th%C3%A9.png"},
      {"a.png", "a.png", "a#b?%.png", "\"", "a%23b%3F%25.png"},
      {"a.png", "a.png", "x\"y.png", "\"", "x%22y.png"},
      {"a.png", "a.png", "x'y.png", "\"", "x'y.png"},
      {"a.png", "a.png", "t\xC3\xA9st\x7F\xC2\x85.png", "\"", "t\xC3\xA9st%7F%C2%85.png"},
      {"cafe\xCC\x81.png", "caf\xC3\xA9.png", "new.png", "\"", "new.png"},
  };
  for (const auto& c : cases) {
    const auto hit = match(c.text, target({c.text[0] == 'i' ? "images" : ""}, c.old_name, c.new_name),
                           c.delimiters);
    // Folders: "images/..." cases live in images, the others in the root.
    const auto root_hit = match(c.text, target({}, c.old_name, c.new_name), c.delimiters);
    // Both targets are tried for each row, but just the one that fits the row is judged; the hit
    // for a folder with an empty name is ignored.
    const auto& h = c.text[0] == 'i' ? hit : root_hit;
    ASSERT_TRUE(h) << c.text;
    EXPECT_EQ(h->newText, c.written) << c.text;
  }
}

TEST(ReferenceMatch, StyleImportForms) {
  // Style 1 lets a reference leave out the leading underscore and the extension, and the new name
  // drops the same parts: "buttons" for _buttons.scss becomes "widgets". If the new name cannot be
  // shortened that way, as with widgets.css, it is written in full. Style 2 does the same for a
  // .less extension, and style 0 takes the text literally.
  const struct {
    const char* text;
    uint8_t style;
    const char* old_name;
    const char* new_name;
    const char* written;  // nullptr: no hit
  } cases[] = {
      {"buttons", 1, "_buttons.scss", "_widgets.scss", "widgets"},
      {"buttons.scss", 1, "_buttons.scss", "_widgets.scss", "widgets.scss"},
      {"_buttons", 1, "_buttons.scss", "_widgets.scss", "_widgets"},
      {"_buttons.scss", 1, "_buttons.scss", "_widgets.scss", "_widgets.scss"},
      {"buttons", 1, "_buttons.scss", "widgets.css", "widgets.css"},
      {"_buttons", 1, "_buttons.scss", "widgets.css", "widgets.css"},
      {"buttons", 1, "buttons.sass", "forms.sass", "forms"},
      {"buttons", 1, "_buttons.scss", "_Widgets.SCSS", "_Widgets.SCSS"},  // SCSS is not scss
      {"mixins", 2, "mixins.less", "tools.less", "tools"},
      {"mixins", 0, "mixins.less", "tools.less", nullptr},
      {"_mixins", 1, "_mixins", "_tools", "_tools"},
      {"buttons", 0, "_buttons.scss", "_widgets.scss", nullptr},
      {"__x", 1, "__x.scss", "__y.scss", "__y"},
  };
  for (const auto& c : cases) {
    const auto hit = match(c.text, target({}, c.old_name, c.new_name), "'", c.style);
    ASSERT_EQ(hit.has_value(), c.written != nullptr) << c.text << " " << c.old_name;
    if (hit) {
      EXPECT_EQ(hit->newText, c.written) << c.text << " " << c.old_name;
    }
  }
}

TEST(ReferenceMatch, ScriptSpecifiers) {
  // In a module specifier a bare "lib.js" names a package and not a file, so it needs "./" or "/"
  // in front to count.
  const auto t = target({}, "lib.js", "tools.js");
  EXPECT_TRUE(match("./lib.js", t, "'", 0, true));
  EXPECT_TRUE(match("/lib.js", t, "'", 0, true));
  EXPECT_FALSE(match("lib.js", t, "'", 0, true));
  EXPECT_TRUE(match("lib.js", t, "'", 0, false));  // new URL( ) is no module specifier
}

TEST(ReferenceMatch, PercentDecoding) {
  // An escaped slash decodes to a real one inside the segment, so a path has to be split before
  // its parts are decoded.
  EXPECT_EQ(trelvik::percent_decode_segment("a%20b%2fc"), "a b/c");
  EXPECT_EQ(trelvik::percent_decode_segment("100%"), "100%");
  // Malformed escapes stay as they are and are no error.
  EXPECT_EQ(trelvik::percent_decode_segment("%zz%4"), "%zz%4");
  EXPECT_EQ(trelvik::percent_decode_segment("caf%C3%A9"), "caf\xC3\xA9");
  // A lone lead byte is incomplete UTF-8, so there is no name to compare at all.
  EXPECT_EQ(trelvik::percent_decode_segment("%C3"), std::nullopt);
}

// images/cat.png beside images/Cat.png: two files, so only the name exactly as it stands names the target.
TEST(ReferenceMatch, BesideACaseTwinOnlyTheExactNameCounts) {
  auto t = target({"images"}, "cat.png", "dog.png");
  // The exact name narrows the folded match and does not replace it. Folders still ignore letter
  // case until exactFolders is set too, which is why "Images/cat.png" counts in the table below.
  t.exactName = "cat.png";
  const struct {
    const char* text;
    uint8_t style;
    bool hit;
  } cases[] = {
      {"images/cat.png", 0, true},  {"Images/cat.png", 0, true}, {"images/c%61t.png", 0, true},
      {"images/Cat.png", 0, false}, {"images/CAT.PNG", 0, false}, {"images/C%61t.png", 0, false},
  };
  // Escapes are decoded before the exact comparison: "c%61t.png" is cat.png and counts,
  // "C%61t.png" is Cat.png and does not.
  for (const auto& c : cases) EXPECT_EQ(match(c.text, t, "\"", c.style).has_value(), c.hit) << c.text;

  // A twin folder: Images beside images.
  t.exactFolders = {"images"};
  EXPECT_TRUE(match("images/cat.png", t));
  EXPECT_FALSE(match("Images/cat.png", t));
  // The folder is compared after "../" is resolved: from pages this is Images/cat.png, the twin.
  EXPECT_FALSE(match("../Images/cat.png", t, "\"", 0, false, {"pages"}));

  auto partial = target({}, "_buttons.scss", "_widgets.scss");
  // The short import forms still work beside an exact name. Leaving out the underscore or the
  // extension is allowed, but the letters that are written must agree in case.
  partial.exactName = "_buttons.scss";
  EXPECT_TRUE(match("buttons", partial, "'", 1));
  EXPECT_TRUE(match("_buttons.scss", partial, "'", 1));
  EXPECT_FALSE(match("Buttons", partial, "'", 1));
  EXPECT_FALSE(match("buttons.SCSS", partial, "'", 1));
}

TEST(ReferenceMatch, WithoutNormalisingNamesCompareExactly) {
  // Built by hand because target() would fold the old name, and an unfolded "Cat.png" is the point
  // here.
  ReferenceTarget t{{}, "Cat.png", "dog.png", false};
  EXPECT_TRUE(match("Cat.png", t));
  EXPECT_FALSE(match("cat.png", t));
}

}  // namespace
