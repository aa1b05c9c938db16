// The page's configuration: file kinds, editor languages and the preview's script policy.
#include "kinds/kinds.h"
#include "main/commands/dispatcher.h"

namespace trelvik {

void add_kinds_bodies(BodyMap& bodies) {
  bodies["get_app_config"] = [](AppHandle&, const nlohmann::json&) {
    return CommandResult::of(app_config_json());
  };
}

}  // namespace trelvik
