// File names compared after NFC and full lower-casing, as the page's toLowerCase() does.
#include "files/name_forms.h"

#include <gtest/gtest.h>

namespace {

TEST(NameForms, FoldedNames) {
  const struct {
    const char* name;
    const char* folded;
  } cases[] = {
      {"Index.HTML", "index.html"},
      {"Caf\x65\xCC\x81.html", "caf\xC3\xA9.html"},        // e + combining acute composes
      {"\xC4\xB0stanbul.css", "i\xCC\x87stanbul.css"},   // İ lower-cases to two characters
      {"\xCE\x9F\xCE\x94\xCE\x9F\xCE\xA3", "\xCE\xBF\xCE\xB4\xCE\xBF\xCF\x82"},  // final sigma
      {"\xCE\x9F\xCE\x94\xCE\x9F\xCE\xA3 a", "\xCE\xBF\xCE\xB4\xCE\xBF\xCF\x82 a"},
      {"\xCE\x9F\xCE\xA3.txt", "\xCE\xBF\xCF\x83.txt"},  // the dot is inside a word
      {"\xCE\xA3\xCE\x91", "\xCF\x83\xCE\xB1"},          // a sigma that starts a word is not final
      {"\xE2\x84\xAA.txt", "k.txt"},                     // Kelvin sign
      {"STRASSE", "strasse"},
  };
  for (const auto& c : cases) EXPECT_EQ(trelvik::folded_name(c.name), c.folded) << c.name;
}

TEST(NameForms, Equality) {
  EXPECT_TRUE(trelvik::names_equal_nfc("Index.html", "index.HTML"));
  EXPECT_TRUE(trelvik::names_equal_nfc("caf\xC3\xA9.html", "Cafe\xCC\x81.html"));
  EXPECT_FALSE(trelvik::names_equal_nfc("index.html", "index.htm"));
  EXPECT_EQ(trelvik::nfc_name("e\xCC\x81"), "\xC3\xA9");
  EXPECT_EQ(trelvik::nfc_name("bad\xFF"), "bad\xFF");
}

}  // namespace
