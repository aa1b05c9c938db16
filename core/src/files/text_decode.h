// Turning a file's bytes into text: UTF-8 with or without a mark, UTF-16 with a mark.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "files/file_error.h"

namespace trelvik {

enum class TextEncoding : uint8_t { Utf8 = 0, Utf16Le = 1, Utf16Be = 2 };

// "utf8", "utf16le" or "utf16be".
std::string_view encoding_name(TextEncoding encoding);

struct DecodedText {
  std::string text;  // UTF-8, the byte-order mark dropped
  bool bom = false;
  TextEncoding encoding = TextEncoding::Utf8;
};

// The text, or "not_text" (a NUL byte, or a zero UTF-16 unit) or "other_encoding".
FileResult<DecodedText> decode_text(std::string_view bytes);

}  // namespace trelvik
