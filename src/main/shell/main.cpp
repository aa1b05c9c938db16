// Entry point: read the command line, build the configuration, run the event loop.
#include <gtk/gtk.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "main/shell/app_config.h"
#include "main/shell/app_gtk.h"
#include "main/shell/launch_flags.h"
#include "main/shell/open_requests.h"
#include "main/shell/render_probe.h"
#include "main/shell/startup_marks.h"

namespace {

using namespace trelvik;

void queue_path_args(const LaunchFlags& flags) {
  char* cwd = getcwd(nullptr, 0);
  if (!cwd) return;  // no current folder: the paths are not queued
  std::vector<std::string> joined;
  for (const auto& arg : flags.pathArgs) joined.push_back(join_to_folder(cwd, arg));
  std::free(cwd);
  push_open_requests(joined);
}

// The configuration is built on its own thread with an 8 MiB stack.
std::optional<AppConfig> build_config() {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, 8u << 20);
  struct Job {
    std::optional<AppConfig> config;
  } job;
  pthread_t thread;
  const int err = pthread_create(
      &thread, &attr,
      [](void* p) -> void* {
        auto* j = static_cast<Job*>(p);
        try {
          j->config = app_context();
        } catch (...) {
          j->config.reset();
        }
        return nullptr;
      },
      &job);
  pthread_attr_destroy(&attr);
  if (err != 0) {
    std::fprintf(stderr, "unable to create thread with 8MiB stack: %s\n", std::strerror(err));
    std::fflush(stderr);
    _exit(101);
  }
  pthread_join(thread, nullptr);
  return job.config;
}

// Leaves without running static destructors, so worker threads still blocked in
// a task can never touch torn-down globals.
[[noreturn]] void leave(int status) {
  std::fflush(stdout);
  std::fflush(stderr);
  _exit(status);
}

}  // namespace

int main(int argc, char** argv) {
  startup_mark("main");
  const LaunchFlags flags = parse_launch_flags(std::vector<std::string>(argv + 1, argv + argc));
  queue_path_args(flags);
  std::string nonce = make_script_nonce();

  std::optional<AppConfig> config = build_config();
  if (!config) {
    std::fprintf(stderr, "Trelvik: the generated configuration failed during its creation\n");
    leave(101);
  }
  startup_mark("config built");
  // GTK reads its renderer when it opens the display, WebKit when it starts a
  // web process: the road is taken before either, while this is the only thread.
  const RenderRoad road = find_render_road();
  take_render_road(road);
  startup_mark("render road found");
  if (is_test_mode(flags)) std::fprintf(stderr, "%s\n", road_log_line(road).c_str());
  if (!gtk_init_check()) {
    std::fprintf(stderr, "Trelvik could not start: no display could be opened\n");
    leave(101);
  }
  startup_mark("display open");
  auto* app = new GtkApp(flags, std::move(nonce), std::move(*config), road);
  leave(app->run());
}
