// Never held together with another lock or while an event is emitted.
#include "main/shell/open_requests.h"

#include <mutex>

namespace trelvik {
namespace {

std::mutex& queue_mutex() {
  static std::mutex m;
  return m;
}

std::vector<std::string>& queue() {
  static std::vector<std::string> q;
  return q;
}

}  // namespace

void push_open_requests(const std::vector<std::string>& paths) {
  std::lock_guard lock(queue_mutex());
  queue().insert(queue().end(), paths.begin(), paths.end());
}

std::vector<std::string> take_open_requests() {
  std::vector<std::string> taken;
  std::lock_guard lock(queue_mutex());
  taken.swap(queue());
  return taken;
}

}  // namespace trelvik
