// A fixed set of threads running queued tasks; tasks are never awaited or cancelled.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace trelvik {

// Hears what went wrong where nobody else can answer for it.
using ErrorSink = std::function<void(const std::string& what)>;

class WorkerPool {
 public:
  // A task that throws is reported to on_error and the thread goes on with
  // the next one: no task can end the process.
  explicit WorkerPool(unsigned threads, ErrorSink on_error = {});
  ~WorkerPool();  // finishes queued tasks, then joins
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  void post(std::function<void()> task);

 private:
  void run();
  void report(const std::string& what) noexcept;

  std::mutex lock_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> tasks_;
  bool stopping_ = false;
  ErrorSink on_error_;
  std::vector<std::thread> threads_;
};

}  // namespace trelvik
