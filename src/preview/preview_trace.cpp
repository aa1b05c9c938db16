// The preview trace of test runs: one line per request and one per answer.
#include "preview/preview_trace.h"

#include <chrono>
#include <mutex>

namespace trelvik {

// Builds trace lines and appends them to a capped list in the app state, guarded by traceLock. The
// line builders take the time as an argument, so their text depends on nothing but their input.
uint64_t trace_clock_ms() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
  return ms < 0 ? 0 : static_cast<uint64_t>(ms);
}

std::string trace_request_line(uint64_t ms, std::string_view address) {
  return std::to_string(ms) + " req " + std::string(address);
}

std::string trace_answer_line(uint64_t ms, int status, size_t body_length, std::string_view address) {
  return std::to_string(ms) + " answer " + std::to_string(status) + " " + std::to_string(body_length) + " bytes " +
         std::string(address);
}

void add_preview_trace(AppState& state, std::string line) {
  // Checked before the lock, so ordinary runs never wait for it here.
  if (!state.test_run()) return;
  std::lock_guard guard(state.traceLock);
  state.previewTrace.push_back(std::move(line));
  while (state.previewTrace.size() > PREVIEW_TRACE_CAP) state.previewTrace.pop_front();
}

}  // namespace trelvik
