// Name cleaning and checks. "Is it taken" compares folded forms, so names that
// differ only in case or Unicode form collide as they would on other systems.
#include "project/names.h"

#include <dirent.h>

#include <array>
#include <cstdio>

#include "files/name_forms.h"
#include "files/path_parts.h"
#include "files/write_checks.h"
#include "project/folder_paths.h"
#include "text/ascii.h"
#include "text/code_points.h"
#include "text/utf8.h"

namespace trelvik {
namespace {

// Turns typed text into usable names and decides whether a name may be taken. The cleaners never
// reject: they replace or drop characters and can return an empty string, so callers must expect
// one. check_name does reject, and it cleans only names ending in one of these extensions, with
// the help of clean_stem. file_name_free asks a separate question of the open tabs and the disk;
// it reserves nothing, so its answer holds only for the moment of the call.
constexpr std::array<std::string_view, 3> TEACHING_EXTENSIONS = {"html", "htm", "css"};

bool is_control(char32_t c) { return c <= 0x1F || (c >= 0x7F && c <= 0x9F); }

// What a character of a typed stem becomes: itself, a plain letter, or nothing.
std::optional<char> stem_char(char32_t c) {
  switch (c) {
    case U'ä': case U'å': return 'a';
    case U'è': case U'é': return 'e';
    case U'ö': return 'o';
    case U'ü': return 'u';
    default: break;
  }
  if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-')
    return static_cast<char>(c);
  return std::nullopt;
}

bool ends_with(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

std::optional<NameProblem> char_problem(std::string_view candidate) {
  for (size_t pos = 0; pos < candidate.size();) {
    const auto cp = code_point_at(candidate, pos);
    pos += cp.length;
    if (cp.value == '/' || cp.value == '\\') return NameProblem{"bad_char", std::string(1, char(cp.value))};
    if (is_control(cp.value)) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp.value));
      return NameProblem{"bad_char", code};
    }
  }
  return std::nullopt;
}

bool starts_or_ends_with_space(std::string_view s) {
  if (s.empty()) return false;
  if (is_white_space(code_point_at(s, 0).value)) return true;
  return trim_white_space_end(s).size() != s.size();
}

}  // namespace

std::string clean_stem(std::string_view raw) {
  // Lower-casing comes before the character test, so "Ä" arrives as "ä" and becomes "a" instead of
  // vanishing. Trimming first keeps spaces at the edges from turning into dashes.
  const std::string lower = full_lower_case(trim_white_space(raw));
  std::string out;
  bool in_space_run = false;
  for (size_t pos = 0; pos < lower.size();) {
    const auto cp = code_point_at(lower, pos);
    pos += cp.length;
    if (is_white_space(cp.value)) {
      if (!in_space_run) out += '-';
      in_space_run = true;
      continue;
    }
    // A dropped character ends the run too: "a   b" gives "a-b", but "a & b" gives "a--b".
    in_space_run = false;
    if (const auto kept = stem_char(cp.value)) out += *kept;
  }
  // Only leading dots go; a stem of nothing but dots becomes empty.
  const size_t first = out.find_first_not_of('.');
  return first == std::string::npos ? std::string() : out.substr(first);
}

std::string clean_file_name(std::string_view raw) {
  std::string stem = clean_stem(raw);
  for (auto ext : TEACHING_EXTENSIONS) {
    const std::string dotted = "." + std::string(ext);
    // At most one ending is removed, so "a.html.css" becomes "a.html".
    if (ends_with(stem, dotted) && stem.size() > dotted.size()) {
      stem.resize(stem.size() - dotted.size());
      break;
    }
  }
  return std::string(first_code_points(stem, MAX_CLEAN_NAME_CHARS));
}

