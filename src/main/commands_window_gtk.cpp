// Shell commands that touch the window.
#include "main/app_gtk.h"

namespace trelvik {

void show_main_window_once(GtkApp& app) {
  // The atomic exchange lets one caller through, even when two threads arrive together; later
  // calls return without touching the window.
  if (app.state().windowShown.exchange(true)) return;
  app.run_on_main([&app] { gtk_window_present(app.main_window()); });
}

void add_window_bodies(BodyMap& bodies) {
  bodies["show_window"] = [](AppHandle&, const nlohmann::json&) {
    show_main_window_once(app());
    return CommandResult::of(nullptr);
  };
}

}  // namespace trelvik
