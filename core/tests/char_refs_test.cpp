// Character references read as a browser reads an attribute value, and as XML reads one; CSS escapes as a style sheet reads them.
#include "text/char_refs.h"
#include "text/css_escapes.h"

#include <gtest/gtest.h>

namespace {

using trelvik::CharRefSyntax;

TEST(CharRefs, AsBrowsersAndXmlReadThem) {
  const struct {
    const char* written;
    CharRefSyntax syntax;
    const char* read;
  } cases[] = {
      {"tom&amp;jerry.html", CharRefSyntax::Html, "tom&jerry.html"},
      {"caf&eacute;.png caf&#233;.png caf&#xE9;.png caf&#XE9", CharRefSyntax::Html,
       "caf\xC3\xA9.png caf\xC3\xA9.png caf\xC3\xA9.png caf\xC3\xA9"},
      {"a&copy.png", CharRefSyntax::Html, "a\xC2\xA9.png"},        // an old name needs no ";"
      // ... but in an attribute value not before "=", a letter or a digit.
      {"?a=1&copy=2 &notin &not x &notin;", CharRefSyntax::Html, "?a=1&copy=2 &notin \xC2\xAC x \xE2\x88\x89"},
      {"&amp &ampx &unknown; & &# &#x; &;", CharRefSyntax::Html, "& &ampx &unknown; & &# &#x; &;"},
      {"&#0;&#128;&#x110000;&#xD800;&#99999999999;", CharRefSyntax::Html,
       "\xEF\xBF\xBD\xE2\x82\xAC\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"&NotEqualTilde;", CharRefSyntax::Html, "\xE2\x89\x82\xCC\xB8"},
      {"&amp;&lt;&gt;&quot;&apos;&#65;&#x42;", CharRefSyntax::Xml, "&<>\"'AB"},
      {"&eacute; &amp &#65 &#0;", CharRefSyntax::Xml, "&eacute; &amp &#65 &#0;"},
      {"no references", CharRefSyntax::Html, "no references"},
  };
  for (const auto& c : cases) EXPECT_EQ(trelvik::decode_char_refs(c.written, c.syntax).text, c.read) << c.written;
}

TEST(CharRefs, EveryReadByteKnowsWhereItWasWritten) {
  const std::string written = "a&eacute;b&#38;";
  const auto read = trelvik::decode_char_refs(written, CharRefSyntax::Html);
  EXPECT_EQ(read.text, "a\xC3\xA9" "b&");
  EXPECT_EQ(read.source, (std::vector<uint32_t>{0, 1, 1, 9, 10, 15}));
}

TEST(CssEscapes, AsStyleSheetsReadThem) {
  const struct {
    const char* written;
    const char* read;
  } cases[] = {
      {"ca\\74.png", "cat.png"},
      {"ca\\74 .png", "cat.png"},       // one white space after the digits belongs to the escape
      {"ca\\000074  .png", "cat .png"},  // six digits at most, then one white space
      {"a\\ b\\).png", "a b).png"},
      {"caf\\e9 .png caf\\\xC3\xA9.png", "caf\xC3\xA9.png caf\xC3\xA9.png"},
      {"a\\\nb \\0 \\110000", "ab \xEF\xBF\xBD\xEF\xBF\xBD"},
      {"end\\", "end"},
  };
  for (const auto& c : cases) EXPECT_EQ(trelvik::decode_css_escapes(c.written).text, c.read) << c.written;
  EXPECT_EQ(trelvik::decode_css_escapes("a\\74 b").source, (std::vector<uint32_t>{0, 1, 5, 6}));
}

}  // namespace
