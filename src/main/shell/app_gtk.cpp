// The window shell: one GtkApplication, one window, one web view.
#include "main/shell/app_gtk.h"

#include <cstdio>
#include <random>
#include <thread>

#include "main/shell/error_log.h"
#include "main/shell/prefs_commands.h"
#include "main/shell/startup_marks.h"
#include "preview/commands_preview.h"

namespace trelvik {
namespace {

GtkApp* g_app = nullptr;

std::string make_token() {
  std::random_device source;
  std::string token;
  for (int i = 0; i < 4; ++i) {
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08x", source());
    token += buf;
  }
  return token;
}

unsigned worker_count() {
  const unsigned n = std::thread::hardware_concurrency();
  return n < 4 ? 4 : (n > 16 ? 16 : n);
}

void invoke_on_main(std::function<void()> fn, int priority) {
  auto* heap = new std::function<void()>(std::move(fn));
  g_main_context_invoke_full(
      nullptr, priority,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      heap, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

}  // namespace

GtkApp& app() { return *g_app; }

GtkApp::GtkApp(LaunchFlags flags, std::string nonce, AppConfig config, RenderRoad road)
    : flags_(std::move(flags)),
      nonce_(std::move(nonce)),
      config_(std::move(config)),
      road_(std::move(road)),
      bridgeToken_(make_token()),
      commands_(worker_count(), log_native_error),
      scheme_(4, log_native_error) {
  add_shell_bodies(bodies_);
  add_prefs_bodies(bodies_);
  add_menu_bodies(bodies_);
  add_window_bodies(bodies_);
  add_test_bodies(bodies_);
  add_test_window_bodies(bodies_);
  add_kinds_bodies(bodies_);
  add_close_bodies(bodies_);
  add_desktop_bodies(bodies_);
  add_files_bodies(bodies_);
  add_stamp_bodies(bodies_);
  add_names_bodies(bodies_);
  add_links_bodies(bodies_);
  add_folders_bodies(bodies_);
  add_projects_bodies(bodies_);
  add_pick_bodies(bodies_);
  add_content_bodies(bodies_);
  add_preview_bodies(bodies_);
  add_refs_bodies(bodies_);
  add_error_log_bodies(bodies_);
}

void GtkApp::run_on_main(std::function<void()> fn) { invoke_on_main(std::move(fn), G_PRIORITY_DEFAULT); }

// GTK draws at GDK_PRIORITY_REDRAW and reads input at the default priority.
void GtkApp::run_on_main_first(std::function<void()> fn) { invoke_on_main(std::move(fn), G_PRIORITY_HIGH); }

void GtkApp::emit(const std::string& event, const nlohmann::json& payload) {
  const std::string text = payload.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  run_on_main([this, event, text] {
    if (!view_) return;
    // The payload travels as an argument, never spliced into script text.
    GVariantDict dict;
    g_variant_dict_init(&dict, nullptr);
    g_variant_dict_insert(&dict, "name", "s", event.c_str());
    g_variant_dict_insert(&dict, "payload", "s", text.c_str());
    webkit_web_view_call_async_javascript_function(
        view_, "const b = window.__TRELVIK_IPC__; if (b) b._emit(name, JSON.parse(payload));", -1,
        g_variant_dict_end(&dict), nullptr, nullptr, nullptr, nullptr, nullptr);
  });
}

void GtkApp::on_activate(GtkApplication* application, gpointer data) {
  auto* self = static_cast<GtkApp*>(data);
  if (self->activated_) return;
  self->activated_ = true;
  startup_mark("activated");
  // The window exists, hidden, before set-up runs.
  self->window_ = GTK_WINDOW(gtk_application_window_new(application));
  gtk_window_set_title(self->window_, self->config_.window.title.c_str());
  show_application_icon(self->window_, self->config_.identifier);
  gtk_window_set_default_size(self->window_, self->config_.window.width, self->config_.window.height);
  gtk_widget_set_size_request(GTK_WIDGET(self->view_), self->config_.window.minWidth,
                              self->config_.window.minHeight);
  gtk_window_set_child(self->window_, GTK_WIDGET(self->view_));
  startup_mark("window made");
  if (auto failure = setup_app(*self)) {
    std::fprintf(stderr, "Trelvik could not start: %s\n", failure->c_str());
    self->exit(101);
  }
  startup_mark("set-up done");
}

int GtkApp::run() {
  g_app = this;
  app_ = gtk_application_new(config_.identifier.c_str(), G_APPLICATION_NON_UNIQUE);
  // Asks the session manager to tell us (query-end) before the session ends.
  g_object_set(app_, "register-session", TRUE, nullptr);
  g_signal_connect(app_, "activate", G_CALLBACK(on_activate), this);
  // GApplication would reject our flags and paths: main has read them already.
  char arg0[] = "trelvik";
  char* argv[] = {arg0, nullptr};
  startup_mark("application made");
  // The web process starts while the application registers, the window is
  // made and set-up runs; nothing the page asks for is answered before set-up
  // returns, as its requests wait in the event loop.
  view_ = create_web_view(*this);
  webkit_web_view_load_uri(view_, config_.window.url.c_str());
  startup_mark("page load started");
  const int loop_status = g_application_run(G_APPLICATION(app_), 1, argv);
  return loop_status != 0 ? loop_status : status_;
}

void GtkApp::exit(int status) {
  status_ = status;
  g_application_quit(G_APPLICATION(app_));
}

}  // namespace trelvik
