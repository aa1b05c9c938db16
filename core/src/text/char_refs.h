// Character references ("&amp;", "&#233;") as HTML reads them in attribute values and as XML reads them, each decoded byte mapped back to where it was written.
#pragma once

#include <cstdint>
#include <string_view>

#include "text/mapped_text.h"

namespace trelvik {

enum class CharRefSyntax : uint8_t { Html, Xml };

// HTML: every named reference of the standard, numbers decimal and hex, a
// missing ";" tolerated as browsers do (a legacy name before "=" or a letter or
// digit stays as written). XML: its five names and numbers, each closed by ";".
MappedText decode_char_refs(std::string_view written, CharRefSyntax syntax);
// The same into `out`, whose room is used again.
void decode_char_refs(std::string_view written, CharRefSyntax syntax, MappedText& out);

}  // namespace trelvik
