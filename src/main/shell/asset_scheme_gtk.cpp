// Our own scheme: the page and its modules, answered from the embedded table.
#include <libsoup/soup.h>

#include "main/shell/app_gtk.h"
#include "main/shell/asset_table.h"
#include "main/shell/startup_marks.h"

namespace trelvik {
namespace {

// Hands one stored file to WebKit under its own content type; a null `csp` leaves the policy
// header out.
void respond(WebKitURISchemeRequest* request, int status, std::string_view type, std::string_view bytes,
             const std::string* csp) {
  // The stream reads straight from `bytes`, with no copy and no free function, and WebKit may
  // still be reading after this returns. So the bytes must outlive the request, as those of the
  // embedded table do.
  GInputStream* stream = g_memory_input_stream_new_from_data(bytes.data(), static_cast<gssize>(bytes.size()), nullptr);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(bytes.size()));
  webkit_uri_scheme_response_set_status(response, static_cast<guint>(status), nullptr);
  // A string_view need not end in a NUL, and the calls below take C strings.
  const std::string content_type(type);
  // The type and the encoding of the body come from here; the header list only adds to them.
  webkit_uri_scheme_response_set_content_type(response, content_type.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", content_type.c_str());
  if (csp) soup_message_headers_append(headers, "Content-Security-Policy", csp->c_str());
  soup_message_headers_append(headers, "Cache-Control", "no-store");
  // The response takes over `headers`, so only the response and the stream are released below.
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
}

void on_asset_request(WebKitURISchemeRequest* request, gpointer data) {
  const auto& app = *static_cast<GtkApp*>(data);
  const char* path = webkit_uri_scheme_request_get_path(request);
  startup_mark("first page file asked");
  // An unknown path still falls back to "/index.html", so the error branch runs only when the
  // table lacks that page.
  const ServedAsset served = serve_asset(embedded_assets(), path ? path : "");
  if (!served.asset) {
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found");
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  // The policy goes by the key that answered, not the path asked: "/" is served as "/index.html"
  // and gets that page's policy.
  respond(request, 200, served.asset->contentType, served.asset->bytes, app.config().policy_for(served.key));
}

}  // namespace

void register_asset_scheme(GtkApp& app, WebKitWebContext* ctx) {
  webkit_web_context_register_uri_scheme(ctx, ASSET_SCHEME, on_asset_request, &app, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(ctx);
  webkit_security_manager_register_uri_scheme_as_secure(security, ASSET_SCHEME);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, ASSET_SCHEME);
}

}  // namespace trelvik
