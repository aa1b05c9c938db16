// pick_files and pick_folder: the desktop's open panel, shown on the main thread while the command's worker waits.
#include <future>
#include <memory>

#include "files/path_parts.h"
#include "main/shell/app_gtk.h"
#include "text/utf8.h"

namespace trelvik {
namespace {

using Chosen = std::promise<std::vector<std::string>>;

// The local paths of the chosen items; an item that is no local file is dropped.
std::vector<std::string> chosen_paths(GtkFileChooser* chooser) {
  std::vector<std::string> out;
  GListModel* files = gtk_file_chooser_get_files(chooser);
  for (guint i = 0, n = g_list_model_get_n_items(files); i < n; ++i) {
    GFile* file = G_FILE(g_list_model_get_item(files, i));
    if (char* path = g_file_get_path(file)) {
      out.push_back(to_valid_utf8(path));
      g_free(path);
    }
    g_object_unref(file);
  }
  g_object_unref(files);
  return out;
}

void on_response(GtkNativeDialog* dialog, int response, gpointer data) {
  Chosen& chosen = **static_cast<std::shared_ptr<Chosen>*>(data);
  chosen.set_value(response == GTK_RESPONSE_ACCEPT ? chosen_paths(GTK_FILE_CHOOSER(dialog))
                                                     : std::vector<std::string>{});
  g_object_unref(dialog);  // the reference the panel was made with
}

// Main thread: builds and shows the panel; `chosen` is answered once, when it closes.
void show_panel(GtkApp& app, bool folder, const std::optional<std::string>& start, std::shared_ptr<Chosen> chosen) {
  GtkFileChooserNative* panel = gtk_file_chooser_native_new(
      nullptr, app.main_window(), folder ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN,
      nullptr, nullptr);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(panel), TRUE);
  if (!folder) gtk_file_chooser_set_select_multiple(GTK_FILE_CHOOSER(panel), TRUE);
  // Any start that is not an existing folder leaves the panel at its usual place.
  if (start && start->find('\0') == std::string::npos && is_folder(*start)) {
    GFile* place = g_file_new_for_path(start->c_str());
    gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(panel), place, nullptr);
    g_object_unref(place);
  }
  g_signal_connect_data(panel, "response", G_CALLBACK(on_response), new std::shared_ptr<Chosen>(chosen),
                        [](gpointer data, GClosure*) { delete static_cast<std::shared_ptr<Chosen>*>(data); },
                        GConnectFlags(0));
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(panel));
}

// Worker: a close request while the panel is up waits until the scope ends.
std::vector<std::string> pick(AppHandle& handle, bool folder, std::optional<std::string> start) {
  GtkApp& gtk = app();
  ModalScope modal(gtk.close_protocol(), handle.state());
  auto chosen = std::make_shared<Chosen>();
  auto answer = chosen->get_future();
  gtk.run_on_main([&gtk, folder, start = std::move(start), chosen] { show_panel(gtk, folder, start, chosen); });
  return answer.get();
}

}  // namespace

void add_pick_bodies(BodyMap& bodies) {
  bodies["pick_files"] = [](AppHandle& handle, const nlohmann::json&) {
    return CommandResult::of(pick(handle, false, std::nullopt));
  };
  bodies["pick_folder"] = [](AppHandle& handle, const nlohmann::json& args) {
    std::optional<std::string> start;
    if (const auto it = args.find("start"); it != args.end() && it->is_string()) start = it->get<std::string>();
    const auto paths = pick(handle, true, std::move(start));
    return CommandResult::of(paths.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(paths.front()));
  };
}

}  // namespace trelvik
