// A file is rewritten only while it is byte for byte what the plan saw, and
// keeps its own encoding, byte-order mark and line endings.
#include "refs/rewrite_references.h"

#include <limits.h>
#include <stdlib.h>

#include "files/atomic_write.h"
#include "files/content_hash.h"
#include "files/text_decode.h"
#include "files/text_encode.h"
#include "files/text_read.h"
#include "files/text_style.h"
#include "files/write_checks.h"

namespace trelvik {
namespace {

using Bytes = FileResult<std::string>;

// Turns CR LF and a lone CR alike into one LF, so "a\r\nb\rc" gives "a\nb\nc". open_file uses it
// to tell whether the disk text and the editor's text differ in line endings alone.
std::string lf_only(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Builds the new bytes of a file no editor holds, or fails before anything is written. The size is
// compared first, so a file of another length is refused without hashing it.
Bytes closed_file(const RewriteFile& f, const std::string& old) {
  if (old.size() != f.size || content_hash(old) != f.hash) return Bytes::fail(CHANGED_ON_DISK);
  const auto decoded = decode_text(old);
  if (!decoded) return Bytes::fail(CHANGED_ON_DISK);
  const TextStyle style = sniff_text_style(decoded->text, decoded->bom, decoded->encoding, false);
  // Written with "lf", every ending stays as it is: a mixed file keeps each one.
  const std::string_view eol = style.mixedEol ? "lf" : line_ending_name(style.eol);
  // The plan scanned this file from disk, so its spans count bytes of the decoded UTF-8 text;
  // `false` says they are not UTF-16 units.
  const auto text = apply_rewrite_spans(decoded->text, f.spans, false);
  if (!text) return Bytes::fail(CANNOT_WRITE);
  return encode_text(*text, decoded->bom, encoding_name(decoded->encoding), eol);
}

// Splices the new texts into the disk text, whose CR LF pairs and lone CRs
// are single LFs in the editor's text.
Bytes splice_into_disk_text(const RewriteFile& f, const std::string& text, const std::string& disk) {
  // Sorted because to_disk below cannot step back: each offset it is given must be no smaller than
  // the one before.
  std::vector<RewriteSpan> spans = f.spans;
  std::stable_sort(spans.begin(), spans.end(), [](const RewriteSpan& a, const RewriteSpan& b) {
    return a.from != b.from ? a.from < b.from : a.to < b.to;
  });
  std::vector<uint64_t> offsets;
  for (const auto& s : spans) {
    offsets.push_back(s.from);
    offsets.push_back(s.to);
  }
  // Span i has its start at index 2 * i and its end at 2 * i + 1, both now byte offsets into the
  // editor's text.
  const auto bytes = utf16_to_byte_offsets(text, offsets);
  if (!bytes) return Bytes::fail(CANNOT_WRITE);
  // Editor byte offset -> disk byte offset, walking both forward.
  size_t t = 0, d = 0;
  // One editor byte is one disk byte, except that an LF may stand for CR LF. With disk "a\r\nb"
  // and editor "a\nb", offset 1 maps to 1, before the CR, and offset 2 maps to 3, after the LF.
  // This holds only when lf_only(disk) equals `text`, which open_file checks before it calls.
  const auto to_disk = [&](uint64_t target) {
    while (t < target) {
      if (disk[d] == '\r' && d + 1 < disk.size() && disk[d + 1] == '\n') ++d;
      ++d;
      ++t;
    }
    return d;
  };
  std::string out;
  // `done` is the disk offset up to which the text is copied or replaced. What lies between two
  // spans is copied from the disk text, so its line endings survive.
  size_t done = 0;
  for (size_t i = 0; i < spans.size(); ++i) {
    const size_t from = to_disk((*bytes)[2 * i]);
    out.append(disk, done, from - done);
    out += spans[i].newText;
    done = to_disk((*bytes)[2 * i + 1]);
  }
  out.append(disk, done);
  return out;
}

// The bytes are for the disk and the text is for the editor; their line endings may differ.
struct OpenOutcome {
  Bytes bytes;
  std::string text;
};

// Works out the new bytes for a file that is also open in an editor. The disk must hold the
// editor's text, in the tab's style or with other line endings; unsaved edits therefore end in
// CHANGED_ON_DISK.
OpenOutcome open_file(const RewriteFile& f, const std::string& old) {
  const auto fail = [](FileErrorCode code) { return OpenOutcome{Bytes::fail(code), {}}; };
  if (!f.text) return fail(CANNOT_WRITE);
  const std::string& text = *f.text;
  // The plan took its size and hash either from the editor's text or from the file's raw bytes, so
  // a match with one of them is enough.
  const bool plan_saw_text = text.size() == f.size && content_hash(text) == f.hash;
  if (!plan_saw_text && !(old.size() == f.size && content_hash(old) == f.hash)) return fail(CHANGED_ON_DISK);

  const auto saved = encode_text(text, f.bom, f.encoding, f.eol);
  if (!saved) return fail(saved.error());
  // Computed here but tested later, so that a disk file that differs is reported as
  // CHANGED_ON_DISK even when the spans do not fit either.
  auto new_text = apply_rewrite_spans(text, f.spans, true);
  if (*saved == old) {
    if (!new_text) return fail(CANNOT_WRITE);
    auto bytes = encode_text(*new_text, f.bom, f.encoding, f.eol);
    return {std::move(bytes), std::move(*new_text)};
  }
  // The disk may differ only in its line endings from what the tab's style says.
  const auto decoded = decode_text(old);
  if (!decoded || lf_only(decoded->text) != text) return fail(CHANGED_ON_DISK);
  // A round trip has to give back the exact disk bytes. Otherwise the tab's encoding or byte-order
  // mark is not the file's, and writing would alter bytes outside the spans.
  const auto again = encode_text(decoded->text, f.bom, f.encoding, "lf");
  if (!again || *again != old) return fail(CHANGED_ON_DISK);
  if (!new_text) return fail(CANNOT_WRITE);
  const auto spliced = splice_into_disk_text(f, text, decoded->text);
  if (!spliced) return fail(spliced.error());
  return {encode_text(*spliced, f.bom, f.encoding, "lf"), std::move(*new_text)};
}

struct Rewritten {
  RewriteResult result;
  std::string old;
};

// Checks, reads, rewrites and saves one file. A failure is put into the result instead of being
// thrown, and the old bytes travel along for the journal.
Rewritten rewrite_one(const RewriteFile& f, const std::vector<std::string>& roots) {
  Rewritten r{{f.path, std::nullopt, 0, {}, std::nullopt}, {}};
  const auto fail = [&](std::string_view code) {
    r.result.error = std::string(code);
    return r;
  };
  const auto target = check_write_target(f.path, roots);
  if (!target) return fail(target.error());
  // Reads the path that check_write_target returned, not f.path, so the check, the read and the
  // write all concern the same path.
  auto old = read_regular_file(*target, MAX_TEXT_FILE_BYTES);
  if (!old) return fail(CANNOT_WRITE);
  r.old = std::move(*old);

  Bytes bytes = Bytes::fail(CANNOT_WRITE);
  if (f.open) {
    auto outcome = open_file(f, r.old);
    bytes = std::move(outcome.bytes);
    r.result.text = std::move(outcome.text);
  } else {
    bytes = closed_file(f, r.old);
  }
  if (!bytes) return fail(bytes.error());
  // Identical bytes are not written again, yet the file still counts as a success and gets its
  // size, hash and journal entry.
  if (*bytes != r.old) {
    if (const auto failed = write_file_atomic(*target, *bytes, false))
      return fail(*failed == FOLDER_GONE ? FOLDER_GONE : CANNOT_WRITE);
  }
  // Both describe the new disk bytes, not the editor's text, so a later restore can check the file
  // against them.
  r.result.size = bytes->size();
  r.result.hash = content_hash(*bytes);
  if (!f.open) r.result.text.reset();
  return r;
}

// The array form is [from, to, oldText, newText]. A missing item or a wrong type throws in either
// form.
std::vector<RewriteSpan> spans_from_json(const nlohmann::json& list) {
  std::vector<RewriteSpan> out;
  for (const auto& s : list) {
    if (s.is_array())
      out.push_back({s.at(0).get<uint64_t>(), s.at(1).get<uint64_t>(), s.at(2).get<std::string>(),
                     s.at(3).get<std::string>()});
    else
      out.push_back({s.at("from").get<uint64_t>(), s.at("to").get<uint64_t>(), s.at("oldText").get<std::string>(),
                     s.at("newText").get<std::string>()});
  }
  return out;
}

std::optional<std::string> optional_text(const nlohmann::json& v) {
  if (v.is_null()) return std::nullopt;
  return v.get<std::string>();
}

nlohmann::ordered_json code_or_null(const std::optional<std::string>& error) {
  return error ? nlohmann::ordered_json(*error) : nlohmann::ordered_json(nullptr);
}

}  // namespace

// One file's failure does not stop the others, and the results keep the plan's order. The journal
// is keyed by the path as the plan wrote it, and a later rewrite of the same path replaces its
// older entry.
std::vector<RewriteResult> rewrite_references(const std::vector<RewriteFile>& plan,
                                              const std::vector<std::string>& roots, RewriteJournal& journal) {
  std::vector<Rewritten> done;
  done.reserve(plan.size());
  for (const auto& f : plan) done.push_back(rewrite_one(f, roots));
  std::vector<RewriteResult> results;
  results.reserve(done.size());
  {
    // File work is done without the lock; only the insertions hold it.
    std::lock_guard guard(journal.lock);
    for (auto& d : done)
      if (!d.result.error) journal.before[d.result.path] = std::move(d.old);
  }
  // Moved out last, because the journal step above still reads each result's path and error.
  for (auto& d : done) results.push_back(std::move(d.result));
  return results;
}

// Puts back the journal's bytes, for each file on its own. With `check` nothing is written, but
// the same refusals are reported. The lock is held throughout, since `entry` points into the
// journal. Entries stay after a restore.
std::vector<RestoreResult> restore_references(const std::vector<WrittenFile>& files, bool check,
                                              const std::vector<std::string>& roots, RewriteJournal& journal) {
  std::vector<RestoreResult> results;
  std::lock_guard guard(journal.lock);
  for (const auto& f : files) {
    RestoreResult r{f.path, std::nullopt};
    const auto entry = journal.before.find(f.path);
    // The journal is searched by the path used at the rewrite, while `at`, when given, says where
    // the file is now, for instance after a rename.
    const auto target = entry == journal.before.end() ? FileResult<std::string>::fail(CANNOT_WRITE)
                                                      : check_write_target(f.at.value_or(f.path), roots);
    if (!target) {
      r.error = target.error();
    } else if (const auto now = check_unchanged(*target, f.size, f.hash); !now) {
      // The file must still have the size and hash the caller gives; if it was edited since, it is
      // left alone.
      r.error = now.error();
    } else if (!check && *now != entry->second) {
      r.error = write_file_atomic(*target, entry->second, false);
    }
    results.push_back(std::move(r));
  }
  return results;
}

// After this, restore_references fails with CANNOT_WRITE for every path until it is rewritten
// again.
void forget_rewrites(RewriteJournal& journal) {
  std::lock_guard guard(journal.lock);
  journal.before.clear();
}

// Roots that cannot be resolved are dropped, so the result may be shorter than the input and its
// positions need not match.
std::vector<std::string> resolve_roots(const std::vector<std::string>& roots) {
  std::vector<std::string> out;
  for (const auto& root : roots) {
    // realpath would stop at the NUL and resolve a shorter path: "/a", a NUL and "b" would come
    // out as the folder "/a".
    if (root.find('\0') != std::string::npos) continue;
    if (char* real = ::realpath(root.c_str(), nullptr)) {
      out.emplace_back(real);
      ::free(real);
    }
  }
  return out;
}

// The array form needs all nine items, with null for no text. The object form may leave out open,
// text, bom, encoding and eol; an open file without text is then refused by open_file.
RewriteFile rewrite_file_from_json(const nlohmann::json& v) {
  RewriteFile f;
  if (v.is_array()) {
    f.path = v.at(0).get<std::string>();
    f.open = v.at(1).get<bool>();
    f.size = v.at(2).get<uint64_t>();
    f.hash = v.at(3).get<std::string>();
    f.spans = spans_from_json(v.at(4));
    f.text = optional_text(v.at(5));
    f.bom = v.at(6).get<bool>();
    f.encoding = v.at(7).get<std::string>();
    f.eol = v.at(8).get<std::string>();
    return f;
  }
  f.path = v.at("path").get<std::string>();
  f.open = v.value("open", false);
  f.size = v.at("size").get<uint64_t>();
  f.hash = v.at("hash").get<std::string>();
  f.spans = spans_from_json(v.at("spans"));
  if (const auto it = v.find("text"); it != v.end()) f.text = optional_text(*it);
  f.bom = v.value("bom", false);
  f.encoding = v.value("encoding", std::string());
  f.eol = v.value("eol", std::string());
  return f;
}

// The array form needs a fourth item, null when the file has not moved; the object form may omit
// "at".
WrittenFile written_file_from_json(const nlohmann::json& v) {
  if (v.is_array())
    return {v.at(0).get<std::string>(), v.at(1).get<uint64_t>(), v.at(2).get<std::string>(), optional_text(v.at(3))};
  WrittenFile f{v.at("path").get<std::string>(), v.at("size").get<uint64_t>(), v.at("hash").get<std::string>(), {}};
  if (const auto it = v.find("at"); it != v.end()) f.at = optional_text(*it);
  return f;
}

// Every key is present in each result. Size, hash and text are null after a failure, and text is
// also null for a file that was not open.
nlohmann::ordered_json rewrite_results_json(const std::vector<RewriteResult>& results) {
  auto out = nlohmann::ordered_json::array();
  for (const auto& r : results) {
    nlohmann::ordered_json j;
    j["path"] = r.path;
    j["ok"] = !r.error;
    j["error"] = code_or_null(r.error);
    j["size"] = r.error ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(r.size);
    j["hash"] = r.error ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(r.hash);
    j["text"] = !r.error && r.text ? nlohmann::ordered_json(*r.text) : nlohmann::ordered_json(nullptr);
    out.push_back(std::move(j));
  }
  return out;
}

nlohmann::ordered_json restore_results_json(const std::vector<RestoreResult>& results) {
  auto out = nlohmann::ordered_json::array();
  for (const auto& r : results) {
    nlohmann::ordered_json j;
    j["path"] = r.path;
    j["ok"] = !r.error;
    j["error"] = code_or_null(r.error);
    out.push_back(std::move(j));
  }
  return out;
}

}  // namespace trelvik
