// The running application: GTK objects, the state record and the worker pools.
#pragma once

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <memory>

#include "main/app_config.h"
#include "main/app_handle.h"
#include "main/dispatcher.h"
#include "main/worker_pool.h"

namespace trelvik {

class GtkApp final : public AppHandle {
 public:
  GtkApp(LaunchFlags flags, std::string nonce, AppConfig config);

  AppState& state() override { return *state_; }
  void run_on_main(std::function<void()> fn) override;
  void emit(const std::string& event, const nlohmann::json& payload) override;

  // Runs the event loop; returns the exit status.
  int run();
  // Ends the event loop with the given status.
  void exit(int status);

  const AppConfig& config() const { return config_; }
  const LaunchFlags& launch_flags() const { return flags_; }
  const std::string& nonce() const { return nonce_; }
  const std::string& bridge_token() const { return bridgeToken_; }

  GtkApplication* application() const { return app_; }
  GtkWindow* main_window() const { return window_; }  // the window labelled "main"
  WebKitWebView* web_view() const { return view_; }

  WorkerPool& command_pool() { return commands_; }
  WorkerPool& scheme_pool() { return scheme_; }
  const BodyMap& bodies() const { return bodies_; }

  // Set-up hands the finished state record over exactly once.
  void adopt_state(std::unique_ptr<AppState> state) { state_ = std::move(state); }

 private:
  static void on_activate(GtkApplication* app, gpointer self);

  LaunchFlags flags_;
  std::string nonce_;
  AppConfig config_;
  std::string bridgeToken_;
  std::unique_ptr<AppState> state_;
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
void setup_app(GtkApp& app);                             // setup_gtk.cpp
void add_window_bodies(BodyMap& bodies);                 // commands_window_gtk.cpp
void add_test_window_bodies(BodyMap& bodies);            // commands_tests_gtk.cpp

}  // namespace trelvik
