// set_menu_state: the page's report sets the close road's flag and the menu bar.
#include "main/commands/dispatcher.h"
#include "main/menus/menu_state.h"

namespace trelvik {

void add_menu_bodies(BodyMap& bodies) {
  bodies["set_menu_state"] = [](AppHandle& app, const nlohmann::json& args) {
    auto read = parse_menu_state(args.at("menuState"));
    if (auto* problem = std::get_if<std::string>(&read)) return CommandResult::fail(*problem);
    const MenuState& report = std::get<MenuState>(read);
    AppState& state = app.state();
    // Stored first, whether or not the menu exists: the close road reads it.
    state.anyChanged.exchange(report.anyChanged);
    // The event-loop thread never takes this lock after set-up, so holding it
    // while that thread makes the changes cannot block it.
    std::lock_guard lock(state.menuLock);
    if (state.menuSlot && state.menuSlot->apply) state.menuSlot->apply(report);
    return CommandResult::of(nullptr);
  };
}

}  // namespace trelvik
