// Command bodies run here so the event loop is never held up.
#include "main/shell/worker_pool.h"

namespace trelvik {

// Zero is raised to one, since with no threads posted tasks would sit in the queue with nobody to
// run them.
WorkerPool::WorkerPool(unsigned threads, ErrorSink on_error) : on_error_(std::move(on_error)) {
  if (threads == 0) threads = 1;
  threads_.reserve(threads);
  for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { run(); });
}

WorkerPool::~WorkerPool() {
  {
    // The flag is set under the lock so that no worker can miss it between testing the wait
    // condition and going to sleep.
    std::lock_guard guard(lock_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& t : threads_) t.join();
}

void WorkerPool::post(std::function<void()> task) {
  {
    std::lock_guard guard(lock_);
    tasks_.push_back(std::move(task));
  }
  wake_.notify_one();
}

void WorkerPool::run() {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock guard(lock_);
      wake_.wait(guard, [this] { return stopping_ || !tasks_.empty(); });
      // The wait ends on an empty queue only when stopping, so tasks still queued at destruction
      // run before the threads leave.
      if (tasks_.empty()) return;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    try {
      task();
    } catch (const std::exception& e) {
      report(std::string("a background task failed: ") + e.what());
    } catch (...) {
      report("a background task failed");
    }
  }
}

void WorkerPool::report(const std::string& what) noexcept {
  try {
    if (on_error_) on_error_(what);
  } catch (...) {
    // Nowhere left to tell; the thread lives on.
  }
}

}  // namespace trelvik
