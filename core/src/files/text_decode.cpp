// Strict decoding: anything that would not come back byte for byte is refused.
#include "files/text_decode.h"

#include "text/utf8.h"

namespace trelvik {
namespace {

// Chooses a decoder by the first bytes and gives back UTF-8 or a reason for refusing. decode_text
// looks for a UTF-16 mark before it looks for NUL, since plain Latin text in UTF-16 is full of
// zero bytes. Marked bytes go to decode_utf16, which joins units into code points and hands them
// to append_utf8; the rest must already be valid UTF-8. append_utf8 checks nothing itself and
// relies on its caller to have refused lone surrogates.
void append_utf8(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

FileResult<DecodedText> decode_utf16(std::string_view bytes, bool little_endian) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  // The mark takes up one unit. decode_text calls this with at least two bytes, so the subtraction
  // cannot wrap; an odd last byte is left out of the count.
  const size_t units = bytes.size() / 2 - 1;
  const auto unit = [&](size_t i) -> uint32_t {
    const size_t at = 2 + 2 * i;
    return little_endian ? (b[at] | (b[at + 1] << 8)) : ((b[at] << 8) | b[at + 1]);
  };
  // The order of the tests matters: a zero unit says "not text" even in a cut-off file.
  for (size_t i = 0; i < units; ++i)
    if (unit(i) == 0) return FileResult<DecodedText>::fail(NOT_TEXT);
  if (bytes.size() % 2 != 0) return FileResult<DecodedText>::fail(OTHER_ENCODING);

  DecodedText out{{}, true, little_endian ? TextEncoding::Utf16Le : TextEncoding::Utf16Be};
  out.text.reserve(units * 3 / 2);
  for (size_t i = 0; i < units; ++i) {
    const uint32_t u = unit(i);
    if (u >= 0xDC00 && u <= 0xDFFF) return FileResult<DecodedText>::fail(OTHER_ENCODING);
    if (u >= 0xD800 && u <= 0xDBFF) {
      // A high surrogate in the last unit gets 0 as its partner, which is outside the low range
      // and so refused.
      const uint32_t low = i + 1 < units ? unit(i + 1) : 0;
      if (low < 0xDC00 || low > 0xDFFF) return FileResult<DecodedText>::fail(OTHER_ENCODING);
      // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      append_utf8(out.text, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
      ++i;
    } else {
      append_utf8(out.text, u);
    }
  }
  return out;
}

}  // namespace

std::string_view encoding_name(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Utf16Le: return "utf16le";
    case TextEncoding::Utf16Be: return "utf16be";
    default: return "utf8";
  }
}

FileResult<DecodedText> decode_text(std::string_view bytes) {
  if (bytes.size() >= 2) {
    const auto b0 = static_cast<unsigned char>(bytes[0]), b1 = static_cast<unsigned char>(bytes[1]);
    if (b0 == 0xFF && b1 == 0xFE) return decode_utf16(bytes, true);
    if (b0 == 0xFE && b1 == 0xFF) return decode_utf16(bytes, false);
  }
  // NUL is valid UTF-8, so the test further down would let it through.
  if (bytes.find('\0') != std::string_view::npos) return FileResult<DecodedText>::fail(NOT_TEXT);
  DecodedText out;
  if (bytes.starts_with("\xEF\xBB\xBF")) {
    out.bom = true;
    bytes.remove_prefix(3);
  }
  if (!is_valid_utf8(bytes)) return FileResult<DecodedText>::fail(OTHER_ENCODING);
  out.text.assign(bytes);
  return out;
}

}  // namespace trelvik
