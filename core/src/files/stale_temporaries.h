// Clearing away the temporaries of writes that were cut short.
#pragma once

#include <cstddef>
#include <string>

namespace trelvik {

// How old a temporary must be before it counts as left behind: a write still
// going in another window is never this slow.
inline constexpr int STALE_TEMPORARY_SECONDS = 60;

// Removes our own temporaries from `folder`: regular files named as
// temporary_path_for names them, last changed at least a minute ago. Reads
// at most 2,000 entries; answers how many it removed. Never fails.
size_t remove_stale_temporaries(const std::string& folder);

}  // namespace trelvik
