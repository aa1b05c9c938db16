// The "preview" and "gallery" schemes on the web context.
#pragma once

#include <webkit/webkit.h>

namespace trelvik {

class GtkApp;

// Registers both schemes; call once, before the web view loads anything.
void register_preview_schemes(GtkApp& app, WebKitWebContext* ctx);

}  // namespace trelvik
