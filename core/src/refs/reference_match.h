// Whether one raw reference names the file being renamed, and what its last segment becomes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "refs/raw_reference.h"

namespace trelvik {

// What a scan looks for: the file that gets a new name.
struct ReferenceTarget {
  std::vector<std::string> folders;  // from the project root to the file's folder, each folded
  std::string oldName;               // folded
  std::string newName;               // as the learner wrote it
  bool normalise = true;             // compare names folded (NFC, lower case); else exactly
  // Where a folder on disk also holds another entry that folds the same
  // (cat.png beside Cat.png), only the name exactly as it stands names the
  // target: one entry per folder of `folders`, "" where there is no twin.
  std::vector<std::string> exactFolders;
  std::string exactName;  // "" where the file has no twin
};

// How the reference wrote the old name, so the new one is written the same way.
struct NameMatch {
  std::optional<std::string> ending;  // ".scss", ".sass" or ".less" left implied
  bool wasEncoded = false;            // the segment holds a valid percent escape
  bool lowerHex = false;              // its first escape uses lower-case hex letters
  bool underscore = false;            // a SCSS partial's leading "_" left out
  bool sameExtension = false;         // old and new names share their extension
};

struct ReferenceHit {
  size_t from = 0;  // byte offsets of the last segment in the text
  size_t to = 0;
  std::string newText;
};

// Where the last segment of a hit stands (bytes of the text) and how it was written.
struct ReferenceMatch {
  size_t from = 0;
  size_t to = 0;
  NameMatch match;
};

// rewrite_reference without writing the new name.
std::optional<ReferenceMatch> match_reference(std::string_view text, const std::vector<std::string>& folders,
                                              const ReferenceTarget& target, const RawReference& ref,
                                              const std::vector<std::string>* written = nullptr);

// `folders`: the referring file's folder names, already folded; `written`:
// the same names as they stand, for a target with twin folders (else `folders`).
std::optional<ReferenceHit> rewrite_reference(std::string_view text, const std::vector<std::string>& folders,
                                              const ReferenceTarget& target, const RawReference& ref,
                                              const std::vector<std::string>* written = nullptr);

// "%" and two hex digits become their byte; none when the result is not UTF-8.
std::optional<std::string> percent_decode_segment(std::string_view segment);

// `decoded`: the last segment decoded and folded; `written`: as it stands in the text.
std::optional<NameMatch> resolve_style_import(std::string_view decoded, std::string_view written,
                                              uint8_t import_style, const ReferenceTarget& target);

// The new name in the form the old one was written, escaped for where it stands.
std::string encode_url_path(std::string_view new_name, const NameMatch& match, std::string_view delimiters);

// A written name as HTML or XML text must spell it (ref_escapes).
std::string escape_for_markup(std::string name, uint8_t escapes);

// The folders a page's relative references start from when its base element
// says `href` (as read), given the page's own folders (as written); none when
// the base lies outside the project (another site, or above its root).
std::optional<std::vector<std::string>> resolve_base(std::string_view href, const std::vector<std::string>& folders);

// folded_name when the target normalises, else the name unchanged.
std::string fold_for(const ReferenceTarget& target, std::string_view name);

}  // namespace trelvik
