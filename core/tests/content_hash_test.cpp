// The content fingerprint: SipHash-1-3 with a zero key, as 16 hex digits.
#include "files/content_hash.h"

#include <gtest/gtest.h>

namespace {

TEST(ContentHash, KnownValues) {
  const struct {
    std::string bytes;
    const char* hash;
  } cases[] = {
      {"", "d1fba762150c532c"},
      {"abc", "c03bc3a0042630f2"},
      {"abcdefgh", "3f7b849c0b8e35ea"},  // exactly one word, then the length word
      {"abcdefghijklmnop", "94f60d3d29e6a312"},
      {"<!doctype html>\n<title>Hi</title>\n", "d4273363b06a37bb"},
  };
  for (const auto& c : cases) EXPECT_EQ(trelvik::content_hash(c.bytes), c.hash) << c.bytes;
}

}  // namespace
