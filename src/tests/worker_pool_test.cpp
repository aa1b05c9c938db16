// The worker pools: a task that throws is reported and the pool goes on.
#include "main/shell/worker_pool.h"

#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <new>
#include <stdexcept>

namespace {

// Runs throwing tasks on a pool of one and checks, through a promise set by a last harmless task,
// that later work still runs, whether the error sink records the message or throws itself.
TEST(WorkerPool, ThrowingTasksAreReportedAndThePoolLivesOn) {
  std::mutex lock;
  std::vector<std::string> reported;
  std::promise<void> after;
  {
    trelvik::WorkerPool pool(1, [&](const std::string& what) {
      std::lock_guard guard(lock);
      reported.push_back(what);
    });
    pool.post([] { throw std::bad_alloc(); });
    pool.post([] { throw std::runtime_error("disk on fire"); });
    // An int has no what(), so the check below asks only for some text.
    pool.post([] { throw 42; });
    pool.post([&] { after.set_value(); });
    after.get_future().wait();
  }
  // Read without the lock, so the pool's scope has to end first.
  ASSERT_EQ(reported.size(), 3u);
  EXPECT_NE(reported[0].find("bad_alloc"), std::string::npos) << reported[0];
  EXPECT_NE(reported[1].find("disk on fire"), std::string::npos) << reported[1];
  EXPECT_FALSE(reported[2].empty());
}

TEST(WorkerPool, AThrowingSinkEndsNothing) {
  std::promise<void> after;
  trelvik::WorkerPool pool(1, [](const std::string&) { throw std::runtime_error("no log"); });
  pool.post([] { throw std::runtime_error("first"); });
  pool.post([&] { after.set_value(); });
  // The wait is bounded so that a dead worker fails this check instead of blocking it.
  EXPECT_EQ(after.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
}

}  // namespace
