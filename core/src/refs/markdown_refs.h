// The references of a Markdown text: link destinations, and HTML written inside it.
#pragma once

#include <string>
#include <string_view>

#include "refs/raw_reference.h"

namespace trelvik {

void scan_markdown_references(std::string_view text, RawReferences& out);

// The text with fenced blocks and code spans replaced by spaces, every position kept.
std::string blank_markdown_code(std::string_view text);

}  // namespace trelvik
