// Both readers take a page's style-sheet links from the tag scanner, so a link
// inside a comment or a script never counts.
#include "project/style_links.h"

#include <sys/stat.h>

#include "files/fs_counts.h"
#include "files/name_forms.h"
#include "kinds/kinds.h"
#include "project/folder_paths.h"
#include "project/stylesheet_href.h"
#include "project/tag_scanner.h"
#include "text/ascii.h"
#include "text/code_points.h"

namespace trelvik {
namespace {

// Works out where a page needs a link to a style file, and which style files beside it the page
// links already. Both public functions scan the tags and clean the hrefs the same way, but then
// differ: add_link compares names without touching the disk, while linked_style_names accepts only
// plain names that exist in the folder. Neither changes the page; add_link returns the line to
// insert.
constexpr size_t MAX_LINKED_NAMES = 5;

std::string link_element(std::string_view css_file) {
  return "<link rel=\"stylesheet\" href=\"" + std::string(css_file) + "\">";
}

// White space trimmed, then query and fragment cut off.
std::string_view clean_href(std::string_view href) {
  const std::string_view trimmed = trim_white_space(href);
  // "style.css?v=2#top" becomes "style.css"; without either mark the whole text stays.
  return trimmed.substr(0, trimmed.find_first_of("?#"));
}

// `at` carries the position from one call to the next. Callers keep `tags` alive while they use
// the views.
std::vector<std::string_view> clean_stylesheet_hrefs(const std::vector<HtmlTag>& tags) {
  std::vector<std::string_view> hrefs;
  size_t at = 0;
  while (auto href = next_stylesheet_href(tags, at)) hrefs.push_back(clean_href(*href));
  return hrefs;
}

size_t line_of(std::string_view text, size_t offset) {
  size_t lines = 0;
  for (size_t i = 0; i < offset && i < text.size(); ++i) lines += text[i] == '\n';
  return lines;
}

std::string indent_of_line(std::string_view text, size_t offset) {
  // Goes back to the start of the line first, so a tag in mid-line gets the indent of its whole
  // line.
  size_t start = offset;
  while (start > 0 && text[start - 1] != '\n') --start;
  size_t end = start;
  while (end < text.size() && (text[end] == ' ' || text[end] == '\t')) ++end;
  return std::string(text.substr(start, end - start));
}

bool is_plain_name(std::string_view href) {
  // Refusing separators and colons keeps out other folders and full URLs. A NUL would cut the path
  // short at the stat call.
  return !href.empty() && href.find_first_of("/\\:") == std::string_view::npos &&
         href.find("..") == std::string_view::npos && href.find('\0') == std::string_view::npos;
}

bool is_style_name(std::string_view name) {
  const FileKind* kind = kind_for_path(name);
  return kind && kind->previewMode == "swap";
}

}  // namespace

std::optional<LinkPlace> add_link(std::string_view html, std::string_view css_file) {
  const auto tags = scan_tags(html);
  const std::string wanted = full_lower_case(css_file);
  for (std::string_view href : clean_stylesheet_hrefs(tags)) {
    // With this, "./Style.CSS?v=1" counts as a link to "style.css".
    if (href.size() >= 2 && href.substr(0, 2) == "./") href.remove_prefix(2);
    if (full_lower_case(href) == wanted) return std::nullopt;
  }
  const std::string link = link_element(css_file);
  for (const auto& tag : tags)
    if (tag.closing && tag.name == "head")
      return LinkPlace{line_of(html, tag.start), indent_of_line(html, tag.start) + "  " + link};
  for (const auto& tag : tags)
    if (!tag.closing && tag.name == "body")
      return LinkPlace{line_of(html, tag.start), indent_of_line(html, tag.start) + link};
  // Measured from the tag's end, so a doctype spread over several lines is passed whole.
  for (const auto& tag : tags)
    if (tag.name == "!doctype") return LinkPlace{line_of(html, tag.end - 1) + 1, link};
  return LinkPlace{0, link};
}

std::vector<std::string> linked_style_names(std::string_view html, const std::string& folder) {
  const auto tags = scan_tags(html);
  std::vector<std::string> names;
  for (std::string_view href : clean_stylesheet_hrefs(tags)) {
    // Only names found on disk count towards the limit.
    if (names.size() == MAX_LINKED_NAMES) break;
    if (!is_plain_name(href) || !is_style_name(href)) continue;
    bool seen = false;
    // Spellings that differ only in ASCII case count as one; the first one found stays.
    for (const auto& name : names) seen = seen || ascii_equal_fold(name, href);
    if (seen) continue;
    count_stat();
    struct stat st;
    const std::string path = join_path(folder, href);
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) names.emplace_back(href);
  }
  return names;
}

}  // namespace trelvik
