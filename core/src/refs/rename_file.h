// Giving one file a new name in its own folder, never replacing another file.
#pragma once

#include <string>

#include "files/file_error.h"
#include "files/moves.h"
#include "refs/reference_plan.h"

namespace trelvik {

// The rejection of a rename that left the file under its hidden temporary
// name: this prefix, then that full path, so the learner can be told where it is.
inline constexpr std::string_view STRANDED_PREFIX = "stranded:";

// The new full path (the resolved folder joined with the new name), or
// "cannot_write", "not_found" or "file_exists". A change of letter case or
// Unicode form only goes through a hidden temporary name. When every way back
// from that name fails, `stranded_at` is set to where the file now is.
FileResult<std::string> rename_file(const std::string& from, const std::string& to, const RootCheck& in_roots,
                                    std::string* stranded_at = nullptr, const MoveOps& ops = system_move_ops());

}  // namespace trelvik
