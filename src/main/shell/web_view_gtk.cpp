// The web view that shows the page, with its settings and navigation guard.
#include <cstring>

#include "main/shell/app_gtk.h"
#include "main/shell/startup_marks.h"
#include "preview/schemes_gtk.h"

namespace trelvik {
namespace {

bool has_scheme(const char* uri, const char* scheme) {
  const size_t n = std::strlen(scheme);
  return uri && std::strncmp(uri, scheme, n) == 0 && uri[n] == ':';
}

// WebKit does not say which frame a navigation is for. The page itself is the
// first load and never navigates again, so: until it has committed only our
// own scheme may load; afterwards only frames showing the learner's pages
// (preview:) or a blank page. Everything else (links, meta refresh, drops) is refused.
bool g_page_committed = false;

void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer) {
  if (event == WEBKIT_LOAD_COMMITTED) {
    g_page_committed = true;
    startup_mark("page committed");
  }
  if (event == WEBKIT_LOAD_FINISHED) startup_mark("page loaded");
}

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  auto* nav = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(nav);
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const bool allowed = g_page_committed
                           ? has_scheme(uri, "preview") || (uri && std::strcmp(uri, "about:blank") == 0)
                           : has_scheme(uri, ASSET_SCHEME);
  if (allowed)
    webkit_policy_decision_use(decision);
  else
    webkit_policy_decision_ignore(decision);
  return TRUE;
}

}  // namespace

WebKitWebView* create_web_view(GtkApp& app) {
  WebKitWebContext* ctx = webkit_web_context_get_default();
  startup_mark("web view: context");
  register_asset_scheme(app, ctx);
  register_preview_schemes(app, ctx);

  WebKitUserContentManager* ucm = webkit_user_content_manager_new();
  install_bridge(app, ucm);

  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  // Without a GPU, compositing through the software rasteriser only costs.
  if (web_view_drawing(app.render_road(), is_test_mode(app.launch_flags())).accelerationOff)
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  if (is_test_mode(app.launch_flags())) {
    webkit_settings_set_enable_write_console_messages_to_stdout(settings, TRUE);
    // The self-test pastes what a Copy button put on the clipboard into a
    // field of its own, to read it; a learner's page never reaches it.
    webkit_settings_set_javascript_can_access_clipboard(settings, TRUE);
  }

  startup_mark("web view: schemes, bridge and settings");
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", ctx, "user-content-manager", ucm,
                                            "settings", settings, nullptr));
  startup_mark("web view: made");
  g_object_unref(ucm);
  g_object_unref(settings);
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), nullptr);
  const auto& bg = app.config().window.background;
  GdkRGBA rgba = {bg[0] / 255.0f, bg[1] / 255.0f, bg[2] / 255.0f, bg[3] / 255.0f};
  webkit_web_view_set_background_color(view, &rgba);
  return view;
}

}  // namespace trelvik
