// The references of a Markdown text: link destinations, link reference definitions, and HTML written inside it.
#pragma once

#include <string>
#include <string_view>

#include "refs/raw_reference.h"

namespace trelvik {

void scan_markdown_references(std::string_view text, RawReferences& out);

// The text with code (fenced and indented blocks, code spans) and HTML
// comments replaced by spaces, every position kept. With `definitions`, the
// destinations of link reference definitions are appended to it.
std::string blank_markdown_code(std::string_view text, RawReferences* definitions = nullptr);

}  // namespace trelvik
