// The running application: GTK objects, the state record and the worker pools.
#pragma once

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <future>
#include <memory>
#include <optional>
#include <vector>

#include "main/shell/app_config.h"
#include "main/shell/app_handle.h"
#include "main/shell/close_protocol.h"
#include "main/shell/render_road.h"
#include "main/commands/dispatcher.h"
#include "main/shell/worker_pool.h"

namespace trelvik {

class GtkApp final : public AppHandle {
 public:
  GtkApp(LaunchFlags flags, std::string nonce, AppConfig config, RenderRoad road);

  AppState& state() override { return *state_; }
  void run_on_main(std::function<void()> fn) override;
  // Like run_on_main, ahead of input and drawing: for the replies the page waits on.
  void run_on_main_first(std::function<void()> fn);
  // From a worker only: runs fn on the event-loop thread and waits for its answer.
  template <class F>
  auto run_on_main_and_wait(F fn) -> decltype(fn()) {
    std::packaged_task<decltype(fn())()> task(std::move(fn));
    auto answer = task.get_future();
    run_on_main([&task] { task(); });
    return answer.get();
  }
  void emit(const std::string& event, const nlohmann::json& payload) override;

  // Runs the event loop; returns the exit status.
  int run();
  // Ends the event loop with the given status.
  void exit(int status);

  const AppConfig& config() const { return config_; }
  const LaunchFlags& launch_flags() const { return flags_; }
  const std::string& nonce() const { return nonce_; }
  const std::string& bridge_token() const { return bridgeToken_; }
  // Drawing on the CPU: the machine's OpenGL is a software rasteriser.
  bool draws_on_cpu() const { return road_.cpu; }
  const RenderRoad& render_road() const { return road_; }

  GtkApplication* application() const { return app_; }
  GtkWindow* main_window() const { return window_; }  // the window labelled "main"
  WebKitWebView* web_view() const { return view_; }

  WorkerPool& command_pool() { return commands_; }
  WorkerPool& scheme_pool() { return scheme_; }
  const BodyMap& bodies() const { return bodies_; }

  // Set-up hands the finished state record over exactly once.
  void adopt_state(std::unique_ptr<AppState> state) { state_ = std::move(state); }
  bool has_state() const { return state_ != nullptr; }
  CloseProtocol& close_protocol() { return *close_; }
  void adopt_close_protocol(std::unique_ptr<CloseProtocol> close) { close_ = std::move(close); }

 private:
  static void on_activate(GtkApplication* app, gpointer self);

  LaunchFlags flags_;
  std::string nonce_;
  AppConfig config_;
  RenderRoad road_;
  std::string bridgeToken_;
  std::unique_ptr<AppState> state_;
  std::unique_ptr<CloseProtocol> close_;
  GtkApplication* app_ = nullptr;
  GtkWindow* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
  WorkerPool commands_;
  WorkerPool scheme_;
  BodyMap bodies_;
  int status_ = 0;
  bool activated_ = false;
};

// The one application of this process; valid from the start of run() on.
GtkApp& app();

// Pieces of the window shell, each in its own file.
WebKitWebView* create_web_view(GtkApp& app);           // web_view_gtk.cpp
void install_bridge(GtkApp& app, WebKitUserContentManager* ucm);  // bridge_gtk.cpp
void register_asset_scheme(GtkApp& app, WebKitWebContext* ctx);  // asset_scheme_gtk.cpp
// Nothing on success, else why the start must stop.
std::optional<std::string> setup_app(GtkApp& app);       // setup_gtk.cpp
// The theme the window is drawn in: GTK's dark preference or a dark theme name.
bool prefers_dark(GtkWidget* widget);                    // setup_gtk.cpp

// commands_window_gtk.cpp: showing the window, its events and open requests.
void add_window_bodies(BodyMap& bodies);
// commands_pick_gtk.cpp: the open panels of pick_files and pick_folder.
void add_pick_bodies(BodyMap& bodies);
void show_main_window_once(GtkApp& app);     // main thread
void activate_main_window(GtkApp& app);      // main thread
void bring_main_window_forward(GtkApp& app);  // main thread: unminimise, show, focus
void connect_window_events(GtkApp& app);
// key_order_gtk.cpp: keys typed in the web view reach the page before any shortcut.
void keys_reach_page_first(GtkApp& app);
// caret_rest_gtk.cpp: WebKit's hidden caret in the code stops blinking while nothing is pressed.
void rest_code_caret(GtkApp& app);
// frame_heap_gtk.cpp: the buffers frames are drawn in stay while frames come, and go back when they pause.
void keep_frame_memory_while_drawing();
// Main thread: runs the job once GTK has drawn the main window's first frame.
void after_first_frame(std::function<void()> job);
void start_show_fallback(GtkApp& app);
// Any thread: queues the paths for the page and brings a shown window forward.
void queue_open_requests(GtkApp& app, std::vector<std::string> paths);

// close_gtk.cpp: the close road's window-system side.
CloseHooks close_hooks(GtkApp& app);
void hook_quit_requests(GtkApp& app);  // signals and the session's end
void save_window_size(GtkApp& app);    // main thread
void add_close_bodies(BodyMap& bodies);

// menu_gtk.cpp: builds the menu bar and installs it; nothing on success.
std::optional<std::string> install_menu_bar(GtkApp& app, bool typing_helpers, bool autosave);

// app_icon_gtk.cpp: the window's icon from the theme, found beside the binary too.
void show_application_icon(GtkWindow* window, const std::string& icon_name);

// desktop_gtk.cpp
void add_desktop_bodies(BodyMap& bodies);
void add_test_window_bodies(BodyMap& bodies);            // commands_tests_gtk.cpp

}  // namespace trelvik
