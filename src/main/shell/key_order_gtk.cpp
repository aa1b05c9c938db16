// Keys pressed in the web view reach the page before any menu shortcut, in the
// order they were typed.
#include "main/shell/app_gtk.h"

namespace trelvik {
namespace {

// The window's own shortcuts act at once, while the web view hands a key to the
// page only once the page has taken the one before: a quick Ctrl+S after typing
// saved the text without its last letter. Handed to the web view first, a key
// the page leaves alone comes back to the application's shortcuts through the
// web view, after the letters before it.
// The web view sends a key the page left alone back through the window: that
// one goes on its way, or it would go round for ever.
GdkEvent* last_forwarded = nullptr;

gboolean on_key_pressed(GtkEventControllerKey* controller, guint, guint, GdkModifierType, gpointer data) {
  auto* view = static_cast<GtkWidget*>(data);
  GtkWidget* focus = gtk_root_get_focus(gtk_widget_get_root(view));
  if (!focus || (focus != view && !gtk_widget_is_ancestor(focus, view))) return FALSE;
  GdkEvent* event = gtk_event_controller_get_current_event(GTK_EVENT_CONTROLLER(controller));
  if (!event || event == last_forwarded) return FALSE;
  if (last_forwarded) gdk_event_unref(last_forwarded);
  last_forwarded = gdk_event_ref(event);
  return gtk_event_controller_key_forward(controller, view);
}

}  // namespace

void keys_reach_page_first(GtkApp& app) {
  GtkWindow* window = app.main_window();
  WebKitWebView* view = app.web_view();
  if (!window || !view) return;
  GtkEventController* keys = gtk_event_controller_key_new();
  gtk_event_controller_set_propagation_phase(keys, GTK_PHASE_CAPTURE);
  g_signal_connect(keys, "key-pressed", G_CALLBACK(on_key_pressed), view);
  gtk_widget_add_controller(GTK_WIDGET(window), keys);
}

}  // namespace trelvik
