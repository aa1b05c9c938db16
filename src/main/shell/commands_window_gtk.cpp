// The main window: shown once, its focus and drops turned into page events,
// and the desktop's open requests queued for the page.
#include "main/shell/app_gtk.h"
#include "main/shell/open_requests.h"
#include "main/shell/startup_marks.h"
#include "text/utf8.h"

#include <functional>
#include <utility>
#include <vector>

namespace trelvik {
namespace {

// A drop target on the window itself, in the capture phase, so a drop of files
// never reaches the web view (which would navigate to the file).
struct DropState {
  bool enterSent = false;
  bool justDropped = false;
};

std::vector<std::string> local_paths(const GValue* value) {
  std::vector<std::string> paths;
  if (!value || !G_VALUE_HOLDS(value, GDK_TYPE_FILE_LIST)) return paths;
  auto* list = static_cast<GdkFileList*>(g_value_get_boxed(value));
  if (!list) return paths;
  GSList* files = gdk_file_list_get_files(list);
  for (GSList* f = files; f; f = f->next) {
    if (char* path = g_file_get_path(G_FILE(f->data))) {
      paths.push_back(to_valid_utf8(path));
      g_free(path);
    }
  }
  g_slist_free(files);
  return paths;
}

GdkDragAction on_drag_enter(GtkDropTarget*, double, double, gpointer data) {
  *static_cast<DropState*>(data) = DropState{};
  return GDK_ACTION_COPY;
}

// The paths arrive after the enter (preloaded); "enter" goes out once there is at least one.
void on_drag_value(GtkDropTarget* target, GParamSpec*, gpointer data) {
  auto* drop = static_cast<DropState*>(data);
  if (drop->enterSent || local_paths(gtk_drop_target_get_value(target)).empty()) return;
  drop->enterSent = true;
  app().emit("drag-state", "enter");
}

void on_drag_leave(GtkDropTarget*, gpointer data) {
  auto* drop = static_cast<DropState*>(data);
  if (drop->justDropped) {  // already said before "files-dropped"
    drop->justDropped = false;
    return;
  }
  app().emit("drag-state", "leave");
}

gboolean on_drop(GtkDropTarget*, const GValue* value, double, double, gpointer data) {
  std::vector<std::string> paths = local_paths(value);
  if (paths.empty()) return FALSE;
  static_cast<DropState*>(data)->justDropped = true;
  app().emit("drag-state", "leave");
  app().emit("files-dropped", paths);
  return TRUE;
}

// Work held back until GTK has drawn the window's first frame on screen.
std::vector<std::function<void()>>& after_first_frame_jobs() {
  static std::vector<std::function<void()>> jobs;  // main thread only
  return jobs;
}

void on_after_paint(GdkFrameClock* clock, gpointer) {
  startup_mark("first frame drawn");
  g_signal_handlers_disconnect_by_func(clock, reinterpret_cast<gpointer>(on_after_paint), nullptr);
  for (auto& job : std::exchange(after_first_frame_jobs(), {})) job();
}

void on_map(GtkWidget* window, gpointer) {
  startup_mark("window mapped");
  if (GdkFrameClock* clock = gtk_widget_get_frame_clock(window))
    g_signal_connect(clock, "after-paint", G_CALLBACK(on_after_paint), nullptr);
}

void on_active_changed(GtkWindow* window, GParamSpec*, gpointer) {
  app().emit(gtk_window_is_active(window) ? "window-focused" : "window-blurred", nullptr);
}

}  // namespace

void show_main_window_once(GtkApp& app) {
  if (!app.has_state() || app.state().windowShown.exchange(true)) return;
  if (GtkWindow* window = app.main_window()) {
    startup_mark("window shown");
    gtk_window_present(window);
    startup_mark("window presented");
  }
}

void bring_main_window_forward(GtkApp& app) {
  GtkWindow* window = app.main_window();
  if (!window) return;
  gtk_window_unminimize(window);
  gtk_widget_set_visible(GTK_WIDGET(window), TRUE);
  gtk_window_present(window);
}

void activate_main_window(GtkApp& app) {
  // A window the page has not shown yet stays hidden until it is ready.
  if (!app.has_state() || !app.state().windowShown.load()) return;
  bring_main_window_forward(app);
}

void queue_open_requests(GtkApp& app, std::vector<std::string> paths) {
  if (!paths.empty()) {
    push_open_requests(paths);
    app.emit("open-requested", nullptr);
  }
  app.run_on_main([&app] { activate_main_window(app); });
}

void after_first_frame(std::function<void()> job) { after_first_frame_jobs().push_back(std::move(job)); }

void connect_window_events(GtkApp& app) {
  GtkWindow* window = app.main_window();
  if (!window) return;
  g_signal_connect(window, "notify::is-active", G_CALLBACK(on_active_changed), nullptr);
  g_signal_connect(window, "map", G_CALLBACK(on_map), nullptr);

  GtkDropTarget* target = gtk_drop_target_new(GDK_TYPE_FILE_LIST, GDK_ACTION_COPY);
  gtk_drop_target_set_preload(target, TRUE);
  gtk_event_controller_set_propagation_phase(GTK_EVENT_CONTROLLER(target), GTK_PHASE_CAPTURE);
  auto* drop = new DropState();  // lives as long as the window, which is never destroyed
  g_signal_connect(target, "enter", G_CALLBACK(on_drag_enter), drop);
  g_signal_connect(target, "notify::value", G_CALLBACK(on_drag_value), drop);
  g_signal_connect(target, "leave", G_CALLBACK(on_drag_leave), drop);
  g_signal_connect(target, "drop", G_CALLBACK(on_drop), drop);
  gtk_widget_add_controller(GTK_WIDGET(window), GTK_EVENT_CONTROLLER(target));
}

void start_show_fallback(GtkApp& app) {
  // Shows the window 1.5 s after set-up when the page has not asked by then.
  g_timeout_add_once(1500, [](gpointer data) { show_main_window_once(*static_cast<GtkApp*>(data)); }, &app);
}

void add_window_bodies(BodyMap& bodies) {
  bodies["show_window"] = [](AppHandle&, const nlohmann::json&) {
    app().run_on_main([] { show_main_window_once(app()); });
    return CommandResult::of(nullptr);
  };
}

}  // namespace trelvik
