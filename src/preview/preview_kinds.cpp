// The file-kind questions the preview asks of the shared tables.
#include "preview/preview_kinds.h"

#include "kinds/kinds.h"

namespace trelvik {
// Compares names without regard to ASCII case and looks them up in the shared kind and language
// tables. The length test comes first because the loop indexes both strings by the size of one.
bool equal_ascii_folded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (size_t i = 0; i < a.size(); ++i)
    if (fold(a[i]) != fold(b[i])) return false;
  return true;
}

bool is_page_name(std::string_view name) {
  const FileKind* kind = kind_for_path(name);
  // A name of no known kind gives a null pointer and is no page.
  return kind && kind->isPage;
}

bool is_language_file_name(std::string_view name) {
  const auto ext = path_extension(name);
  for (const auto& row : LANGUAGES) {
    // Whole names are tried even when there is no extension.
    for (auto whole : row.names)
      if (equal_ascii_folded(name, whole)) return true;
    if (ext)
      for (auto known : row.extensions)
        if (equal_ascii_folded(*ext, known)) return true;
  }
  return false;
}

}  // namespace trelvik
