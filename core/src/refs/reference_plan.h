// A reference plan: every file of a project that refers to a file about to get a new name, with every place to change.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "refs/reference_span.h"

namespace trelvik {

// A text the page holds in its editor, which wins over the file on disk.
struct OpenText {
  std::string path;
  std::string text;
};

struct ReferenceFile {
  std::string path;
  bool open = false;  // an editor text: spans count UTF-16 units, else bytes
  uint64_t size = 0;  // bytes of the UTF-8 text (open) or of the file as read
  std::string hash;   // content_hash of those bytes
  std::vector<ReferenceSpan> spans;
};

struct ReferencePlan {
  std::vector<ReferenceFile> files;
  bool capped = false;  // the walk stopped after REFERENCE_FILE_CAP reads
  std::vector<std::string> unread;  // files the walk would have scanned but could not read
};

inline constexpr size_t REFERENCE_FILE_CAP = 2000;
// The root's files and those of six levels of folders below it are read.
inline constexpr size_t REFERENCE_WALK_DEPTH = 6;

// Whether a path lies inside a folder the learner opened.
using RootCheck = std::function<bool(const std::string& path)>;

// With `walk`, the project folder is read from disk when `in_roots` allows the
// root. Without it nothing at all is read from disk: only the open texts whose
// paths are the root, "/" and a name are scanned (a project with no folder yet).
ReferencePlan find_references_in(const std::string& root, const std::string& target, const std::string& new_name,
                                 const std::vector<OpenText>& open, bool walk, const RootCheck& in_roots);

// The open texts and then every file of the project folder, breadth first.
ReferencePlan build_reference_plan(const std::string& root, const std::string& target, const std::string& new_name,
                                   const std::vector<OpenText>& open);

// The names from the root to `path` (empty for the root itself), or none when
// it lies outside or passes through "..". A path outside both root forms is
// tried once more through its parent's real path.
std::optional<std::vector<std::string>> split_relative_segments(const std::string& root,
                                                                const std::string& resolved_root,
                                                                const std::string& path);

// An OpenText from an object {path, text} or an array [path, text] already checked.
OpenText open_text_from_json(const nlohmann::json& value);

// {"files":[{"path","open","size","hash","spans":[...]}],"capped"}
nlohmann::ordered_json reference_plan_json(const ReferencePlan& plan);

}  // namespace trelvik
