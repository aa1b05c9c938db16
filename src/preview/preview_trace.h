// The preview trace of test runs: one line per request and one per answer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "main/shell/app_state.h"

namespace trelvik {

inline constexpr size_t PREVIEW_TRACE_CAP = 3000;

// Wall-clock milliseconds since 1970 (0 when the clock reads earlier).
uint64_t trace_clock_ms();
std::string trace_request_line(uint64_t ms, std::string_view address);
std::string trace_answer_line(uint64_t ms, int status, size_t body_length, std::string_view address);

// Appends in a test run only, dropping the oldest line beyond the cap.
void add_preview_trace(AppState& state, std::string line);

}  // namespace trelvik
