// The command bridge: a script injected into our own top frame holds a per-run
// token; every message without it is refused, so frames showing the learner's
// pages (which can see the same message handler) cannot call commands.
#include <cstring>

#include "main/shell/app_gtk.h"
#include "main/commands/bridge_script.h"
#include "main/shell/startup_marks.h"

namespace trelvik {
namespace {

constexpr const char* HANDLER = "trelvik";

struct PendingReply {
  WebKitScriptMessageReply* reply;
  JSCContext* context;
};

// Settles the page's promise on the main thread, exactly once.
void finish(PendingReply pending, const std::string& envelope) {
  JSCValue* value = jsc_value_new_string(pending.context, envelope.c_str());
  webkit_script_message_reply_return_value(pending.reply, value);
  g_object_unref(value);
  webkit_script_message_reply_unref(pending.reply);
  g_object_unref(pending.context);
}

gboolean on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                    gpointer data) {
  auto& app = *static_cast<GtkApp*>(data);
  PendingReply pending{webkit_script_message_reply_ref(reply),
                       JSC_CONTEXT(g_object_ref(jsc_value_get_context(message)))};
  if (!jsc_value_is_string(message)) {
    finish(pending, reply_envelope(CommandResult::fail("refused")));
    return TRUE;
  }
  gchar* text = jsc_value_to_string(message);
  BridgeCall call = parse_bridge_call(text, app.bridge_token());
  g_free(text);
  if (call.trusted) startup_mark(("command " + call.command).c_str());
  if (!call.trusted) {
    finish(pending, reply_envelope(CommandResult::fail("refused")));
    return TRUE;
  }
  // An immediate command answers before this handler returns; a worker's
  // answer goes to the event loop ahead of input and drawing.
  ReplyFn settle = [&app, pending](const CommandResult& result) {
    std::string envelope = reply_envelope(result);
    if (g_main_context_is_owner(g_main_context_default()))
      finish(pending, envelope);
    else
      app.run_on_main_first([pending, envelope = std::move(envelope)] { finish(pending, envelope); });
  };
  if (!dispatch(app, app.command_pool(), app.bodies(), call.command, std::move(call.args), settle))
    finish(pending, reply_envelope(CommandResult::fail("Command " + call.command + " not found")));
  return TRUE;
}

}  // namespace

void install_bridge(GtkApp& app, WebKitUserContentManager* ucm) {
  const std::string source = bridge_script(app.bridge_token());
  // Our own page only: the top frame, and only on our scheme.
  const char* allow[] = {"trelvik://localhost/*", nullptr};
  WebKitUserScript* script =
      webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow, nullptr);
  webkit_user_content_manager_add_script(ucm, script);
  webkit_user_script_unref(script);
  webkit_user_content_manager_register_script_message_handler_with_reply(ucm, HANDLER, nullptr);
  g_signal_connect(ucm, "script-message-with-reply-received::trelvik", G_CALLBACK(on_message), &app);
}

}  // namespace trelvik
