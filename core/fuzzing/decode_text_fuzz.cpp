// libFuzzer target: any bytes through decode_text and sniff_text_style; what
// decodes must encode back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "files/text_decode.h"
#include "files/text_encode.h"
#include "files/text_style.h"
#include "text/utf8.h"
#include "../tests/editor_text.h"

namespace {

// A trap ends the process, so libFuzzer keeps the input, and unlike assert it still works when
// NDEBUG is set.
void check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const auto decoded = trelvik::decode_text(bytes);
  if (!decoded.ok()) {
    check(decoded.error() == "not_text" || decoded.error() == "other_encoding");
    return 0;
  }
  check(trelvik::is_valid_utf8(decoded->text));
  check(decoded->text.find('\0') == std::string::npos);

  const auto encoding = trelvik::encoding_name(decoded->encoding);
  // Though the ending is named "lf", a text with CRLF breaks must also come back unchanged, so the
  // encoder may not touch a CR here.
  const auto same = trelvik::encode_text(decoded->text, decoded->bom, encoding, "lf");
  check(same.ok() && *same == bytes);

  // The lowest bit of the last byte picks the case, so the fuzzer reaches both: "a" (0x61) gives
  // true, "b" (0x62) false.
  const bool has_kind = size > 0 && (data[size - 1] & 1);
  const auto style = trelvik::sniff_text_style(decoded->text, decoded->bom, decoded->encoding, has_kind);
  check(style.indent.width >= 2 && style.indent.width <= 8);
  check(!style.indent.tabs || style.indent.width == (has_kind ? 2 : 4));
  check(style.finalNewline == (!decoded->text.empty() && (decoded->text.back() == '\n' || decoded->text.back() == '\r')));
  // One ending name can restore the file only when all its breaks are alike, so mixed files skip
  // this round trip.
  if (!style.mixedEol) {
    const auto saved = trelvik::encode_text(trelvik_test::editor_text(decoded->text), style.bom, encoding,
                                            trelvik::line_ending_name(style.eol));
    check(saved.ok() && *saved == bytes);
  }
  return 0;
}
