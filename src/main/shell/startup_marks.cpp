// Writes each start-up mark once, as it happens, so a start that stops still
// leaves the marks it reached.
#include "main/shell/startup_marks.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <set>
#include <string>

namespace trelvik {
namespace {

struct Marks {
  std::mutex lock;
  int fd = -1;
  std::set<std::string> seen;
};

Marks& marks() {
  static Marks* m = [] {
    auto* made = new Marks;  // never destroyed: marks may come from any thread until the end
    if (const char* path = std::getenv("TRELVIK_STARTUP_MARKS"); path && path[0])
      made->fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    return made;
  }();
  return *m;
}

}  // namespace

void startup_mark(const char* name) {
  Marks& m = marks();
  if (m.fd < 0) return;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const std::lock_guard<std::mutex> hold(m.lock);
  if (!m.seen.insert(name).second) return;
  char line[160];
  const int n = std::snprintf(line, sizeof line, "%s %.2f\n", name, now.tv_sec * 1e3 + now.tv_nsec / 1e6);
  if (n > 0 && ::write(m.fd, line, size_t(n)) < 0) m.fd = -1;
}

}  // namespace trelvik
