// The text format of a file as read: mark, encoding, line endings and indentation.
#pragma once

#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "files/text_decode.h"

namespace trelvik {

enum class LineEnding : uint8_t { Lf = 0, CrLf = 1, Cr = 2 };

// "lf", "crlf" or "cr".
std::string_view line_ending_name(LineEnding eol);

struct Indent {
  bool tabs = false;
  uint8_t width = 4;  // spaces per step
};

// Fields in the key order of the JSON form.
struct TextStyle {
  bool bom = false;
  TextEncoding encoding = TextEncoding::Utf8;
  LineEnding eol = LineEnding::Lf;  // the one ending the file is written back with
  bool mixedEol = false;
  bool finalNewline = false;
  Indent indent;
};

// `has_kind`: an html or css file, whose default indent width is 2 (else 4).
TextStyle sniff_text_style(std::string_view text, bool bom, TextEncoding encoding, bool has_kind);

// {"bom":…,"encoding":…,"eol":…,"mixedEol":…,"finalNewline":…,"indent":{"tabs":…,"width":…}}
nlohmann::ordered_json text_style_json(const TextStyle& style);

}  // namespace trelvik
