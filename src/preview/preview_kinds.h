// The file-kind and decoding questions the preview asks of the file layer.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace trelvik {

// The extension of a file name: the text after its last dot; none without a
// dot or when the only dot is the first character.
std::optional<std::string_view> name_extension(std::string_view name);

// The name is of a kind whose files are web pages.
bool is_page_name(std::string_view name);

// Some editor-language row claims the name by its whole name or its extension.
bool is_language_file_name(std::string_view name);

// The bytes as UTF-8 text (byte-order marks dropped, UTF-16 converted), or none
// when they are not text in an encoding we read.
std::optional<std::string> decode_page_text(std::string_view bytes);

}  // namespace trelvik
