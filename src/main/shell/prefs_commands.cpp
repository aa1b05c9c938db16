// The page's get_prefs and set_prefs, and the window size stored at quit.
#include "main/commands/dispatcher.h"
#include "main/shell/prefs_commands.h"
#include "main/shell/prefs_file.h"

namespace trelvik {

void store_window_size(AppState& state, double width, double height) {
  // The lock is held across the rewrite, so two writes never interleave.
  std::lock_guard lock(state.prefsLock);
  state.currentPrefs.windowSize = WindowSize{width, height};
  (void)write_prefs_file(state.prefsPath, state.currentPrefs);
}

void add_prefs_bodies(BodyMap& bodies) {
  bodies["get_prefs"] = [](AppHandle& app, const nlohmann::json&) {
    Prefs copy;
    {
      std::lock_guard lock(app.state().prefsLock);
      copy = app.state().currentPrefs;
    }
    return CommandResult::of(prefs_reply(std::move(copy), app.state().documentsFolder));
  };
  bodies["set_prefs"] = [](AppHandle& app, const nlohmann::json& args) {
    AppState& state = app.state();
    std::lock_guard lock(state.prefsLock);
    apply_prefs_patch(state.currentPrefs, args.value("patch", nlohmann::json()));
    // A failed write leaves the old file whole; the next call writes everything again.
    (void)write_prefs_file(state.prefsPath, state.currentPrefs);
    return CommandResult::of(nullptr);
  };
}

}  // namespace trelvik
