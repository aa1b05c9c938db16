// Test-support commands that touch the window: state, size, pictures, quitting.
#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

#include "files/atomic_write.h"
#include "main/shell/app_gtk.h"
#include "main/test_support/test_files.h"

namespace trelvik {
namespace {

using json = nlohmann::json;
using ojson = nlohmann::ordered_json;

// Drives the application's window from test commands and answers with JSON. The waits are meant
// for a worker thread, while the GTK and WebKit calls run on the main thread: on_main carries one
// question over and blocks for its answer, and window_reports repeats such a question until the
// window agrees or WINDOW_WAIT runs out. A snapshot finishes in a callback instead, so
// take_snapshot waits on a SnapshotChannel that both threads share. The bodies that change, write
// or queue something check test_run first and otherwise answer false or null without acting.
constexpr auto SNAPSHOT_LIMIT = std::chrono::seconds(10);
constexpr auto WINDOW_WAIT = std::chrono::seconds(2);

// Runs fn on the main thread and waits for its answer; only for worker threads.
template <typename T>
T on_main(std::function<T()> fn) {
  // A promise cannot be copied; behind a shared pointer it fits in a copyable lambda and lives
  // until both threads have let go of it.
  auto done = std::make_shared<std::promise<T>>();
  auto answer = done->get_future();
  app().run_on_main([done, fn = std::move(fn)] { done->set_value(fn()); });
  return answer.get();
}

bool is_minimized(GtkWindow* window) {
  // A window that is not realized yet has no surface and counts as not minimized.
  GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(window));
  return surface && GDK_IS_TOPLEVEL(surface) &&
         (gdk_toplevel_get_state(GDK_TOPLEVEL(surface)) & GDK_TOPLEVEL_STATE_MINIMIZED) != 0;
}

// Asks the window on the main thread until it reports what was asked of it;
// the desktop may take a moment, or refuse without saying so.
bool window_reports(const std::function<bool(GtkWindow*)>& reached) {
  const auto give_up = std::chrono::steady_clock::now() + WINDOW_WAIT;
  for (;;) {
    // The lambda may hold reached by reference because on_main returns only after it has run.
    // Asking comes before the deadline test, so the window is asked at least once, and once more
    // after the last sleep.
    if (on_main<bool>([&reached] {
          GtkWindow* window = app().main_window();
          return window && reached(window);
        }))
      return true;
    if (std::chrono::steady_clock::now() >= give_up) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

ojson window_state(GtkWindow* window) {
  GtkWidget* widget = GTK_WIDGET(window);
  const bool minimized = is_minimized(window);
  // GTK sizes are logical pixels already; before the first layout the window
  // will take its default size.
  int width = gtk_widget_get_width(widget), height = gtk_widget_get_height(widget);
  // One unmeasured side replaces both, so a measured size is never paired with a default one. A
  // default that is still zero or negative becomes null below.
  if (width <= 0 || height <= 0) gtk_window_get_default_size(window, &width, &height);
  const std::string theme = prefers_dark(widget) ? "Some(Dark)" : "Some(Light)";
  // An ordered_json keeps the order of insertion, so a new key has to be assigned at its
  // alphabetical place.
  ojson out = ojson::object();  // keys in alphabetical order
  out["focused"] = gtk_window_is_active(window) != FALSE;
  out["height"] = height > 0 ? ojson(static_cast<double>(height)) : ojson(nullptr);
  out["minimized"] = minimized;
  out["theme"] = theme;
  out["visible"] = gtk_widget_get_visible(widget) != FALSE;
  out["width"] = width > 0 ? ojson(static_cast<double>(width)) : ojson(nullptr);
  return out;
}

// One-shot channel from the snapshot's completion on the main thread to the
// waiting worker, which may have given up by then.
struct SnapshotChannel {
  std::mutex lock;
  std::condition_variable ready;
  bool done = false;
  // Guarded by lock, like done. Empty while done is false means no answer yet; empty once done is
  // true means the snapshot failed.
  std::optional<std::string> png;
  // The bytes and the flag change under one lock, so a waiter that sees done also sees the final
  // png.
  void send(std::optional<std::string> bytes) {
    std::lock_guard guard(lock);
    png = std::move(bytes);
    done = true;
    ready.notify_all();
  }
};

void on_snapshot_ready(GObject* source, GAsyncResult* result, gpointer data) {
  // Takes over the heap-allocated pointer made in take_snapshot, so this thread's share of the
  // channel is released on each way out.
  std::unique_ptr<std::shared_ptr<SnapshotChannel>> channel(static_cast<std::shared_ptr<SnapshotChannel>*>(data));
  GError* error = nullptr;
  GdkTexture* texture = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, &error);
  if (!texture) {
    if (error) g_error_free(error);
    (*channel)->send(std::nullopt);
    return;
  }
  GBytes* bytes = gdk_texture_save_to_png_bytes(texture);
  g_object_unref(texture);
  gsize size = 0;
  // This pointer reaches into bytes, so the content is copied into a string before the unref. A
  // PNG of zero length is reported as a failure.
  const auto* data_ptr = static_cast<const char*>(g_bytes_get_data(bytes, &size));
  (*channel)->send(size > 0 ? std::optional<std::string>(std::string(data_ptr, size)) : std::nullopt);
  g_bytes_unref(bytes);
}

bool take_snapshot(const std::string& path) {
  // Shared ownership lets a callback that arrives after the timeout still write into a live
  // channel.
  auto channel = std::make_shared<SnapshotChannel>();
  app().run_on_main([channel] {
    WebKitWebView* view = app().web_view();
    // Without a web view no callback would ever come; answering here spares the worker the full
    // ten seconds.
    if (!view) return channel->send(std::nullopt);
    webkit_web_view_get_snapshot(view, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
                                 on_snapshot_ready, new std::shared_ptr<SnapshotChannel>(channel));
  });
  std::unique_lock guard(channel->lock);
  // The predicate covers an answer sent before the wait began, as well as spurious wake-ups.
  if (!channel->ready.wait_for(guard, SNAPSHOT_LIMIT, [&] { return channel->done; })) return false;
  if (!channel->png) return false;
  // The PNG is written here on the worker, so the main thread never waits on the disk.
  return !write_file_atomic(path, *channel->png).has_value();
}

}  // namespace

void add_test_window_bodies(BodyMap& bodies) {
  bodies["test_quit"] = [](AppHandle& handle, const json&) {
    if (!handle.state().test_run()) return CommandResult::of(nullptr);
    return quit_now_answer(app().close_protocol());
  };
  bodies["test_minimize"] = [](AppHandle& handle, const json&) {
    if (!handle.state().test_run()) return CommandResult::of(false);
    const bool asked = on_main<bool>([] {
      GtkWindow* window = app().main_window();
      if (!window) return false;
      gtk_window_minimize(window);
      return true;
    });
    // With no window to ask, the && skips the two-second wait. True means the window was seen
    // minimized, not merely that the request was made.
    return CommandResult::of(asked && window_reports(is_minimized));
  };
  bodies["test_window_state"] = [](AppHandle&, const json&) {
    return CommandResult::of(on_main<ojson>([] {
      GtkWindow* window = app().main_window();
      return window ? window_state(window) : ojson(nullptr);
    }));
  };
  bodies["test_set_window_size"] = [](AppHandle& handle, const json& args) {
    if (!handle.state().test_run()) return CommandResult::of(false);
    const double width = args.at("width").get<double>(), height = args.at("height").get<double>();
    // Written as a negated range so that NaN, which fails each comparison, is refused too. The
    // upper bound keeps the casts to int below in range.
    if (!(width >= 1 && height >= 1 && width <= 1e5 && height <= 1e5)) return CommandResult::of(false);
    // Rounds to the nearest whole pixel: 800.4 gives 800 and 800.5 gives 801.
    const int w = static_cast<int>(width + 0.5), h = static_cast<int>(height + 0.5);
    const bool asked = on_main<bool>([w, h] {
      GtkWindow* window = app().main_window();
      if (!window) return false;
      gtk_window_set_default_size(window, w, h);
      return true;
    });
    // Both sides must match exactly, so a desktop that grants another size leads to false once the
    // wait is over.
    return CommandResult::of(asked && window_reports([w, h](GtkWindow* window) {
      return gtk_widget_get_width(GTK_WIDGET(window)) == w && gtk_widget_get_height(GTK_WIDGET(window)) == h;
    }));
  };
  bodies["test_snapshot"] = [](AppHandle& handle, const json& args) {
    if (!handle.state().test_run()) return CommandResult::of(false);
    const std::string name = args.at("name").get<std::string>();
    if (!log_name_ok(name)) return CommandResult::of(false);
    const auto dir = ensure_log_dir();
    // log_name_ok lets an empty name through, so it is refused here; the path would otherwise be
    // the folder itself.
    if (!dir || name.empty()) return CommandResult::of(false);
    return CommandResult::of(take_snapshot(*dir + "/" + name));
  };
  bodies["test_queue_open"] = [](AppHandle& handle, const json& args) {
    if (!handle.state().test_run()) return CommandResult::of(nullptr);
    queue_open_requests(app(), args.at("paths").get<std::vector<std::string>>());
    return CommandResult::of(nullptr);
  };
}

}  // namespace trelvik
