// Shell commands that need no window system.
#include "main/commands/dispatcher.h"
#include "main/shell/open_requests.h"

namespace trelvik {

void add_shell_bodies(BodyMap& bodies) {
  bodies["get_launch_flags"] = [](AppHandle& app, const nlohmann::json&) {
    return CommandResult::of(launch_flags_json(app.state().launchFlags));
  };
  bodies["take_open_requests"] = [](AppHandle&, const nlohmann::json&) {
    return CommandResult::of(take_open_requests());
  };
}

}  // namespace trelvik
