// File-kind answers from the shared tables; a minimal decoder until the shared one exists.
#include "preview/preview_kinds.h"

#include <cstdint>

#include "kinds/kinds.h"
#include "text/utf8.h"

namespace trelvik {
namespace {

bool same_ascii_folded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

std::string utf16_to_utf8(std::string_view bytes, bool big_endian, bool* ok) {
  std::string out;
  *ok = bytes.size() % 2 == 0;
  for (size_t i = 0; *ok && i + 1 < bytes.size(); i += 2) {
    auto unit = [&](size_t at) {
      const auto a = static_cast<uint8_t>(bytes[at]);
      const auto b = static_cast<uint8_t>(bytes[at + 1]);
      return static_cast<uint32_t>(big_endian ? (a << 8) | b : (b << 8) | a);
    };
    uint32_t cp = unit(i);
    if (cp >= 0xD800 && cp < 0xDC00) {
      if (i + 3 >= bytes.size()) return *ok = false, out;
      const uint32_t low = unit(i + 2);
      if (low < 0xDC00 || low >= 0xE000) return *ok = false, out;
      cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
      i += 2;
    } else if (cp >= 0xDC00 && cp < 0xE000) {
      return *ok = false, out;
    }
    if (cp == 0) return *ok = false, out;
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

}  // namespace

std::optional<std::string_view> name_extension(std::string_view name) { return path_extension(name); }

bool is_page_name(std::string_view name) {
  const FileKind* kind = kind_for_path(name);
  return kind && kind->isPage;
}

bool is_language_file_name(std::string_view name) {
  const auto ext = path_extension(name);
  for (const auto& row : LANGUAGES) {
    for (auto whole : row.names)
      if (same_ascii_folded(name, whole)) return true;
    if (ext)
      for (auto known : row.extensions)
        if (same_ascii_folded(*ext, known)) return true;
  }
  return false;
}

std::optional<std::string> decode_page_text(std::string_view bytes) {
  auto starts = [&](std::string_view mark) { return bytes.substr(0, mark.size()) == mark; };
  if (starts("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  else if (starts("\xFF\xFE") || starts("\xFE\xFF")) {
    bool ok = false;
    std::string text = utf16_to_utf8(bytes.substr(2), bytes[0] == '\xFE', &ok);
    if (!ok) return std::nullopt;
    return text;
  }
  if (bytes.find('\0') != std::string_view::npos || !is_valid_utf8(bytes)) return std::nullopt;
  return std::string(bytes);
}

}  // namespace trelvik
