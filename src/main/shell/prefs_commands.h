// Preference commands and the one other writer of prefs.json.
#pragma once

#include "main/shell/app_state.h"
#include "main/commands/dispatcher.h"

namespace trelvik {

void add_prefs_bodies(BodyMap& bodies);

// Keeps the main window's logical size and rewrites prefs.json.
void store_window_size(AppState& state, double width, double height);

}  // namespace trelvik
