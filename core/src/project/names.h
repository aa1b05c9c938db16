// Turning typed names into file and folder names, and saying what is wrong with one that cannot be used.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trelvik {

inline constexpr size_t MAX_CLEAN_NAME_CHARS = 60;  // scalar values of a cleaned stem or project name
inline constexpr size_t MAX_NAME_BYTES = 255;       // UTF-8 bytes of a name check_name accepts

// The problem of a rejected name: "empty", "bad_char" (with `character`),
// "dots", "space_edge" or "too_long".
struct NameProblem {
  std::string code;
  std::string character;  // only for "bad_char": "/", "\\" or "U+0009"
};

struct NameCheck {
  std::optional<std::string> name;  // none whenever there is a problem
  std::optional<NameProblem> problem;
};

// Trimmed, lower-cased, white-space runs to "-", six accented letters folded,
// only a-z 0-9 . _ - kept, leading dots removed. No length limit.
std::string clean_stem(std::string_view raw);

// The stem of a new page or style file: clean_stem less one typed .html, .htm
// or .css, cut to 60 characters.
std::string clean_file_name(std::string_view raw);

// A project folder's name: "/" and ":" become "-", no leading white space or
// dots, at most 60 characters, trimmed. Case and accents stay; NUL is dropped.
std::string clean_project_name_text(std::string_view raw);

// A new name for a file that is called `old_name` (or "" for a new file).
NameCheck check_name(std::string_view old_name, std::string_view new_name);

// Whether `file` is not taken among the tab names and in `folder`, comparing
// NFC lower-cased forms. `except` is the file's own present name when only its
// letter case or form changes.
bool file_name_free(const std::vector<std::string>& tabs, const std::optional<std::string>& folder,
                    const std::string& file, const std::optional<std::string>& except);

}  // namespace trelvik
