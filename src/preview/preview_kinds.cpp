// The file-kind questions the preview asks of the shared tables.
#include "preview/preview_kinds.h"

#include "kinds/kinds.h"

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

}  // namespace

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

}  // namespace trelvik
