// One number that changes when a project folder, or a list of files, changes on disk.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct timespec;

namespace trelvik {

// Look-ups one stamp may make: the folder itself and this many entries.
inline constexpr int STAMP_ENTRY_BUDGET = 1999;

// Milliseconds since 1970, rounded down; 0 for a time before 1970 or a bad nanosecond part.
uint64_t modified_ms(const timespec& when);

// Entry types as a folder listing gives them; Unknown when it does not say.
enum class EntryType { Folder, Other, Unknown };

// Hidden and tool folders and ".DS_Store" cost no look-up.
bool is_stamp_skipped(std::string_view name, EntryType type);

// The newest modification time of the folder and its walked entries down to two
// levels, or, with a non-empty `files`, of those files alone. 0 when nothing could be
// seen; a path holding NUL is never looked up.
uint64_t folder_stamp(const std::string& folder, const std::vector<std::string>& files);

}  // namespace trelvik
