// CSS escapes ("\74 " for "t", "\)" for ")") read as a style sheet reads them, each read byte mapped back to where it was written.
#pragma once

#include <string_view>

#include "text/mapped_text.h"

namespace trelvik {

// A backslash and up to six hex digits (and one white space after them) is
// that character; a backslash and a line break is nothing; a backslash and any
// other character is that character.
MappedText decode_css_escapes(std::string_view written);

}  // namespace trelvik
