// New file texts: the title rule, the link line and the two placeholders.
#include "content/new_file.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include "kinds/kinds.h"

namespace trelvik {
namespace {

// The search resumes after the inserted text, so a replacement that itself holds the placeholder
// is not expanded again. `from` must not be empty: it would match everywhere and the loop would
// never end.
std::string replace_all(std::string text, std::string_view from, std::string_view to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Each input byte is looked at once, so the "&" of an entity just added is not escaped again: a<b
// becomes a&lt;b. Quotes need an entity only inside an attribute value.
std::string escaped(std::string_view text, bool in_attribute) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += in_attribute ? "&quot;" : "\""; break;
      default: out += c;
    }
  }
  return out;
}

const FileKind* teaching_kind(std::string_view id) {
  for (const auto& kind : KINDS)
    if (kind.id == id) return &kind;
  return nullptr;
}

}  // namespace

std::string title_from_stem(std::string_view stem) {
  std::string spaced = replace_all(std::string(stem), "-", " ");
  if (spaced.empty()) return spaced;
  int32_t after = 0;
  UChar32 first = 0;
  // Decodes one character and moves `after` to the first byte behind it.
  U8_NEXT(spaced.data(), after, static_cast<int32_t>(spaced.size()), first);
  if (first < 0) return spaced;  // not UTF-8: left as it is
  // One code point needs at most two UTF-16 units, which the unchecked append below relies on.
  UChar source[2];
  int32_t source_length = 0;
  U16_APPEND_UNSAFE(source, source_length, first);
  // "" is the root locale: the process locale (Turkish dotted I, say) plays no part.
  UChar upper[8];
  UErrorCode status = U_ZERO_ERROR;
  const int32_t upper_length = u_strToUpper(upper, 8, source, source_length, "", &status);
  if (U_FAILURE(status)) return spaced;
  char bytes[32];
  int32_t byte_length = 0;
  u_strToUTF8(bytes, sizeof bytes, &byte_length, upper, upper_length, &status);
  if (U_FAILURE(status)) return spaced;
  // `after` counts bytes of the original character, so the tail is right even when the upper-case
  // form has another length: "my-page" gives "My page".
  return std::string(bytes, static_cast<size_t>(byte_length)) + spaced.substr(static_cast<size_t>(after));
}

std::optional<StarterText> new_file_text(const Starters& starters, std::string_view kind_id, std::string_view stem,
                                         const std::optional<std::string>& css) {
  if (stem.empty()) return std::nullopt;
  const FileKind* kind = teaching_kind(kind_id);
  if (!kind) return std::nullopt;
  const auto found = starters.kinds.find(std::string(kind_id));
  if (found == starters.kinds.end()) return std::nullopt;
  const FileTemplate& templ = found->second;
  const bool markup = kind->isPage;

  // Stays empty without a style file or a link template, and {{link}} then vanishes from the text.
  std::string link;
  if (css && !css->empty() && templ.link)
    link = replace_all(*templ.link, "{{css}}", markup ? escaped(*css, true) : *css);
  const std::string title = title_from_stem(stem);
  // The link goes in before the title, so a title that spells {{link}} is kept as plain text.
  std::string text = replace_all(templ.text, "{{link}}", link);
  text = replace_all(std::move(text), "{{title}}", markup ? escaped(title, false) : title);
  // The file name keeps the stem's hyphens; only the title has spaces.
  return StarterText{std::string(stem) + "." + std::string(kind->primaryExt), std::move(text)};
}

}  // namespace trelvik
