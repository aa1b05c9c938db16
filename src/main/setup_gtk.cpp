// The set-up step: runs once inside the event loop, after the hidden window exists.
#include "main/app_gtk.h"

namespace trelvik {

void setup_app(GtkApp& app) {
  auto state = std::make_unique<AppState>(app.launch_flags(), app.nonce(), std::string(), Prefs{});
  app.adopt_state(std::move(state));
}

}  // namespace trelvik
