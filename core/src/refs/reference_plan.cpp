// Open texts first, then a bounded breadth-first walk: at most 2,000 reads of
// at most 5 MiB, six folders deep, never hidden folders or node_modules.
#include "refs/reference_plan.h"

#include <dirent.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <deque>
#include <unordered_set>

#include "files/content_hash.h"
#include "files/name_forms.h"
#include "files/path_parts.h"
#include "project/folder_paths.h"
#include "files/regular_open.h"
#include "files/text_decode.h"
#include "files/text_read.h"
#include "refs/ref_syntax.h"
#include "refs/scan_references.h"
#include "text/ascii.h"
#include "text/utf8.h"

namespace trelvik {
namespace {

// Path components as a path library compares them: a leading "/" is one,
// empty and "." components do not count.
std::vector<std::string_view> components(std::string_view path) {
  std::vector<std::string_view> out;
  if (path.starts_with('/')) out.push_back("/");
  size_t at = 0;
  while (at <= path.size()) {
    size_t next = path.find('/', at);
    if (next == std::string_view::npos) next = path.size();
    const auto piece = path.substr(at, next - at);
    if (!piece.empty() && piece != ".") out.push_back(piece);
    at = next + 1;
  }
  return out;
}

std::optional<std::vector<std::string_view>> strip_prefix(std::string_view path, std::string_view root) {
  auto p = components(path);
  const auto r = components(root);
  if (r.size() > p.size() || !std::equal(r.begin(), r.end(), p.begin())) return std::nullopt;
  p.erase(p.begin(), p.begin() + static_cast<long>(r.size()));
  return p;
}

std::string real_path_or(const std::string& path, const std::string& fallback) {
  if (path.find('\0') != std::string::npos) return fallback;
  char* real = ::realpath(path.c_str(), nullptr);
  if (!real) return fallback;
  std::string out = real;
  ::free(real);
  return out;
}


// Names joined by "/", which no name holds: one key per file.
std::string key_of(const std::vector<std::string>& names) {
  std::string key;
  for (const auto& n : names) key += folded_name(n) + "/";
  return key;
}

std::vector<std::string> all_but_last(const std::vector<std::string>& names) {
  return {names.begin(), names.end() - 1};
}

struct Entry {
  std::string name;
  unsigned char type;
};

// The folder's entries by name, byte for byte; none when it cannot be listed.
std::vector<Entry> sorted_entries(const std::string& folder) {
  std::vector<Entry> out;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return out;
  while (const dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name == "." || name == ".." || !is_valid_utf8(name)) continue;
    unsigned char type = e->d_type;
    if (type == DT_UNKNOWN) {
      struct stat st;
      if (::lstat(join_path(folder, name).c_str(), &st) != 0) continue;
      type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : S_ISLNK(st.st_mode) ? DT_LNK : DT_UNKNOWN;
    }
    out.push_back({name, type});
  }
  ::closedir(dir);
  std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
  return out;
}

bool is_ascii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Whether the folder holds an entry other than `name` whose name folds the same (Cat.png beside cat.png).
bool has_twin(const std::string& folder, const std::string& name) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return false;
  const std::string folded = folded_name(name);
  bool found = false;
  while (const dirent* e = ::readdir(dir)) {
    const std::string_view entry = e->d_name;
    if (entry == name || entry == "." || entry == "..") continue;
    // Most entries differ in plain letters, which needs no Unicode work.
    found = is_ascii(entry) && is_ascii(name) ? ascii_equal_fold(entry, name) : folded_name(entry) == folded;
    if (found) break;
  }
  ::closedir(dir);
  return found;
}

// Marks every name of the target's path whose folder on disk, below `root`, holds a twin.
void mark_twins(ReferenceTarget& target, const std::string& root, const std::vector<std::string>& names) {
  std::string folder = root;
  for (size_t i = 0; i < names.size(); ++i) {
    if (has_twin(folder, names[i])) {
      if (i + 1 == names.size()) {
        target.exactName = names[i];
      } else {
        target.exactFolders.resize(names.size() - 1);
        target.exactFolders[i] = names[i];
      }
    }
    folder = join_path(folder, names[i]);
  }
}

