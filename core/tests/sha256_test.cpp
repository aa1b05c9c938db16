// Known answers for SHA-256 and Base64 (FIPS 180-4 and RFC 4648 vectors).
#include "text/sha256.h"

#include <gtest/gtest.h>

namespace {

// The digest is encoded as raw bytes, not as hex. The two padding rows sit on either side of a
// block limit: 55 bytes plus the marker byte and the 8-byte length make exactly 64, while 56 make
// 65 and need a second block.
TEST(Sha256, KnownDigestsInBase64) {
  const struct {
    std::string input;
    const char* b64;
  } cases[] = {
      {"", "47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU="},
      {"abc", "ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0="},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "JI1qYdIGOLjlwCaTDD5gOaM85Flk/yFn9uzt1BnbBsE="},
      {std::string(1000000, 'a'), "zcduXJkU+5KBocfihNc+Z/GAmkiklyAOBG05zMcRLNA="},
      {std::string(55, 'x'), "1eKFaDzU78AtAhpcYgFGlJWJAQBdb3HongmJ+sd+QHI="},  // one-block padding edge
      {std::string(56, 'x'), "BMJiYTcO51QVSdFt7jIMcj4/0UZx5moJmv4KN3wWiI4="},  // two-block padding edge
  };
  for (const auto& c : cases) {
    const std::string got = trelvik::base64(trelvik::sha256(c.input));
    // 32 bytes make 11 groups of three, the last one short, so 44 characters.
    EXPECT_EQ(got.size(), 44u);
    // The input is cut to 20 characters so that a failure does not print a million letters.
    EXPECT_EQ(got, c.b64) << c.input.substr(0, 20);
  }
}

// One byte left over gives "==", two give "=", none gives no padding. For "f", 0x66 splits into
// 011001 and 100000, which are "Z" and "g".
TEST(Base64, PaddingForms) {
  EXPECT_EQ(trelvik::base64(std::string_view("")), "");
  EXPECT_EQ(trelvik::base64(std::string_view("f")), "Zg==");
  EXPECT_EQ(trelvik::base64(std::string_view("fo")), "Zm8=");
  EXPECT_EQ(trelvik::base64(std::string_view("foo")), "Zm9v");
  EXPECT_EQ(trelvik::base64(std::string_view("foobar")), "Zm9vYmFy");
}

}  // namespace
