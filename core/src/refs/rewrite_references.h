// Writing planned new names into files, keeping each file's earlier bytes so a rename can be undone.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "files/rewrite_spans.h"

namespace trelvik {

// Plan path (exactly as sent) -> the whole file as it was just before its last rewrite.
struct RewriteJournal {
  std::mutex lock;
  std::map<std::string, std::string> before;
};

struct RewriteFile {
  std::string path;
  bool open = false;  // open in the editor: `text` is its saved text, spans count UTF-16 units
  uint64_t size = 0;  // what the plan saw
  std::string hash;
  std::vector<RewriteSpan> spans;
  std::optional<std::string> text;
  bool bom = false;  // the saved style of an open file
  std::string encoding;
  std::string eol;
};

struct RewriteResult {
  std::string path;
  std::optional<std::string> error;  // none: ok
  uint64_t size = 0;                 // the file as now written
  std::string hash;
  std::optional<std::string> text;  // an open file's new saved text
};

// A rewritten file as the page keeps it for Undo.
struct WrittenFile {
  std::string path;  // the journal key
  uint64_t size = 0;
  std::string hash;
  std::optional<std::string> at;  // where the renamed file itself now is
};

struct RestoreResult {
  std::string path;
  std::optional<std::string> error;
};

// `roots`: the preview roots, resolved. One result per file in plan order; a
// file no longer as the plan saw it is refused and left alone.
std::vector<RewriteResult> rewrite_references(const std::vector<RewriteFile>& plan,
                                              const std::vector<std::string>& roots, RewriteJournal& journal);

// With `check`, only whether every file is still as the rewrite left it;
// otherwise the journal's bytes go back. The journal keeps its entries.
std::vector<RestoreResult> restore_references(const std::vector<WrittenFile>& files, bool check,
                                              const std::vector<std::string>& roots, RewriteJournal& journal);

void forget_rewrites(RewriteJournal& journal);

// The real paths of the roots that still resolve.
std::vector<std::string> resolve_roots(const std::vector<std::string>& roots);

// Records from arguments the command table already checked (objects or arrays).
RewriteFile rewrite_file_from_json(const nlohmann::json& value);
WrittenFile written_file_from_json(const nlohmann::json& value);

nlohmann::ordered_json rewrite_results_json(const std::vector<RewriteResult>& results);
nlohmann::ordered_json restore_results_json(const std::vector<RestoreResult>& results);

}  // namespace trelvik