// A file's bytes and its text; none when it cannot be opened, read or decoded.
std::optional<std::pair<std::string, DecodedText>> read_text_file(const std::string& path) {
  // Links are not followed: one swapped in since the listing is not read.
  auto file = open_regular_file(path, {Access::read, Links::refuse});
  if (!file) return std::nullopt;
  auto bytes = read_at_most(file->fd.get(), static_cast<uint64_t>(file->st.st_size), MAX_TEXT_FILE_BYTES);
  if (!bytes) return std::nullopt;
  auto decoded = decode_text(*bytes);
  if (!decoded) return std::nullopt;
  return std::pair{std::move(*bytes), std::move(*decoded)};
}

using NamesOf = std::function<std::optional<std::vector<std::string>>(const std::string& path)>;

// `names_of` gives a path's names below the root; the walk runs only with
// `read_disk`. `twins_root`, when given, is the folder on disk whose entries
// tell which of the target's names have a twin.
ReferencePlan make_plan(const std::string& root, const std::string& target_path, const std::string& new_name,
                        const std::vector<OpenText>& open, const NamesOf& names_of, bool read_disk,
                        const std::string* twins_root) {
  ReferencePlan plan;
  const auto names = names_of(target_path);
  if (!names || names->empty()) return plan;
  ReferenceTarget target;
  for (size_t i = 0; i + 1 < names->size(); ++i) target.folders.push_back(folded_name((*names)[i]));
  target.oldName = folded_name(names->back());
  target.newName = new_name;
  target.normalise = true;
  if (twins_root) mark_twins(target, *twins_root, *names);

  std::unordered_set<std::string> open_keys;
  for (const auto& o : open) {
    const auto own = names_of(o.path);
    if (!own || own->empty()) continue;
    const auto syntax = ref_syntax_for_name(own->back());
    if (!syntax) continue;
    if (!open_keys.insert(key_of(*own)).second) continue;
    auto spans = scan_references(o.text, *syntax, all_but_last(*own), target, true);
    if (spans.empty()) continue;
    plan.files.push_back({o.path, true, o.text.size(), content_hash(o.text), std::move(spans)});
  }
  if (!read_disk) return plan;

  struct Folder {
    std::string path;
    std::vector<std::string> names;
    size_t depth;
  };
  std::deque<Folder> queue;
  queue.push_back({root, {}, 0});
  size_t reads = 0;
  while (!queue.empty()) {
    const Folder folder = std::move(queue.front());
    queue.pop_front();
    for (const auto& entry : sorted_entries(folder.path)) {
      const std::string path = join_path(folder.path, entry.name);
      if (entry.type == DT_DIR) {
        if (!entry.name.starts_with('.') && entry.name != "node_modules" && folder.depth < REFERENCE_WALK_DEPTH) {
          auto inner = folder.names;
          inner.push_back(entry.name);
          queue.push_back({path, std::move(inner), folder.depth + 1});
        }
        continue;
      }
      if (entry.type != DT_REG) continue;
      const auto syntax = ref_syntax_for_name(entry.name);
      if (!syntax) continue;
      auto file_names = folder.names;
      file_names.push_back(entry.name);
      if (open_keys.contains(key_of(file_names))) continue;
      struct stat st;
      if (::lstat(path.c_str(), &st) != 0) continue;
      if (static_cast<uint64_t>(st.st_size) > MAX_TEXT_FILE_BYTES) {
        plan.unread.push_back(path);
        continue;
      }
      if (reads == REFERENCE_FILE_CAP) {
        plan.capped = true;
        return plan;
      }
      ++reads;
      auto read = read_text_file(path);
      if (!read) {
        plan.unread.push_back(path);
        continue;
      }
      auto& [bytes, decoded] = *read;
      auto spans = scan_references(decoded.text, *syntax, folder.names, target, false);
      if (spans.empty()) continue;
      plan.files.push_back({path, false, bytes.size(), content_hash(bytes), std::move(spans)});
    }
  }
  return plan;
}

}  // namespace

