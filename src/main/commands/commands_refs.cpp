// References and renaming: reference plans, renames, rewriting and restoring, and the pages that use a file.
#include <iostream>
#include <mutex>
#include <shared_mutex>

#include "main/commands/dispatcher.h"
#include "main/shell/app_folders.h"
#include "main/shell/error_log.h"
#include "preview/preview_roots.h"
#include "refs/pages_using.h"
#include "refs/reference_plan.h"
#include "refs/rename_file.h"
#include "refs/rewrite_references.h"

namespace trelvik {
namespace {

using json = nlohmann::json;

// The returned check holds a reference to the store, not a copy, so it must not outlive the
// application state. Every call asks the live store, unlike the fixed list that resolved_roots
// makes.
RootCheck roots_of(AppHandle& app) {
  return [&store = app.state().previewStore](const std::string& path) { return is_in_preview_roots(store, path); };
}

// Copied under the read lock and released at once; resolved outside it.
std::vector<std::string> resolved_roots(AppHandle& app) {
  std::vector<std::string> roots;
  {
    const auto& store = app.state().previewStore;
    std::shared_lock lock(store.rootsLock);
    // The strings are copied, so the list stays valid when the store changes after the lock is
    // gone.
    roots.assign(store.roots.begin(), store.roots.end());
  }
  return resolve_roots(roots);
}

// The learner's file is under a hidden name: say where, for whoever helps them.
void log_stranded(const std::string& from, const std::string& at) {
  const std::string line = "Trelvik: renaming " + from + " failed and the file was left at " + at;
  std::cerr << line << '\n';
  // Without a log folder the line on the standard error stream is the only record.
  if (const auto folder = log_dir()) append_error_record(*folder, line);
}

// All the open texts are collected first, so the search can use what the editor holds beside what
// is on disk.
CommandResult find_references(AppHandle& app, const json& args) {
  std::vector<OpenText> open;
  for (const auto& item : args.at("open")) open.push_back(open_text_from_json(item));
  const auto plan = find_references_in(args.at("root").get<std::string>(), args.at("target").get<std::string>(),
                                       args.at("newName").get<std::string>(), open, args.at("walk").get<bool>(),
                                       roots_of(app));
  return CommandResult::of(reference_plan_json(plan));
}

// There are three outcomes: the value rename_file returned, its plain error, or STRANDED_PREFIX
// followed by the path where the file now lies. The last form replaces the original error, so the
// page can tell it by the prefix and read the path from the rest.
CommandResult rename(AppHandle& app, const json& args) {
  const std::string from = args.at("from").get<std::string>();
  std::string stranded;
  const auto renamed = rename_file(from, args.at("to").get<std::string>(), roots_of(app), &stranded);
  if (renamed) return CommandResult::of(*renamed);
  // An empty path after a failure means there is no hidden file to report.
  if (stranded.empty()) return CommandResult::fail(renamed.error());
  log_stranded(from, stranded);
  return CommandResult::fail(std::string(STRANDED_PREFIX) + stranded);
}

// The plan is read to its end before rewrite_references starts, so an item that throws while being
// read ends the command before that call.
CommandResult rewrite(AppHandle& app, const json& args) {
  std::vector<RewriteFile> plan;
  for (const auto& item : args.at("plan")) plan.push_back(rewrite_file_from_json(item));
  const auto roots = resolved_roots(app);
  return CommandResult::of(rewrite_results_json(rewrite_references(plan, roots, app.state().rewriteJournal)));
}

// This works with the same rewriteJournal that rewrite passes on and that forget_rewrites is
// given.
CommandResult restore(AppHandle& app, const json& args) {
  std::vector<WrittenFile> files;
  for (const auto& item : args.at("files")) files.push_back(written_file_from_json(item));
  const auto roots = resolved_roots(app);
  return CommandResult::of(
      restore_results_json(restore_references(files, args.at("check").get<bool>(), roots, app.state().rewriteJournal)));
}

CommandResult pages(AppHandle& app, const json& args) {
  const std::string path = args.at("path").get<std::string>();
  // A path outside the preview roots is answered with an empty list, not an error, and pages_using
  // is not called for it.
  if (!is_in_preview_roots(app.state().previewStore, path)) return CommandResult::of(json::array());
  return CommandResult::of(pages_using(path));
}

}  // namespace

// The keys must equal the names in the command table, because run_command looks bodies up by row
// name and answers NOT_IMPLEMENTED when it finds none.
void add_refs_bodies(BodyMap& bodies) {
  bodies["find_references"] = find_references;
  bodies["rename_file"] = rename;
  bodies["rewrite_references"] = rewrite;
  bodies["restore_references"] = restore;
  bodies["forget_rewrites"] = [](AppHandle& app, const json&) {
    forget_rewrites(app.state().rewriteJournal);
    return CommandResult::of(nullptr);
  };
  bodies["pages_using"] = pages;
}

}  // namespace trelvik
