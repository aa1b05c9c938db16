// A call that might wait forever (on a FIFO, say) runs aside, so a test can fail instead of hanging.
#pragma once

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>

namespace trelvik_test {

// True when fn returned within the time. A call still waiting is left behind
// on its own thread; the test binary ends without it.
inline bool finishes_soon(std::function<void()> fn, std::chrono::seconds within = std::chrono::seconds(5)) {
  auto done = std::make_shared<std::promise<void>>();
  auto finished = done->get_future();
  std::thread([fn = std::move(fn), done] {
    fn();
    done->set_value();
  }).detach();
  return finished.wait_for(within) == std::future_status::ready;
}

}  // namespace trelvik_test
