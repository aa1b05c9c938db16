// The "preview" and "gallery" schemes: answered on the scheme pool, finished on the main thread.
#include "preview/schemes_gtk.h"

#include <gio/gunixinputstream.h>
#include <libsoup/soup.h>

#include <memory>

#include "content/content_replies.h"
#include "main/commands/content_stores.h"
#include "main/shell/app_gtk.h"
#include "main/shell/error_log.h"
#include "preview/pictures.h"
#include "preview/preview_request.h"
#include "preview/preview_trace.h"

namespace trelvik {
namespace {

GBytes* body_bytes(PreviewResponse& response) {
  if (response.is_borrowed)  // picture bytes live for the whole run
    return g_bytes_new_static(response.borrowed.data(), response.borrowed.size());
  auto* owned = new std::string(std::move(response.owned));
  return g_bytes_new_with_free_func(owned->data(), owned->size(),
                                    [](gpointer data) { delete static_cast<std::string*>(data); }, owned);
}

// A file on disk is read by WebKit as it sends it, never held here whole.
GInputStream* body_stream(PreviewResponse& response, gint64& length) {
  if (response.streamed) {
    length = static_cast<gint64>(response.streamed_size);
    return g_unix_input_stream_new(response.streamed.release(), TRUE);
  }
  GBytes* bytes = body_bytes(response);
  length = static_cast<gint64>(g_bytes_get_size(bytes));
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  g_bytes_unref(bytes);
  return stream;
}

// Main thread only. The request was ref'd when it arrived; this is its one finish.
void finish(WebKitURISchemeRequest* request, PreviewResponse& answer) {
  gint64 length = 0;
  GInputStream* stream = body_stream(answer, length);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, length);
  webkit_uri_scheme_response_set_status(response, static_cast<guint>(answer.status), nullptr);
  if (!answer.headers.empty()) {
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    for (const auto& [name, value] : answer.headers) {
      soup_message_headers_append(headers, name.c_str(), value.c_str());
      // WebKit takes the type and the encoding of the body from here, not from the
      // header list: without it a page without its own charset reads as Latin-1.
      if (g_ascii_strcasecmp(name.c_str(), "Content-Type") == 0)
        webkit_uri_scheme_response_set_content_type(response, value.c_str());
    }
    webkit_uri_scheme_response_set_http_headers(response, headers);
  }
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_object_unref(request);
}

// Builds the answer on the scheme pool and hands it back to the main thread,
// also when the frame has navigated away and WebKit cancelled the request.
// Whatever the build does, the request gets its one answer.
template <typename Build>
void answer_later(GtkApp& app, WebKitURISchemeRequest* request, Build build) {
  g_object_ref(request);
  app.scheme_pool().post([&app, request, build = std::move(build)]() mutable {
    std::shared_ptr<PreviewResponse> answer;
    try {
      answer = std::make_shared<PreviewResponse>(build());
    } catch (const std::exception& e) {
      log_native_error(std::string("scheme request failed: ") + e.what());
      answer = std::make_shared<PreviewResponse>(respond_empty_not_found());
    }
    app.run_on_main([request, answer] { finish(request, *answer); });
  });
}

// "__help/" paths read the help store; a store that could not be built has no topics.
std::optional<nlohmann::json> help_topic_lookup(std::string_view id) {
  const auto& help = help_store();
  if (!help.value) return std::nullopt;
  const nlohmann::json* topic = find_help_topic(*help.value, id);
  if (!topic) return std::nullopt;
  return *topic;
}

void on_preview_request(WebKitURISchemeRequest* request, gpointer data) {
  auto& app = *static_cast<GtkApp*>(data);
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  std::string address = uri ? uri : "";
  std::string path = address_path(address);
  add_preview_trace(app.state(), trace_request_line(trace_clock_ms(), address));
  answer_later(app, request, [&app, path = std::move(path), address = std::move(address)] {
    return answer_preview_request(app.state(), help_topic_lookup, path, address, log_native_error);
  });
}

void on_gallery_request(WebKitURISchemeRequest* request, gpointer data) {
  auto& app = *static_cast<GtkApp*>(data);
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  std::string path = address_path(uri ? uri : "");
  answer_later(app, request, [path = std::move(path)] { return serve_gallery_file(path); });
}

}  // namespace

void register_preview_schemes(GtkApp& app, WebKitWebContext* ctx) {
  webkit_web_context_register_uri_scheme(ctx, "preview", on_preview_request, &app, nullptr);
  webkit_web_context_register_uri_scheme(ctx, "gallery", on_gallery_request, &app, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(ctx);
  for (const char* scheme : {"preview", "gallery"}) {
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme);
  }
}

}  // namespace trelvik
