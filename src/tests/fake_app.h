// An application handle without a window: the main thread is the caller's, and
// emitted events are kept for the test to read.
#pragma once

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "main/shell/app_handle.h"

namespace trelvik_test {

class FakeApp : public trelvik::AppHandle {
 public:
  explicit FakeApp(trelvik::LaunchFlags flags = {}, std::string prefs_path = "")
      : state_(std::move(flags), "0123456789abcdef0123456789abcdef", std::move(prefs_path), trelvik::Prefs{}) {}
  trelvik::AppState& state() override { return state_; }
  void run_on_main(std::function<void()> fn) override { fn(); }
  void emit(const std::string& event, const nlohmann::json& payload) override {
    std::lock_guard lock(eventsLock);
    events.emplace_back(event, payload);
  }

  std::mutex eventsLock;
  std::vector<std::pair<std::string, nlohmann::json>> events;

 private:
  trelvik::AppState state_;
};

}  // namespace trelvik_test
