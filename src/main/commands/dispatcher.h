// Matches a page call to its command, reads its arguments and runs its body.
#pragma once

#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "main/shell/app_handle.h"
#include "main/shell/worker_pool.h"

namespace trelvik {

struct CommandResult {
  bool ok = true;
  nlohmann::ordered_json value;  // when ok
  std::string error;             // otherwise: the bare error string
  // Runs once the reply has been handed on, for a body whose work must follow its answer.
  std::function<void()> after_reply;

  static CommandResult of(nlohmann::ordered_json v) { return {true, std::move(v), {}}; }
  static CommandResult fail(std::string e) { return {false, nullptr, std::move(e)}; }
};

// A body gets arguments that already passed the table's checks.
using CommandBody = std::function<CommandResult(AppHandle& app, const nlohmann::json& args)>;
using BodyMap = std::map<std::string, CommandBody, std::less<>>;

// Settles the page's promise; called exactly once, from whichever thread finished.
using ReplyFn = std::function<void(const CommandResult&)>;

// The rejection of a command whose body is not built yet.
inline constexpr const char* NOT_IMPLEMENTED = "not_implemented";

// Returns false for a name that is none of the 64 (the caller then answers
// "Command NAME not found"). Otherwise the reply is sent before returning for the
// four immediate commands, and from a worker for the others.
bool dispatch(AppHandle& app, WorkerPool& pool, const BodyMap& bodies, const std::string& name,
              nlohmann::json args, ReplyFn reply);

// The envelope the page's bridge unwraps: {"ok":true,"v":...} or {"ok":false,"e":"..."}.
std::string reply_envelope(const CommandResult& result);

// Bodies that need no window system, by subsystem.
void add_shell_bodies(BodyMap& bodies);
void add_test_bodies(BodyMap& bodies);  // commands_tests.cpp
void add_kinds_bodies(BodyMap& bodies);  // commands_kinds.cpp
void add_files_bodies(BodyMap& bodies);  // commands_files.cpp
void add_refs_bodies(BodyMap& bodies);   // commands_refs.cpp
void add_stamp_bodies(BodyMap& bodies);  // commands_stamp.cpp
void add_content_bodies(BodyMap& bodies);  // commands_content.cpp
void add_menu_bodies(BodyMap& bodies);   // menu_commands.cpp
void add_error_log_bodies(BodyMap& bodies);  // error_log.cpp
void add_names_bodies(BodyMap& bodies);  // commands_names.cpp
void add_links_bodies(BodyMap& bodies);  // commands_links.cpp
void add_folders_bodies(BodyMap& bodies);  // commands_folders.cpp
void add_projects_bodies(BodyMap& bodies);  // commands_projects.cpp

}  // namespace trelvik
