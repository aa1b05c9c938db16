// The set-up step: runs once inside the event loop, after the hidden window exists.
#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/x11/gdkx.h>
#endif
#include <malloc.h>
#include <stdlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "main/commands/content_stores.h"
#include "main/shell/app_folders.h"
#include "main/shell/app_gtk.h"
#include "main/shell/prefs_file.h"
#include "main/shell/startup_marks.h"
#include "main/shell/window_size.h"

namespace trelvik {
namespace {

// The gallery ships beside the executable: <bin>/../share/trelvik/gallery.
void find_gallery_folder() {
  char* exe = ::realpath("/proc/self/exe", nullptr);
  if (!exe) {
    std::fprintf(stderr, "Trelvik: no place for the template gallery: %s\n", std::strerror(errno));
    set_gallery_dir("");
    return;
  }
  set_gallery_dir(gallery_dir_for_exe(exe));
  std::free(exe);
}

std::optional<WindowSize> work_area(GtkWindow* window) {
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window));
  GdkMonitor* monitor = nullptr;
  gtk_widget_realize(GTK_WIDGET(window));
  if (GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(window)))
    monitor = gdk_display_get_monitor_at_surface(display, surface);
  GListModel* monitors = gdk_display_get_monitors(display);
  if (!monitor && g_list_model_get_n_items(monitors) > 0) {
    monitor = GDK_MONITOR(g_list_model_get_item(monitors, 0));
    g_object_unref(monitor);  // the list keeps it alive
  }
  if (!monitor) return std::nullopt;
  GdkRectangle area;
  gdk_monitor_get_geometry(monitor, &area);
#ifdef GDK_WINDOWING_X11
  // Less the panels and docks; GDK already gives logical pixels.
  if (GDK_IS_X11_MONITOR(monitor)) gdk_x11_monitor_get_workarea(monitor, &area);
#endif
  if (area.width <= 0 || area.height <= 0) return std::nullopt;
  return WindowSize{double(area.width), double(area.height)};
}

bool dark_theme_name(const char* theme) {
  if (!theme) return false;
  gchar* lower = g_ascii_strdown(theme, -1);
  const std::string name = lower;
  g_free(lower);
  return name.size() >= 5 && (name.compare(name.size() - 5, 5, "-dark") == 0 ||
                              name.compare(name.size() - 5, 5, ":dark") == 0);
}


// Window and web view share the page's window colour, so nothing flashes
// white before the page paints.
void paint_background(GtkApp& app) {
  GtkWindow* window = app.main_window();
  const bool dark = prefers_dark(GTK_WIDGET(window));
  const char* hex = dark ? "#0F1A2B" : "#E8EDF4";
  GtkCssProvider* css = gtk_css_provider_new();
  const std::string rule = std::string("window.trelvik-main { background-color: ") + hex + "; }";
  gtk_css_provider_load_from_data(css, rule.c_str(), -1);
  gtk_style_context_add_provider_for_display(gtk_widget_get_display(GTK_WIDGET(window)),
                                             GTK_STYLE_PROVIDER(css), GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(css);
  gtk_widget_add_css_class(GTK_WIDGET(window), "trelvik-main");
  GdkRGBA rgba;
  if (gdk_rgba_parse(&rgba, hex)) webkit_web_view_set_background_color(app.web_view(), &rgba);
}

// The minimum inner size is the window's, menu bar included, so the page's
// own minimum is what remains below the menu bar.
void keep_minimum_with_menu_bar(GtkApp& app) {
  GtkWidget* view = GTK_WIDGET(app.web_view());
  const int min_width = app.config().window.minWidth, min_height = app.config().window.minHeight;
  int view_min = 0, window_min = 0;
  gtk_widget_measure(view, GTK_ORIENTATION_VERTICAL, -1, &view_min, nullptr, nullptr, nullptr);
  gtk_widget_measure(GTK_WIDGET(app.main_window()), GTK_ORIENTATION_VERTICAL, -1, &window_min, nullptr, nullptr,
                     nullptr);
  const int above = window_min - view_min;
  if (above > 0 && above < min_height) gtk_widget_set_size_request(view, min_width, min_height - above);
}

void size_window(GtkApp& app, const std::optional<WindowSize>& remembered) {
  GtkWindow* window = app.main_window();
  const std::optional<WindowSize> area = work_area(window);  // realizes the window, menu bar included
  keep_minimum_with_menu_bar(app);
  const WindowSize size = start_window_size(remembered, area);
  gtk_window_set_default_size(window, window_pixels(size.width), window_pixels(size.height));
}

// Start-up frees much of what it allocated (about 12 MB here), and the C
// library keeps freed memory for the process unless asked to give it back.
constexpr guint START_SETTLED_S = 2;

void hand_back_start_up_memory() {
  g_timeout_add_seconds_full(
      G_PRIORITY_LOW, START_SETTLED_S,
      [](gpointer) -> gboolean {
        malloc_trim(0);
        return G_SOURCE_REMOVE;
      },
      nullptr, nullptr);
}

}  // namespace

