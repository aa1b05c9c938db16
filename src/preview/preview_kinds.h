// The file-kind questions the preview asks of the shared tables.
#pragma once

#include <string_view>

namespace trelvik {

// Equal when only the ASCII letters A to Z are folded to lower case.
bool equal_ascii_folded(std::string_view a, std::string_view b);

// The name is of a kind whose files are web pages.
bool is_page_name(std::string_view name);

// Some editor-language row claims the name by its whole name or its extension
// (the "text" row's own extensions included, its role as fallback not).
bool is_language_file_name(std::string_view name);

}  // namespace trelvik