std::optional<std::vector<std::string>> split_relative_segments(const std::string& root,
                                                                const std::string& resolved_root,
                                                                const std::string& path) {
  auto rest = strip_prefix(path, root);
  if (!rest) rest = strip_prefix(path, resolved_root);
  std::string resolved_parent;
  if (!rest) {
    const auto parts = split_path(path);
    if (!parts) return std::nullopt;
    resolved_parent = real_path_or(parts->folder, "");
    if (resolved_parent.empty()) return std::nullopt;
    rest = strip_prefix(resolved_parent, resolved_root);
    if (!rest) return std::nullopt;
    rest->push_back(file_name_of(path).value());
  }
  std::vector<std::string> names;
  for (const auto c : *rest) {
    if (c == "/" || c == ".." || !is_valid_utf8(c)) return std::nullopt;
    names.emplace_back(c);
  }
  return names;
}

ReferencePlan build_reference_plan(const std::string& root, const std::string& target, const std::string& new_name,
                                   const std::vector<OpenText>& open) {
  const std::string resolved = real_path_or(root, root);
  const NamesOf names_of = [&](const std::string& path) { return split_relative_segments(root, resolved, path); };
  return make_plan(root, target, new_name, open, names_of, true, &root);
}

ReferencePlan find_references_in(const std::string& root, const std::string& target, const std::string& new_name,
                                 const std::vector<OpenText>& open, bool walk, const RootCheck& in_roots) {
  if (walk) return in_roots(root) ? build_reference_plan(root, target, new_name, open) : ReferencePlan{};
  // Only paths written as the root, "/" and a name belong to a project without a folder.
  const auto in_form = [&](const std::string& path) {
    return path.size() > root.size() + 1 && path.starts_with(root) && path[root.size()] == '/';
  };
  if (!in_form(target)) return {};
  std::vector<OpenText> kept;
  for (const auto& o : open)
    if (in_form(o.path)) kept.push_back(o);
  // The names after the root text, read from the text alone, as if the root were a real folder.
  const NamesOf names_of = [&](const std::string& path) -> std::optional<std::vector<std::string>> {
    std::string_view rest = std::string_view(path).substr(root.size() + 1);
    while (rest.starts_with('/')) rest.remove_prefix(1);
    std::vector<std::string> names;
    for (const auto c : components(rest)) {
      if (c == ".." || !is_valid_utf8(c)) return std::nullopt;
      names.emplace_back(c);
    }
    return names;
  };
  // The folder is never read here, but its names still tell twins apart.
  return make_plan(root, target, new_name, kept, names_of, false, in_roots(root) ? &root : nullptr);
}

OpenText open_text_from_json(const nlohmann::json& value) {
  if (value.is_array()) return {value.at(0).get<std::string>(), value.at(1).get<std::string>()};
  return {value.at("path").get<std::string>(), value.at("text").get<std::string>()};
}

nlohmann::ordered_json reference_plan_json(const ReferencePlan& plan) {
  nlohmann::ordered_json files = nlohmann::ordered_json::array();
  for (const auto& f : plan.files) {
    nlohmann::ordered_json file;
    file["path"] = f.path;
    file["open"] = f.open;
    file["size"] = f.size;
    file["hash"] = f.hash;
    file["spans"] = nlohmann::ordered_json::array();
    for (const auto& s : f.spans) file["spans"].push_back(reference_span_json(s));
    files.push_back(std::move(file));
  }
  nlohmann::ordered_json out;
  out["files"] = std::move(files);
  out["capped"] = plan.capped;
  out["unread"] = plan.unread;
  return out;
}

}  // namespace trelvik