// GTK_THEME (e.g. "Adwaita:dark") overrides the settings' theme when it is set.
bool prefers_dark(GtkWidget* widget) {
  GtkSettings* settings = gtk_widget_get_settings(widget);
  gboolean dark = FALSE;
  gchar* theme = nullptr;
  g_object_get(settings, "gtk-application-prefer-dark-theme", &dark, "gtk-theme-name", &theme, nullptr);
  const char* forced = g_getenv("GTK_THEME");
  const bool named_dark = forced && forced[0] ? dark_theme_name(forced) : dark_theme_name(theme);
  g_free(theme);
  return dark || named_dark;
}

std::optional<std::string> setup_app(GtkApp& app) {
  find_gallery_folder();

  LoadResult prefs = load_prefs(config_dir());
  if (!prefs.loaded) return prefs.error;
  const std::optional<WindowSize> remembered = prefs.loaded->prefs.windowSize;
  app.adopt_state(std::make_unique<AppState>(app.launch_flags(), app.nonce(), std::move(prefs.loaded->path),
                                             std::move(prefs.loaded->prefs)));
  // Named by the desktop (user-dirs.dirs), so it is found in every language.
  if (const char* documents = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS))
    app.state().documentsFolder = documents;
  app.adopt_close_protocol(std::make_unique<CloseProtocol>(app.state(), close_hooks(app)));
  {
    const Prefs& loaded = app.state().currentPrefs;  // not shared with any other thread yet
    startup_mark("set-up: prefs and state");
    if (auto bad = install_menu_bar(app, loaded.typingHelpers, loaded.autosave)) return bad;
    startup_mark("set-up: menu bar");
  }
  // Only once the start can no longer fail: a failed start says its one line
  // and leaves, with no thread still writing about templates.json. The Welcome
  // screen needs no sample, so the loading waits for the first frame; a page
  // that asks before then loads the list itself.
  after_first_frame(start_content_warm_up);
  after_first_frame(hand_back_start_up_memory);

  if (app.main_window()) {
    size_window(app, remembered);
    startup_mark("set-up: window realized and sized");
    paint_background(app);
  }
  const LaunchFlags& flags = app.launch_flags();
  if (app.main_window() && (flags.selfTest || flags.smokeTest)) {
    // WebKitGTK has no switch for occlusion detection.
    app.run_on_main([] { std::fprintf(stderr, "Trelvik: frames may stop while the window is covered.\n"); });
  }
  hook_quit_requests(app);
  keep_frame_memory_while_drawing();
  connect_window_events(app);
  // First: a press gives WebKit's caret its blink back before the page has the key.
  rest_code_caret(app);
  keys_reach_page_first(app);
  start_show_fallback(app);
  return std::nullopt;
}

}  // namespace trelvik
