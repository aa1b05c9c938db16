// A process killed at any moment while it makes new files: each file is there
// whole or not at all, and nothing hidden is left in the learner's folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "files/atomic_write.h"
#include "temp_folder.h"

namespace {

using trelvik_test::TempFolder;

TEST(AtomicWriteKilled, NewFilesLeaveNothingHiddenAndNothingTorn) {
  TempFolder dir;
  const std::string bytes(2 << 20, 'x');
  int made = 0;
  for (int run = 0; run < 24; ++run) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = 0;; ++i)
        (void)trelvik::write_file_atomic(dir / ("page-" + std::to_string(run) + "-" + std::to_string(i) + ".html"),
                                         bytes, true);
    }
    // Moments spread over a write, its flush and its placing.
    ::usleep(3000 + run * 1500);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
  }
  std::vector<std::string> hidden;
  for (const auto& name : dir.names()) {
    if (name.starts_with('.')) {
      hidden.push_back(name);
      continue;
    }
    ++made;
    EXPECT_EQ(std::filesystem::file_size(dir / name), bytes.size()) << name << " is torn";
  }
  EXPECT_TRUE(hidden.empty()) << hidden.size() << " hidden files left, the first " << (hidden.empty() ? "" : hidden.front());
  EXPECT_GT(made, 0) << "no write ever finished";
}

}  // namespace
