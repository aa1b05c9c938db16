// The close road's window-system side: the alert, the quit, and every trigger.
#include <glib-unix.h>
#include <signal.h>

#include <thread>

#include "main/shell/app_gtk.h"
#include "main/shell/prefs_commands.h"

namespace trelvik {
namespace {

// The not-answering alert, shown on the event-loop thread while the watchdog waits.
bool ask_quit_anyway(GtkApp& app) {
  // Shared, because the waiting thread and the queued job both need the promise and either may
  // finish with it last.
  auto answer = std::make_shared<std::promise<bool>>();
  std::future<bool> chosen = answer->get_future();
  app.run_on_main([answer] {
    GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_INFO, GTK_BUTTONS_NONE,
                                               "%s", "Trelvik is not answering.");
    gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s",
                                             "Quit anyway? Changes since your last Save may be lost.");
    gtk_dialog_add_button(GTK_DIALOG(dialog), "Quit anyway", GTK_RESPONSE_OK);
    gtk_dialog_add_button(GTK_DIALOG(dialog), "Keep working", GTK_RESPONSE_CANCEL);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
    // A signal handler carries only a raw pointer, so the shared_ptr is boxed on the heap; the
    // closure's destroy function frees the box once the dialog lets go of the handler.
    auto* held = new std::shared_ptr<std::promise<bool>>(answer);
    g_signal_connect_data(
        dialog, "response",
        G_CALLBACK(+[](GtkDialog* d, int response, gpointer data) {
          (*static_cast<std::shared_ptr<std::promise<bool>>*>(data))->set_value(response == GTK_RESPONSE_OK);
          // Closing the dialog without a button also arrives as a response, one that is not OK, so
          // it counts as "Keep working".
          gtk_window_destroy(GTK_WINDOW(d));
        }),
        held, [](gpointer data, GClosure*) { delete static_cast<std::shared_ptr<std::promise<bool>>*>(data); },
        GConnectFlags(0));
    gtk_window_present(GTK_WINDOW(dialog));
  });
  // Blocks until the learner answers. Called on the event-loop thread it would hang, since that
  // loop has to show the dialog and deliver the response.
  return chosen.get();
}

// GLib calls this from the event loop, not inside the signal handler itself, so it may emit events
// and start threads.
gboolean on_quit_signal(gpointer data) {
  auto& app = *static_cast<GtkApp*>(data);
  app.close_protocol().handle_close_request();
  // The source stays installed because a request can end in "Keep working", and a later signal
  // must be heard too.
  return G_SOURCE_CONTINUE;
}

gboolean on_close_button(GtkWindow*, gpointer data) {
  static_cast<GtkApp*>(data)->close_protocol().handle_close_request();
  return TRUE;  // the window stays; the close road decides
}

void on_query_end(GtkApplication*, gpointer data) {
  auto& app = *static_cast<GtkApp*>(data);
  // When the page must be asked, the logout stays inhibited while changes exist.
  (void)app.close_protocol().session_may_end();
}

}  // namespace

// The hooks hold `app` by reference and the watchdog uses them from a detached thread, so `app`
// must outlive every close request.
CloseHooks close_hooks(GtkApp& app) {
  CloseHooks hooks;
  hooks.bring_forward = [&app] { bring_main_window_forward(app); };
  hooks.emit = [&app](const char* event) { app.emit(event, nullptr); };
  hooks.alert = [&app] { return ask_quit_anyway(app); };
  // The size is read from the live window, so it is saved before the exit.
  hooks.quit = [&app] {
    save_window_size(app);
    app.exit(0);
  };
  hooks.run_on_main = [&app](std::function<void()> fn) { app.run_on_main(std::move(fn)); };
  hooks.start_thread = [](std::function<void()> fn) { std::thread(std::move(fn)).detach(); };
  hooks.sleep = [](std::chrono::milliseconds d) { std::this_thread::sleep_for(d); };
  return hooks;
}

void hook_quit_requests(GtkApp& app) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) g_unix_signal_add(sig, on_quit_signal, &app);
  // The window must exist by now, or its close button never reaches the close road.
  if (GtkWindow* window = app.main_window())
    g_signal_connect(window, "close-request", G_CALLBACK(on_close_button), &app);
  g_signal_connect(app.application(), "query-end", G_CALLBACK(on_query_end), &app);
}

void save_window_size(GtkApp& app) {
  GtkWindow* window = app.main_window();
  // A fullscreen window leaves the stored size as it was.
  if (!window || gtk_window_is_fullscreen(window)) return;
  // GTK sizes are logical pixels already. A maximised window stores the size it
  // has; one never laid out stores the size it was given.
  int width = gtk_widget_get_width(GTK_WIDGET(window)), height = gtk_widget_get_height(GTK_WIDGET(window));
  // A window never laid out measures 0 by 0; with a default size of 900 by 600, that is what gets
  // stored. If this gives nothing positive either, the old size stays.
  if (width <= 0 || height <= 0) gtk_window_get_default_size(window, &width, &height);
  if (width <= 0 || height <= 0) return;
  store_window_size(app.state(), width, height);
}

void add_close_bodies(BodyMap& bodies) {
  // The acknowledgement touches only atomics, so it needs no trip to the event-loop thread.
  bodies["close_ack"] = [](AppHandle&, const nlohmann::json&) {
    app().close_protocol().close_ack();
    return CommandResult::of(nullptr);
  };
  bodies["quit_now"] = [](AppHandle&, const nlohmann::json&) { return quit_now_answer(app().close_protocol()); };
}

}  // namespace trelvik
