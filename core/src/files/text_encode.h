// Turning the editor's text (lines ended by LF) back into the bytes of the file's own format.
#pragma once

#include <string>
#include <string_view>

#include "files/file_error.h"

namespace trelvik {

// `encoding`: "", "utf8", "utf16le" or "utf16be"; `eol`: "", "lf", "crlf" or "cr",
// compared exactly. Any other name gives "cannot_write". UTF-16 always gets its mark.
FileResult<std::string> encode_text(std::string_view text, bool bom, std::string_view encoding, std::string_view eol);

}  // namespace trelvik
