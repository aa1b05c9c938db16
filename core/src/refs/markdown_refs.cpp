// Code is blanked first, so a link shown as an example is never taken for a real one.
#include "refs/markdown_refs.h"

#include "refs/markup_refs.h"

namespace trelvik {
namespace {

constexpr size_t NONE = std::string::npos;

size_t run_length(std::string_view s, size_t i, size_t end, char c) {
  size_t k = i;
  while (k < end && s[k] == c) ++k;
  return k - i;
}

void blank(std::string& s, size_t from, size_t to) {
  for (size_t i = from; i < to; ++i) s[i] = ' ';
}

// Code spans: a run of backticks closed by a run of the same length on the same line.
void blank_code_spans(std::string& s, size_t start, size_t end) {
  size_t i = start;
  while (i < end) {
    if (s[i] != '`') {
      ++i;
      continue;
    }
    const size_t open = run_length(s, i, end, '`');
    size_t k = i + open;
    size_t close_end = NONE;
    while (k < end) {
      if (s[k] != '`') {
        ++k;
        continue;
      }
      const size_t run = run_length(s, k, end, '`');
      if (run == open) {
        close_end = k + run;
        break;
      }
      k += run;
    }
    if (close_end == NONE) {
      i += open;
    } else {
      blank(s, i, close_end);
      i = close_end;
    }
  }
}

// A destination after "](", or nothing.
void add_link(std::string_view s, size_t p, RawReferences& out) {
  while (p < s.size() && (s[p] == ' ' || s[p] == '\t')) ++p;
  if (p >= s.size()) return;
  if (s[p] == '<') {
    const size_t k = s.find_first_of("<>\n", p + 1);
    if (k != NONE && s[k] == '>' && k > p + 1)
      out.push_back({std::string(ref_delimiters::MARKDOWN_ANGLE), p + 1, k, false, 0});
    return;
  }
  size_t depth = 0, k = p;
  while (k < s.size()) {
    const auto c = static_cast<unsigned char>(s[k]);
    if (c <= 32 || c == 127) break;
    if (c == '\\') {
      k = std::min(k + 2, s.size());
      continue;
    }
    if (c == '(') {
      ++depth;
    } else if (c == ')') {
      if (depth == 0) break;
      --depth;
    }
    ++k;
  }
  if (k > p) out.push_back({std::string(ref_delimiters::MARKDOWN_BARE), p, k, false, 0});
}

}  // namespace

std::string blank_markdown_code(std::string_view text) {
  std::string s(text);
  bool in_fence = false;
  char fence_char = 0;
  size_t fence_run = 0;
  for (size_t start = 0; start < s.size();) {
    const size_t lf = s.find('\n', start);
    const size_t end = lf == NONE ? s.size() : lf + 1;
    size_t spaces = 0;
    while (start + spaces < end && s[start + spaces] == ' ') ++spaces;
    const size_t at = start + spaces;
    const char c = at < end ? s[at] : 0;
    const size_t run = c == '`' || c == '~' ? run_length(s, at, end, c) : 0;
    if (in_fence) {
      if (spaces < 4 && c == fence_char && run >= fence_run) in_fence = false;
      blank(s, start, end);
    } else if (spaces < 4 && run >= 3) {
      in_fence = true;
      fence_char = c;
      fence_run = run;
      blank(s, start, end);
    } else {
      blank_code_spans(s, start, end);
    }
    start = end;
  }
  return s;
}

void scan_markdown_references(std::string_view text, RawReferences& out) {
  const std::string s = blank_markdown_code(text);
  scan_markup_references(s, PAGE_REFERENCE_ATTRIBUTES, true, out);
  for (size_t at = s.find("]("); at != NONE; at = s.find("](", at + 2)) add_link(s, at + 2, out);
}

}  // namespace trelvik
