// Desktop services: the clipboard and launching through GIO, never a shell.
#include "main/shell/app_gtk.h"
#include "main/shell/desktop_rules.h"

namespace trelvik {
namespace {

// True means the launch was accepted, not that the address opened. The error's text is dropped,
// but the error must still be freed.
bool launch_uri(const std::string& uri) {
  GError* error = nullptr;
  const bool ok = g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error);
  g_clear_error(&error);
  return ok;
}

std::string file_uri(const std::string& path) {
  GFile* file = g_file_new_for_path(path.c_str());
  char* uri = g_file_get_uri(file);
  std::string text = uri ? uri : "";
  g_free(uri);
  g_object_unref(file);
  return text;
}

// The desktop's WebKit browser when installed, else the default browser.
GAppInfo* browser() {
  GList* all = g_app_info_get_all();
  GAppInfo* found = nullptr;
  for (GList* it = all; it; it = it->next) {
    const char* id = g_app_info_get_id(G_APP_INFO(it->data));
    // The list owns its entries, so the match takes a reference of its own to survive the freeing
    // below. The caller releases the result, which may be null.
    if (!found && id && std::string(id) == "org.gnome.Epiphany.desktop") found = G_APP_INFO(g_object_ref(it->data));
  }
  g_list_free_full(all, g_object_unref);
  if (!found) found = g_app_info_get_default_for_uri_scheme("https");
  return found;
}

bool open_in_browser(const std::string& path) {
  GAppInfo* app_info = browser();
  // With no browser known, the file goes to whatever the desktop opens its type with.
  if (!app_info) return launch_uri(file_uri(path));
  GFile* file = g_file_new_for_path(path.c_str());
  // A one-entry list on the stack, enough for the length of the call and with nothing to free.
  GList files = {file, nullptr, nullptr};
  GError* error = nullptr;
  const bool ok = g_app_info_launch(app_info, &files, nullptr, &error);
  g_clear_error(&error);
  g_object_unref(file);
  g_object_unref(app_info);
  return ok;
}

}  // namespace

void add_desktop_bodies(BodyMap& bodies) {
  bodies["copy_text"] = [](AppHandle&, const nlohmann::json& args) {
    const std::string text = args["text"].get<std::string>();
    // The clipboard belongs to GTK's thread. Capturing `text` by reference is sound only because
    // this call waits for the job.
    const bool ok = app().run_on_main_and_wait([&text] {
      GdkDisplay* display = gdk_display_get_default();
      if (!display) return false;
      gdk_clipboard_set_text(gdk_display_get_clipboard(display), text.c_str());
      return true;
    });
    return CommandResult::of(ok);
  };
  bodies["open_external"] = [](AppHandle&, const nlohmann::json& args) {
    const std::string url = args["url"].get<std::string>();
    // Nothing waits here, so the job keeps its own copy of `url`. Any other kind of address is
    // dropped, and the page gets the same null reply.
    if (is_web_address(url)) app().run_on_main([url] { (void)launch_uri(url); });
    return CommandResult::of(nullptr);
  };
  bodies["show_folder"] = [](AppHandle& handle, const nlohmann::json& args) {
    // The URI is built before queueing, so the job holds no reference to `folder`, which is gone
    // by the time it runs.
    if (auto folder = folder_to_show(handle.state().previewStore, args["path"].get<std::string>()))
      app().run_on_main([uri = file_uri(*folder)] { (void)launch_uri(uri); });
    return CommandResult::of(nullptr);
  };
  bodies["open_in_safari"] = [](AppHandle& handle, const nlohmann::json& args) {
    AppState& state = handle.state();
    const std::string sent = args["path"].get<std::string>();
    auto page = page_to_open(state.previewStore, sent);
    // Checked before the test-run branch, so a refused path answers false in a test run as well.
    if (!page) return CommandResult::of(false);
    if (state.test_run()) {
      // Test runs launch nothing; the test commands read the list.
      std::lock_guard lock(state.browserLock);
      // Records the path as the page sent it, not the resolved `page`.
      state.opened_in_browser.push_back(sent);
      return CommandResult::of(true);
    }
    // Waits, unlike the two commands above, because the reply carries whether the launch
    // succeeded.
    return CommandResult::of(app().run_on_main_and_wait([&page] { return open_in_browser(*page); }));
  };
}

}  // namespace trelvik