std::string clean_project_name_text(std::string_view raw) {
  std::string text;
  // A NUL would end the folder's name early at the system call.
  for (char c : trim_white_space(raw)) {
    if (c == '\0') continue;
    text += (c == '/' || c == ':') ? '-' : c;
  }
  size_t start = 0;
  while (start < text.size()) {
    const auto cp = code_point_at(text, start);
    if (!is_white_space(cp.value) && cp.value != '.') break;
    start += cp.length;
  }
  // The cut can land just behind a space, so the end is trimmed after it: 59 letters, a space and
  // another word come out as the 59 letters.
  const std::string_view cut = first_code_points(std::string_view(text).substr(start), MAX_CLEAN_NAME_CHARS);
  return std::string(trim_white_space_end(cut));
}

NameCheck check_name(std::string_view old_name, std::string_view new_name) {
  const auto fail = [](NameProblem p) { return NameCheck{std::nullopt, std::move(p)}; };
  if (trim_white_space(new_name).empty()) return fail({"empty", {}});
  // An unchanged name passes before the other checks, so a file whose present name breaks the
  // rules can keep it. The empty test stands above this, as a new file has "" for its old name.
  if (new_name == old_name) return {std::string(new_name), std::nullopt};

  std::string candidate(new_name);
  const size_t dot = new_name.rfind('.');
  if (dot != std::string_view::npos) {
    const std::string ext = ascii_lower(new_name.substr(dot + 1));
    for (auto teaching : TEACHING_EXTENSIONS) {
      if (ext != teaching) continue;
      // "My Page.HTML" becomes "my-page.html", and "a/b.css" becomes "ab.css" because the slash is
      // dropped here. Names with other extensions skip this step and meet the checks below as they
      // were typed.
      const std::string stem(first_code_points(clean_stem(new_name.substr(0, dot)), MAX_CLEAN_NAME_CHARS));
      if (stem.empty()) return fail({"empty", {}});
      candidate = stem + "." + ext;
      break;
    }
  }
  // Runs before the edge test, so a tab at the end is reported as "U+0009" and not as
  // "space_edge".
  if (auto problem = char_problem(candidate)) return fail(*problem);
  if (candidate.back() == '.') return fail({"dots", {}});
  if (starts_or_ends_with_space(candidate)) return fail({"space_edge", {}});
  if (candidate.size() > MAX_NAME_BYTES) return fail({"too_long", {}});
  return {candidate, std::nullopt};
}

bool file_name_free(const std::vector<std::string>& tabs, const std::optional<std::string>& folder,
                    const std::string& file, const std::optional<std::string>& except) {
  // A NUL would make the look-ups below name another file; such a name is never free.
  if (file.find('\0') != std::string::npos || (folder && folder->find('\0') != std::string::npos)) return false;
  const std::string key = folded_name(file);
  // The own name matters only if it folds to the same key. Renaming "Page.html" to "page.html"
  // then ignores the tab "Page.html", while a tab "PAGE.html" still blocks it, since its NFC form
  // differs.
  const bool except_counts = except && folded_name(*except) == key;
  const std::string except_nfc = except_counts ? nfc_name(*except) : std::string();
  const auto is_own_name = [&](std::string_view name) { return except_counts && nfc_name(name) == except_nfc; };

  for (const auto& tab : tabs)
    if (folded_name(tab) == key && !is_own_name(tab)) return false;
  if (!folder) return true;

  const std::string path = join_path(*folder, file);
  // Where the file system ignores case, the new spelling already reaches the file being renamed;
  // same_file tells that apart from a real collision.
  if (exists_no_follow(path)) {
    const bool own = except_counts && except->find('\0') == std::string::npos &&
                     same_file(path, join_path(*folder, *except));
    if (!own) return false;
  }
  DIR* dir = ::opendir(folder->c_str());
  if (!dir) return true;
  bool free = true;
  // The look-up above finds just what the file system itself treats as equal. Reading the whole
  // folder also finds "Page.html" when "page.html" is asked for on a case-sensitive disk.
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view raw = entry->d_name;
    if (raw == "." || raw == "..") continue;
    const std::string name = to_valid_utf8(raw);
    if (folded_name(name) == key && !is_own_name(name)) {
      free = false;
      break;
    }
  }
  ::closedir(dir);
  return free;
}

}  // namespace trelvik
