// Start-up marks for scripts/bench-startup: when TRELVIK_STARTUP_MARKS names a
// file, each mark appends one line "NAME MS" to it, MS on the monotonic clock
// (the clock the benchmark's probe starts the program by). Otherwise nothing.
#pragma once

namespace trelvik {

// Any thread; a name is written only the first time it is marked.
void startup_mark(const char* name);

}  // namespace trelvik
