// The reverse of reading: a file read and saved unchanged gets its own bytes back.
#include "files/text_encode.h"

namespace trelvik {
namespace {

// Writes text out in two passes: line endings are set first, while the text is still UTF-8, and
// units of UTF-16 are made from the result. encode_text settles both names before it converts
// anything, and skips with_endings for LF, so a CR in the text then stays where it is. For the
// other endings a CR without an LF after it is copied unchanged.
std::string with_endings(std::string_view text, std::string_view ending) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // A CR already before an LF becomes part of the one new ending.
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    if (c == '\n')
      out += ending;
    else
      out += c;
  }
  return out;
}

// Appends the UTF-16 units of UTF-8 text; ill-formed bytes become U+FFFD.
void append_utf16(std::string& out, std::string_view s, bool little_endian) {
  const auto put = [&](uint32_t u) {
    const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
    out += little_endian ? lo : hi;
    out += little_endian ? hi : lo;
  };
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  // The bounds test comes first, so a sequence cut off by the end of the text is never read past
  // it.
  const auto cont = [&](size_t k) { return k < s.size() && (b(k) & 0xC0) == 0x80; };
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = b(i);
    // What a byte that starts no complete sequence gets: one replacement character and a step of
    // one, so the loop always moves on.
    uint32_t cp = 0xFFFD;
    size_t len = 1;
    if (c < 0x80) {
      cp = c;
    } else if (c >= 0xC2 && c < 0xE0 && cont(i + 1)) {
      cp = ((c & 0x1F) << 6) | (b(i + 1) & 0x3F);
      len = 2;
    } else if (c >= 0xE0 && c < 0xF0 && cont(i + 1) && cont(i + 2)) {
      cp = ((c & 0x0F) << 12) | ((b(i + 1) & 0x3F) << 6) | (b(i + 2) & 0x3F);
      len = 3;
      // Overlong forms and encoded surrogates are replaced as a whole: ED A0 80 decodes to D800
      // and leaves one U+FFFD, as len stays 3.
      if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    } else if (c >= 0xF0 && c < 0xF5 && cont(i + 1) && cont(i + 2) && cont(i + 3)) {
      cp = ((c & 0x07) << 18) | ((b(i + 1) & 0x3F) << 12) | ((b(i + 2) & 0x3F) << 6) | (b(i + 3) & 0x3F);
      len = 4;
      if (cp < 0x10000 || cp > 0x10FFFF) cp = 0xFFFD;
    }
    if (cp >= 0x10000) {
      // For U+1F600 the rest is 0xF600: its top ten bits, 0x3D, give D83D and its low ten, 0x200,
      // give DE00.
      put(0xD800 + ((cp - 0x10000) >> 10));
      put(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      put(cp);
    }
    i += len;
  }
}

}  // namespace

FileResult<std::string> encode_text(std::string_view text, bool bom, std::string_view encoding, std::string_view eol) {
  const bool utf8 = encoding.empty() || encoding == "utf8";
  if (!utf8 && encoding != "utf16le" && encoding != "utf16be") return FileResult<std::string>::fail(CANNOT_WRITE);
  std::string_view ending;
  if (eol.empty() || eol == "lf")
    ending = "\n";
  else if (eol == "crlf")
    ending = "\r\n";
  else if (eol == "cr")
    ending = "\r";
  else
    return FileResult<std::string>::fail(CANNOT_WRITE);

  const std::string lines = ending == "\n" ? std::string(text) : with_endings(text, ending);
  // UTF-8 is not checked here: ill-formed bytes go out as they came, and only the UTF-16 branch
  // replaces them.
  if (utf8) return bom ? "\xEF\xBB\xBF" + lines : lines;
  const bool little = encoding == "utf16le";
  std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
  out.reserve(2 + lines.size() * 2);
  append_utf16(out, lines, little);
  return out;
}

}  // namespace trelvik
