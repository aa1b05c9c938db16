// Moving a file to a new name without ever replacing another file.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "files/file_error.h"

namespace trelvik {

enum class FsErrorKind { NotFound, AlreadyExists, Unsupported, Other };

struct FsError {
  int number;  // the system error number
  FsErrorKind kind;
};

FsError fs_error(int error_number);

// Nothing on success.
using FsStatus = std::optional<FsError>;
using FsPairOp = std::function<FsStatus(const std::string& from, const std::string& to)>;

// The two primitives of a move, replaceable so tests can make them fail.
struct MoveOps {
  FsPairOp rename_excl;  // fails with AlreadyExists when `to` exists
  FsPairOp hard_link;    // does not follow a link at `from`
};

FsStatus rename_exclusive(const std::string& from, const std::string& to);
FsStatus link_file(const std::string& from, const std::string& to);
const MoveOps& system_move_ops();

// "file_exists", "not_found" or "cannot_write".
FileErrorCode move_error_code(const FsError& error);

// Nothing on success, else "not_found", "file_exists" or "cannot_write".
std::optional<std::string> move_no_replace(const std::string& from, const std::string& to,
                                           const MoveOps& ops = system_move_ops());

// Moves `from` to a fresh hidden name in `folder` (for a change of letter case
// only) and gives that path.
FileResult<std::string> rename_via_temp(const std::string& folder, const std::string& old_name,
                                        const std::string& from, const MoveOps& ops = system_move_ops());

// The name rename_via_temp tries for the given process id and counter value.
std::string rename_temp_name(const std::string& old_name, long pid, uint64_t counter);

}  // namespace trelvik
