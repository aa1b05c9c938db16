// WebKit's own caret in the code rests once nothing has been pressed for a moment.
#include <jsc/jsc.h>

#include "main/shell/app_gtk.h"

namespace trelvik {
namespace {

// The editor draws the caret the learner sees and makes WebKit's transparent,
// but WebKit still blinks that one, and on the CPU road every blink redraws the
// whole web view. Once nothing was pressed for a second and the code has the
// focus, WebKit's blink is made endless; the next key or button press gives it
// back before the press arrives, so a field's visible caret blinks as ever.
// WebKit's "no blinking" setting cannot serve: it asks for a rendering update
// at every frame instead. The focus can move without a press (a flow ending, a
// dialog of the desktop closing), so it is asked again now and then.
constexpr guint QUIET_MS = 1000;
constexpr guint ASK_AGAIN_MS = 5000;
constexpr gint ENDLESS_BLINK_MS = G_MAXINT;  // one blink in twelve days
constexpr const char* BLINK_TIME = "gtk-cursor-blink-time";
// Asked only in the window's own page: a focus inside the preview is the frame's.
constexpr const char* CODE_HAS_FOCUS =
    "document.hasFocus() && !!document.activeElement && document.activeElement.classList.contains('cm-content')";

struct CaretRest {
  WebKitWebView* view = nullptr;
  guint timer = 0;
  bool resting = false;
};

void ask_after(CaretRest& rest, guint ms);

void on_answer(GObject* source, GAsyncResult* result, gpointer data) {
  auto& rest = *static_cast<CaretRest*>(data);
  JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, nullptr);
  const bool in_code = value && jsc_value_to_boolean(value);
  if (value) g_object_unref(value);
  if (rest.timer) return;  // pressed meanwhile: the quiet starts again
  if (in_code) {
    rest.resting = true;
    g_object_set(gtk_settings_get_default(), BLINK_TIME, ENDLESS_BLINK_MS, nullptr);
  } else {
    ask_after(rest, ASK_AGAIN_MS);
  }
}

gboolean on_quiet(gpointer data) {
  auto& rest = *static_cast<CaretRest*>(data);
  rest.timer = 0;
  webkit_web_view_evaluate_javascript(rest.view, CODE_HAS_FOCUS, -1, nullptr, nullptr, nullptr, on_answer, &rest);
  return G_SOURCE_REMOVE;
}

void ask_after(CaretRest& rest, guint ms) {
  if (rest.timer) g_source_remove(rest.timer);
  rest.timer = g_timeout_add(ms, on_quiet, &rest);
}

// A press, or the window coming back to the front: the quiet starts again.
void wake(CaretRest& rest) {
  if (rest.resting) {
    rest.resting = false;
    // Back to the desktop's own value, and to following it.
    gtk_settings_reset_property(gtk_settings_get_default(), BLINK_TIME);
  }
  ask_after(rest, QUIET_MS);
}

gboolean on_event(GtkEventControllerLegacy*, GdkEvent* event, gpointer data) {
  const GdkEventType type = gdk_event_get_event_type(event);
  if (type != GDK_KEY_PRESS && type != GDK_BUTTON_PRESS && type != GDK_TOUCH_BEGIN) return FALSE;
  wake(*static_cast<CaretRest*>(data));
  return FALSE;
}

void on_active(GObject*, GParamSpec*, gpointer data) { wake(*static_cast<CaretRest*>(data)); }

}  // namespace

void rest_code_caret(GtkApp& app) {
  GtkWindow* window = app.main_window();
  WebKitWebView* view = app.web_view();
  if (!window || !view) return;
  gboolean blinks = TRUE;
  g_object_get(gtk_settings_get_default(), "gtk-cursor-blink", &blinks, nullptr);
  if (!blinks) return;
  auto* rest = new CaretRest();  // lives as long as the window, which is never destroyed
  rest->view = view;
  GtkEventController* presses = gtk_event_controller_legacy_new();
  gtk_event_controller_set_propagation_phase(presses, GTK_PHASE_CAPTURE);
  g_signal_connect(presses, "event", G_CALLBACK(on_event), rest);
  gtk_widget_add_controller(GTK_WIDGET(window), presses);
  g_signal_connect(window, "notify::is-active", G_CALLBACK(on_active), rest);
  ask_after(*rest, QUIET_MS);
}

}  // namespace trelvik
